#pragma once

#include "platform/files/Files.h"

namespace data {

// Created empty at every start; no procedure reads or writes its records.
struct RunTimeFRecord : files::Record<RunTimeFRecord>
{
    files::LongField ID{this, "ID"};
    files::StringField FILENAME{this, "FILENAME", 20};
    files::ByteField AUDIT{this, "AUDIT"};
    files::Key PK_ID{this, "PK_ID", {ID}, files::Primary | files::NoCase};
    files::Key BY_FILENAME{this, "BY_FILENAME", {FILENAME}, files::Dup | files::NoCase};
};

extern files::File<RunTimeFRecord> RunTimeF;

} // namespace data
