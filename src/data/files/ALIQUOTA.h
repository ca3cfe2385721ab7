#pragma once

#include "platform/files/Files.h"

namespace data {

// ICMS rates by state; the product form reads the rate of the company's state.
struct AliquotaRecord : files::Record<AliquotaRecord>
{
    files::StringField ESTADO{this, "ESTADO", 2};
    files::DecimalField ICMS{this, "ICMS", 5, 2};
    files::Key CHAVE_01{this, "CHAVE_01", {ESTADO}, files::NoCase | files::Opt};
};

extern files::File<AliquotaRecord> ALIQUOTA;

} // namespace data
