#pragma once

#include "platform/files/Files.h"

namespace data {

// One record per distinct message text that a user has answered.
struct MessagesRecord : files::Record<MessagesRecord>
{
    files::LongField MESSAGEID{this, "MESSAGEID"};
    files::ByteField DONTAUDIT{this, "DONTAUDIT"};
    files::StringField MESSAGE{this, "MESSAGE", 200};
    files::Key XMESSAGEID{this, "XMESSAGEID", {MESSAGEID}, files::Primary | files::Opt};
    files::Key XMESSAGE{this, "XMESSAGE", {MESSAGE}, files::Dup | files::Opt};
};

extern files::File<MessagesRecord> Messages;

} // namespace data
