#include "data/MessageLog.h"

#include "data/files/MesControls.h"
#include "data/files/Messages.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileName.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <vector>

namespace data {

namespace {

struct Text
{
    int32_t id;
    QString message;
};

struct Counter
{
    int32_t user, message, ranking, answer;
    uint8_t dontAskAgain;
};

QSet<QString> &movedFolders()
{
    static QSet<QString> folders;
    return folders;
}

// The earlier rows, read on a context that names the tables of the folder's database.
bool readEarlier(std::vector<Text> &texts, std::vector<Counter> &counters)
{
    auto &nmf = Messages.rec();
    Messages.setRecordOrder();
    while (Messages.next())
        texts.push_back({nmf.MESSAGEID, nmf.MESSAGE.text()});
    if (files::errorCode() != files::RecordNotAvailable)
        return false;
    auto &nmc = MesControls.rec();
    MesControls.setRecordOrder();
    while (MesControls.next())
        counters.push_back(
            {nmc.USERID, nmc.MESSAGEID, nmc.RANKING, nmc.MYANSWER, uint8_t(nmc.DONTASKAGAIN)});
    return files::errorCode() == files::RecordNotAvailable;
}

// The earlier tables go from the folder's database altogether (the files closed first).
bool removeEarlier()
{
    for (files::DataFile *file : {static_cast<files::DataFile *>(&Messages),
                                  static_cast<files::DataFile *>(&MesControls)}) {
        file->close();
        if (!file->removeFile())
            return false;
    }
    return true;
}

// A text already in the log keeps its number there; a new one keeps its earlier number
// when it is free, else takes the next one.
bool mergeTexts(const std::vector<Text> &texts, QHash<int32_t, int32_t> &numbers)
{
    auto &nmf = Messages.rec();
    nmf.clear();
    Messages.setKeyOrder(nmf.XMESSAGEID);
    int32_t last = Messages.previous() ? int32_t(nmf.MESSAGEID) : 0;
    for (const Text &text : texts) {
        nmf.clear();
        nmf.MESSAGE = text.message;
        if (Messages.get(nmf.XMESSAGE)) {
            numbers.insert(text.id, nmf.MESSAGEID);
            continue;
        }
        nmf.clear();
        nmf.MESSAGEID = text.id;
        const bool taken = text.id == 0 || Messages.get(nmf.XMESSAGEID);
        const int32_t number = taken ? last + 1 : text.id;
        last = std::max(last, number);
        nmf.clear();
        nmf.MESSAGEID = number;
        nmf.DONTAUDIT = 0;
        nmf.MESSAGE = text.message;
        if (!Messages.add())
            return false;
        numbers.insert(text.id, number);
    }
    return true;
}

bool mergeCounters(const std::vector<Counter> &counters, const QHash<int32_t, int32_t> &numbers)
{
    auto &nmc = MesControls.rec();
    for (const Counter &counter : counters) {
        nmc.clear();
        nmc.USERID = counter.user;
        nmc.MESSAGEID = numbers.value(counter.message, counter.message);
        if (MesControls.get(nmc.XUSERID_MESSAGEID)) {
            nmc.RANKING = nmc.RANKING + counter.ranking;
            if (counter.dontAskAgain)
                nmc.DONTASKAGAIN = counter.dontAskAgain;
            if (nmc.MYANSWER == 0)
                nmc.MYANSWER = counter.answer;
            if (!MesControls.put())
                return false;
            continue;
        }
        nmc.RANKING = counter.ranking;
        nmc.DONTASKAGAIN = counter.dontAskAgain;
        nmc.MYANSWER = counter.answer;
        if (!MesControls.add())
            return false;
    }
    return true;
}

// The log's files, made when this folder has none yet.
bool openBoth()
{
    for (files::DataFile *file :
         {static_cast<files::DataFile *>(&Messages), static_cast<files::DataFile *>(&MesControls)})
        if (!file->isOpen() && !file->open() &&
            !(files::errorCode() == files::FileNotFound && file->createIfMissing() && file->open()))
            return false;
    return true;
}

} // namespace

QString MessageLog::nameIn(const QString &folder, const QString &table)
{
    return QDir(folder).filePath(QLatin1String(databaseName)) + QStringLiteral("\\!") + table;
}

void MessageLog::moveEarlierRows()
{
    const files::FileName texts = files::FileName::resolve(Messages.name());
    const files::FileName counts = files::FileName::resolve(MesControls.name());
    const QString folderDatabase =
        QDir(texts.folder).filePath(QLatin1String(files::FileName::databaseFileName));
    if (texts.database == folderDatabase || movedFolders().contains(texts.folder))
        return;
    if (!QFileInfo::exists(folderDatabase)) {
        movedFolders().insert(texts.folder);
        return;
    }
    // Each side on a context of its own, so that one file object addresses both tables.
    rt::Context earlier;
    rt::ContextScope earlierScope(earlier);
    Messages.setContextName(QDir(texts.folder).filePath(texts.table));
    MesControls.setContextName(QDir(texts.folder).filePath(counts.table));
    // Held until the rows are gone: another station moving them at the same time waits
    // its turn and then finds nothing. No wait here: a busy folder is tried later.
    files::Transaction hold({&Messages, &MesControls}, 0);
    if (!hold.active())
        return;
    if (!Messages.open() || !MesControls.open()) {
        if (files::errorCode() == files::FileNotFound)
            movedFolders().insert(texts.folder); // an earlier version never wrote here
        return;
    }
    std::vector<Text> earlierTexts;
    std::vector<Counter> earlierCounters;
    if (!readEarlier(earlierTexts, earlierCounters))
        return;
    if (!earlierTexts.empty() || !earlierCounters.empty()) {
        rt::Context log;
        rt::ContextScope logScope(log);
        if (!openBoth())
            return;
        files::Transaction tx({&Messages, &MesControls}, 2);
        QHash<int32_t, int32_t> numbers;
        if (!tx.active() || !mergeTexts(earlierTexts, numbers) ||
            !mergeCounters(earlierCounters, numbers) || !tx.commit())
            return;
        Messages.close();
        MesControls.close();
    }
    // Stored in the log first, removed here after: a failure in between counts them twice
    // at the next move, and loses none.
    if (removeEarlier() && hold.commit())
        movedFolders().insert(texts.folder);
    Messages.close();
    MesControls.close();
}

} // namespace data
