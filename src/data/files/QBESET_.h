/*
 * Lays out a saved search set, with its filter text in a memo, and declares the file object that
 * the forms share.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Saved search-criteria sets of the forms; kept per workstation.
struct QbesetRecord : files::Record<QbesetRecord>
{
    files::LongField NO{this, "NO"};
    files::LongField USER{this, "USER"};
    files::StringField SOURCE{this, "SOURCE", 50};
    files::LongField SET{this, "SET"};
    files::LongField DATE{this, "DATE"};
    files::StringField DESCRIPTION{this, "DESCRIPTION", 250};
    files::MemoField FILTER{this, "FILTER", 5000};
    files::Key NOKEY{this, "NOKEY", {NO}, files::Primary};
    // Without Dup, a SET number can occur once per USER and SOURCE; another user may reuse it.
    files::Key USERSOURCESETKEY{this, "USERSOURCESETKEY", {USER, SOURCE, SET}, files::NoCase};
};

extern files::File<QbesetRecord> QBESET_;

} // namespace data
