#pragma once

#include "platform/files/Files.h"

namespace data {

// One record for each one-time conversion of the data folder that has run: it marks the
// conversion done and says when, and what it changed.
struct ConvlogRecord : files::Record<ConvlogRecord>
{
    files::StringField NOME{this, "NOME", 40};
    files::LongField DATA{this, "DATA"};
    files::LongField HORA{this, "HORA"};
    files::LongField REGISTROS{this, "REGISTROS"};
    files::StringField RESUMO{this, "RESUMO", 200};
    files::Key CHAVE_01{this, "CHAVE_01", {NOME}, files::Primary | files::NoCase};
};

extern files::File<ConvlogRecord> CONVLOG;

} // namespace data
