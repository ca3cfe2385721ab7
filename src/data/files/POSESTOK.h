#pragma once

#include "platform/files/Files.h"

namespace data {

// Daily stock position: one record per stock room, product and day it moved.
struct PosestokRecord : files::Record<PosestokRecord>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::DecimalField SALDO{this, "SALDO", 11, 4};
    files::DecimalField PRECOCUSTO{this, "PRECOCUSTO", 11, 2};
    files::DecimalField PRECOCUSTOMEDIO{this, "PRECOCUSTOMEDIO", 11, 2};
    files::LongField ULTIMAATUALIZACAO{this, "ULTIMAATUALIZACAO"};
    // The day's movements, so that a day can be closed again when an earlier one changes.
    // Quantities in package notation: in, out at their own price, and out at the average
    // (deliveries less their cancellations, may be negative); values exact.
    files::DecimalField ENTRADAS{this, "ENTRADAS", 11, 4};
    files::DecimalField SAIDAS{this, "SAIDAS", 11, 4};
    files::DecimalField SAIDASMEDIO{this, "SAIDASMEDIO", 11, 4};
    files::DecimalField VALORENTRADAS{this, "VALORENTRADAS", 19, 8};
    files::DecimalField VALORSAIDAS{this, "VALORSAIDAS", 19, 8};
    files::Key CHAVEPRODUTO{this,
                            "CHAVEPRODUTO",
                            {CODIGOFILIAL, CODIGOPRODUTO, ULTIMAATUALIZACAO},
                            files::Dup | files::Opt | files::NoCase};
    files::Key CHAVEULTIMAATUALIZACAO{this,
                                      "CHAVEULTIMAATUALIZACAO",
                                      {ULTIMAATUALIZACAO},
                                      files::Dup | files::Opt | files::NoCase};
};

extern files::File<PosestokRecord> POSESTOK;

} // namespace data
