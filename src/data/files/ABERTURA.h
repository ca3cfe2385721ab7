#pragma once

#include "platform/files/Files.h"

namespace data {

// Opening stock: a product arriving in a stock room with a stock of its own (a catalogue
// copy, a product saved with one). It sets that day's start, before the day's movements;
// what came before it in the room no longer counts. The rebuild never deletes it.
struct AberturaRecord : files::Record<AberturaRecord>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::LongField DATA{this, "DATA"};
    files::DecimalField QUANTIDADE{this, "QUANTIDADE", 11, 4};
    files::DecimalField PRECOCUSTO{this, "PRECOCUSTO", 11, 2};
    files::DecimalField PRECOCUSTOMEDIO{this, "PRECOCUSTOMEDIO", 11, 2};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGOFILIAL, CODIGOPRODUTO, DATA}, files::NoCase};
};

extern files::File<AberturaRecord> ABERTURA;

} // namespace data
