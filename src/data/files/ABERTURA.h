#pragma once

#include "platform/files/Files.h"

namespace data {

// Opening stock: a product arriving in a stock room with a stock of its own (a catalogue
// copy, a product saved with one). It sets that day's start, before the day's movements;
// what came before it in the room no longer counts. The rebuild never deletes it.
struct AberturaRecord : files::Record<AberturaRecord>
{
    // ORIGEM: where the opening comes from; openings written before it was kept have 0.
    enum Origin : uint8_t
    {
        NotRecorded = 0,
        Arrival = 1,        // a catalogue copy, a product saved with a stock
        Unexplained = 2,    // stock no movement or position explains
        PeriodDeletion = 3, // the balance a deletion of the period DATADE..DATAATE kept
    };

    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::LongField DATA{this, "DATA"};
    files::DecimalField QUANTIDADE{this, "QUANTIDADE", 11, 4};
    files::DecimalField PRECOCUSTO{this, "PRECOCUSTO", 11, 2};
    files::DecimalField PRECOCUSTOMEDIO{this, "PRECOCUSTOMEDIO", 11, 2};
    // Added last, so that older folders convert.
    files::ByteField ORIGEM{this, "ORIGEM"};
    files::LongField DATADE{this, "DATADE"};
    files::LongField DATAATE{this, "DATAATE"};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGOFILIAL, CODIGOPRODUTO, DATA}, files::NoCase};
};

extern files::File<AberturaRecord> ABERTURA;

} // namespace data
