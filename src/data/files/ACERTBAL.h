/*
 * Lays out the ACERTBAL record and declares its file object. The keys stand after the fields
 * because C++ constructs members in declaration order and the keys refer to fields that must
 * already exist.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Stock balance adjustments: one record for each correction of a product's stock.
struct AcertbalRecord : files::Record<AcertbalRecord>
{
    files::LongField DATAMOVIMENTO{this, "DATAMOVIMENTO"};
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::DecimalField QUANTIDADE{this, "QUANTIDADE", 11, 4};
    // Stored, not derived: 0.3333 at a price of 10.01 makes 3.336333, of which two decimals fit
    // here.
    files::DecimalField VALORTOTAL{this, "VALORTOTAL", 11, 2};
    files::StringField EMBALAGEM{this, "EMBALAGEM", 5};
    files::DecimalField QUANTIDADEEMBAL{this, "QUANTIDADEEMBAL", 11, 4};
    files::DecimalField PRECOCUSTOMEDIO{this, "PRECOCUSTOMEDIO", 11, 2};
    files::DecimalField PRECOCUSTO{this, "PRECOCUSTO", 11, 2};
    files::StringField TIPOMOVIMENTO{this, "TIPOMOVIMENTO", 1};
    files::ULongField SEQUENCIA{this, "SEQUENCIA"};
    files::MemoField OBSERVACAO{this, "OBSERVACAO", 100};
    // Dup lets one product have several adjustments in the same room on the same date; SEQUENCIA
    // tells them apart.
    files::Key CHAVE_01{this,
                        "CHAVE_01",
                        {CODIGOFILIAL, CODIGOPRODUTO, DATAMOVIMENTO},
                        files::Dup | files::NoCase | files::Opt};
    files::Key CHAVE_02{this, "CHAVE_02", {SEQUENCIA}, files::Primary | files::NoCase | files::Opt};
    // Has no components, so this declaration fixes no order for it.
    files::Key INDICE_01{
        this, "INDICE_01", {}, files::Index | files::Dup | files::NoCase | files::Opt};
};

extern files::File<AcertbalRecord> ACERTBAL;

} // namespace data
