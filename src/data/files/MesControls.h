/*
 * Lays out one record per pair of user and message, tied to the Messages table by MESSAGEID.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// How many times each user answered each message.
struct MesControlsRecord : files::Record<MesControlsRecord>
{
    files::LongField USERID{this, "USERID"};
    files::LongField MESSAGEID{this, "MESSAGEID"};
    files::LongField RANKING{this, "RANKING"};
    files::ByteField DONTASKAGAIN{this, "DONTASKAGAIN"};
    files::LongField MYANSWER{this, "MYANSWER"};
    // User 5 has one record for message 9, and user 6 another; XMESSAGEID gathers both under
    // message 9, so it needs files::Dup.
    files::Key XUSERID_MESSAGEID{
        this, "XUSERID_MESSAGEID", {USERID, MESSAGEID}, files::Primary | files::Opt};
    files::Key XMESSAGEID{this, "XMESSAGEID", {MESSAGEID}, files::Dup | files::Opt};
};

extern files::File<MesControlsRecord> MesControls;

} // namespace data
