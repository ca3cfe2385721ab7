#pragma once

#include "platform/files/Files.h"

namespace data {

// Holidays; the frame keeps it open, nothing reads its records.
struct FeriadosRecord : files::Record<FeriadosRecord>
{
    files::LongField DATADOFERIADO{this, "DATADOFERIADO"};
    files::Key CHAVE_01{this, "CHAVE_01", {DATADOFERIADO}, files::Primary | files::NoCase};
};

extern files::File<FeriadosRecord> FERIADOS;

} // namespace data
