#include "shell/NeatMessageRecorder.h"

#include "data/MessageLog.h"
#include "data/files/MesControls.h"
#include "data/files/Messages.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileName.h"
#include "platform/files/LockWaitLimit.h"
#include "platform/files/Transaction.h"

#include <array>
#include <vector>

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

// The log's files, open on the current context for one answer (created when missing),
// and closed again if they were closed before.
class LogFiles
{
public:
    bool open()
    {
        for (files::DataFile *file : m_files) {
            if (file->isOpen())
                continue;
            if (!file->open() && !(files::errorCode() == files::FileNotFound &&
                                   file->createIfMissing() && file->open()))
                return false;
            m_opened.push_back(file);
        }
        return true;
    }
    ~LogFiles()
    {
        for (files::DataFile *file : m_opened)
            file->close();
    }

private:
    const std::array<files::DataFile *, 2> m_files{&Messages, &MesControls};
    std::vector<files::DataFile *> m_opened;
};

} // namespace

bool NeatMessageRecorder::record(const QString &text, int32_t userId, QString &errorText)
{
    int code = 0;
    return record(text, userId, errorText, code);
}

QString NeatMessageRecorder::logFile()
{
    return files::FileName::resolve(Messages.name()).database;
}

bool NeatMessageRecorder::record(const QString &text, int32_t userId, QString &errorText,
                                 int &errorCode)
{
    // The clerk waits for the answer: another station's lock costs this record, not time.
    files::LockWaitLimit limit(lockWait);
    LogFiles log;
    if (!log.open()) {
        errorText = files::error();
        errorCode = files::errorCode();
        return false;
    }
    data::MessageLog::moveEarlierRows();
    // One short transaction: a text looked up and added by two stations at once is
    // still stored once. Its lock time-out gives way to the limit above.
    files::Transaction transaction({&Messages, &MesControls}, 1);
    const int32_t id = transaction.active() ? messageNumber(text) : 0;
    if (id != 0 && countAnswer(userId, id) && transaction.commit())
        return true;
    errorText = files::error(); // before the rollback clears it
    errorCode = files::errorCode();
    return false;
}

} // namespace shell
