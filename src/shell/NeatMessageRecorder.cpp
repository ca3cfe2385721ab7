#include "shell/NeatMessageRecorder.h"

#include "data/files/MesControls.h"
#include "data/files/Messages.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"

namespace shell {

namespace {

using data::MesControls;
using data::Messages;

// The message's number, adding the text under the next free number when it is new.
int32_t messageNumber(const QString &text)
{
    auto &nmf = Messages.rec();
    for (int attempt = 0; attempt < NeatMessageRecorder::attempts; ++attempt) {
        nmf.clear();
        nmf.MESSAGE = text;
        if (Messages.get(nmf.XMESSAGE))
            return nmf.MESSAGEID;
        if (files::errorCode() != files::RecordNotFound)
            return 0;
        Messages.setKeyOrder(nmf.XMESSAGEID);
        int32_t last = 0;
        if (Messages.previous())
            last = nmf.MESSAGEID;
        else if (files::errorCode() != files::RecordNotAvailable)
            return 0;
        nmf.clear();
        nmf.MESSAGEID = last + 1;
        nmf.DONTAUDIT = 0;
        nmf.MESSAGE = text;
        if (Messages.add())
            return last + 1;
        if (files::errorCode() != files::DuplicateKey)
            return 0;
    }
    return 0;
}

bool countAnswer(int32_t userId, int32_t messageId)
{
    auto &nmc = MesControls.rec();
    for (int attempt = 0; attempt < NeatMessageRecorder::attempts; ++attempt) {
        nmc.clear();
        nmc.USERID = userId;
        nmc.MESSAGEID = messageId;
        if (MesControls.get(nmc.XUSERID_MESSAGEID)) {
            nmc.RANKING += 1;
            return MesControls.put();
        }
        if (files::errorCode() != files::RecordNotFound)
            return false;
        nmc.clear();
        nmc.USERID = userId;
        nmc.MESSAGEID = messageId;
        nmc.RANKING = 1;
        nmc.DONTASKAGAIN = 0;
        nmc.MYANSWER = 0;
        if (MesControls.add())
            return true;
        if (files::errorCode() != files::DuplicateKey)
            return false;
    }
    return false;
}

} // namespace

bool NeatMessageRecorder::record(const QString &text, int32_t userId, QString &errorText)
{
    // One short transaction: a text looked up and added by two stations at once is
    // still stored once.
    files::Transaction transaction({&Messages, &MesControls}, 2);
    const int32_t id = transaction.active() ? messageNumber(text) : 0;
    if (id != 0 && countAnswer(userId, id) && transaction.commit())
        return true;
    errorText = files::error(); // before the rollback clears it
    return false;
}

} // namespace shell
