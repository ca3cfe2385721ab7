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
