#include "stock/RebuildLock.h"

#include "data/files/POSESTOK.h"

#include "platform/files/BusyText.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Files.h"
#include "platform/files/Transaction.h"
#include "platform/rt/ProcessAlive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace stock {

namespace {

struct RebuildLockRecord : files::Record<RebuildLockRecord>
{
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::StringField ESTACAO{this, "ESTACAO", 60};
    files::LongField BATIMENTO{this, "BATIMENTO"};
    files::Key CHAVE_01{this, "CHAVE_01", {CODIGOFILIAL}, files::Opt};
};

files::File<RebuildLockRecord> RECONLCK{"RECONLCK", "RCL"};

std::function<int64_t()> &lockClock()
{
    static std::function<int64_t()> clock;
    return clock;
}

int64_t lockNow()
{
    return lockClock() ? lockClock()() : QDateTime::currentSecsSinceEpoch();
}

// Beside the positions, so every station of the data folder sees the same rows.
bool openLockFile()
{
    if (RECONLCK.isOpen())
        return true;
    const QString folder = QFileInfo(data::POSESTOK.name()).absolutePath();
    RECONLCK.setContextName(QDir(folder).filePath(QStringLiteral("RECONLCK")));
    if (RECONLCK.open())
        return true;
    // Only a missing file is made here: a data folder another station holds has been
    // waited for once already.
    return files::errorCode() == files::FileNotFound && RECONLCK.createIfMissing() &&
           RECONLCK.open();
}

void closeLockFile()
{
    if (RECONLCK.isOpen())
        RECONLCK.close();
    RECONLCK.setContextName({});
}

// A lock file another station holds says which file and that nothing was written.
QString lockFileError()
{
    if (files::errorCode() == files::FileLocked)
        return files::busyText(QStringLiteral("RECONLCK"));
    return QStringLiteral("RECONLCK: ") + files::error();
}

bool readRoom(quint32 room)
{
    auto &rcl = RECONLCK.rec();
    rcl.clear();
    rcl.CODIGOFILIAL = room;
    return RECONLCK.get(rcl.CHAVE_01);
}

bool liveOther(const QString &station)
{
    auto &rcl = RECONLCK.rec();
    return rcl.ESTACAO.clipped() != station &&
           RebuildLock::holds(rcl.ESTACAO.clipped(), int64_t(rcl.BATIMENTO));
}

// The holder's field holds the process id after the machine's name.
constexpr int holderSize = 60;
constexpr int pidDigits = 10;

QString thisMachine()
{
    return QSysInfo::machineHostName().left(holderSize - 1 - pidDigits);
}

} // namespace

void RebuildLock::setClock(std::function<int64_t()> clock)
{
    lockClock() = std::move(clock);
}

QString RebuildLock::thisProcess()
{
    return thisMachine() + u'#' + QString::number(QCoreApplication::applicationPid());
}

bool RebuildLock::holds(const QString &holder, int64_t heartbeat)
{
    const qsizetype mark = holder.lastIndexOf(u'#');
    bool isNumber = false;
    const qint64 pid = mark > 0 ? holder.mid(mark + 1).toLongLong(&isNumber) : 0;
    if (isNumber && holder.left(mark) == thisMachine() && !rt::processRuns(pid))
        return false; // killed here: nobody will beat for it again
    return lockNow() - heartbeat <= staleSeconds;
}

bool RebuildLock::acquire(quint32 room, const QString &station)
{
    m_error.clear();
    m_refusedBusy = false;
    m_staleStation.clear();
    if (!openLockFile()) {
        m_error = lockFileError();
        return false;
    }
    bool taken = false;
    {
        files::Transaction tx({&RECONLCK}, 2);
        if (tx.active()) {
            auto &rcl = RECONLCK.rec();
            const bool exists = readRoom(room);
            // Any live run, this station's own included (a second window of it).
            if (exists && liveOther(QString())) {
                m_error = busyMessage();
                m_refusedBusy = true;
            } else {
                if (exists)
                    m_staleStation = rcl.ESTACAO.clipped();
                rcl.CODIGOFILIAL = room;
                rcl.ESTACAO = station;
                rcl.BATIMENTO = int32_t(lockNow());
                taken = (exists ? RECONLCK.put() : RECONLCK.add()) && tx.commit();
            }
        }
        if (!taken && m_error.isEmpty())
            m_error = lockFileError();
    }
    closeLockFile();
    if (taken) {
        m_room = room;
        m_station = station;
        m_lastBeat = lockNow();
        m_held = true;
    }
    return taken;
}

bool RebuildLock::beat()
{
    if (!m_held)
        return false;
    if (lockNow() - m_lastBeat < heartbeatSeconds)
        return true;
    // Another station holding the data folder for a moment does not end the run: the
    // heartbeat is tried again at the next slice, long before it turns stale.
    if (!openLockFile())
        return files::errorCode() == files::FileLocked;
    bool ours = false;
    bool busy = false;
    {
        files::Transaction tx({&RECONLCK}, 2);
        if (!tx.active()) {
            busy = files::errorCode() == files::FileLocked;
        } else if (readRoom(m_room) && RECONLCK.rec().ESTACAO.clipped() == m_station) {
            RECONLCK.rec().BATIMENTO = int32_t(lockNow());
            ours = RECONLCK.put() && tx.commit();
            busy = !ours && files::errorCode() == files::FileLocked;
        }
    }
    closeLockFile();
    if (ours)
        m_lastBeat = lockNow();
    return ours || busy;
}

void RebuildLock::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (!openLockFile())
        return;
    {
        files::Transaction tx({&RECONLCK}, 2);
        if (tx.active() && readRoom(m_room) && RECONLCK.rec().ESTACAO.clipped() == m_station &&
            RECONLCK.deleteRecord())
            tx.commit();
    }
    closeLockFile();
}

bool RebuildLock::holds()
{
    if (!m_held)
        return false;
    // Another station holding the data folder for a moment: asked again before the next
    // commit (a commit on the data folder asks inside its own transaction).
    if (!openLockFile())
        return files::errorCode() == files::FileLocked;
    const bool ours = readRoom(m_room) && RECONLCK.rec().ESTACAO.clipped() == m_station;
    const bool busy = !ours && files::errorCode() == files::FileLocked;
    closeLockFile();
    return ours || busy;
}

RebuildLock::~RebuildLock()
{
    release();
}

bool RebuildLock::busy(quint32 room, const QString &station)
{
    if (!openLockFile())
        return false;
    const bool held = readRoom(room) && liveOther(station);
    closeLockFile();
    return held;
}

} // namespace stock
