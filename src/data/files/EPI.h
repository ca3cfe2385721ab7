#pragma once

#include "platform/files/Files.h"

namespace data {

// Deliveries of protective equipment to consumers.
struct EpiRecord : files::Record<EpiRecord>
{
    files::UShortField CODIGOEMPRESA{this, "CODIGOEMPRESA"};
    files::UShortField CODIGOLOCAL{this, "CODIGOLOCAL"};
    files::UShortField CODIGOSETOR{this, "CODIGOSETOR"};
    files::UShortField MATRICULA{this, "MATRICULA"};
    files::LongField DATAENTREGA{this, "DATAENTREGA"};
    files::LongField QUANTIDADE{this, "QUANTIDADE"};
    files::LongField CA{this, "CA"};
    files::UShortField VALIDADE{this, "VALIDADE"};
    files::LongField PROXIMATROCA{this, "PROXIMATROCA"};
    files::LongField DATACANCELA{this, "DATACANCELA"};
    files::StringField CANCELADA{this, "CANCELADA", 1};
    // The stock room and product the delivery took from (0 and blank in deliveries
    // stored before they were kept: those are found by their CA).
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    files::Key CHAVEEMPRESAMATRICULA{this,
                                     "CHAVEEMPRESAMATRICULA",
                                     {CODIGOEMPRESA, MATRICULA},
                                     files::Dup | files::Opt | files::NoCase};
    files::Key CHAVE_01{this,
                        "CHAVE_01",
                        {CODIGOEMPRESA, MATRICULA, DATAENTREGA, CA},
                        files::Dup | files::Opt | files::NoCase};
};

extern files::File<EpiRecord> EPI;

} // namespace data
