#pragma once

#include "platform/files/Files.h"

namespace data {

// Saved search criteria: one row per criterion of a saved set; kept per workstation.
struct QbecritRecord : files::Record<QbecritRecord>
{
    files::LongField QS_NO{this, "QS_NO"};
    files::StringField FILE{this, "FILE", 30};
    files::StringField FIELD{this, "FIELD", 50};
    files::ByteField TYPE{this, "TYPE"};
    files::StringField VALUE{this, "VALUE", 100};
    files::StringField LIMIT{this, "LIMIT", 100};
    files::Key QS_KEY{this, "QS_KEY", {QS_NO}, files::Dup | files::NoCase};
};

extern files::File<QbecritRecord> QBECRIT_;

} // namespace data
