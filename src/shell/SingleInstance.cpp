#include "shell/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <memory>

namespace shell {

namespace {

struct State
{
    QString path;
    std::unique_ptr<QLockFile> lock;
    bool checked = false;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void SingleInstance::setLockFile(const QString &path)
{
    release();
    state().path = path;
}

QString SingleInstance::lockFile()
{
    if (!state().path.isEmpty())
        return state().path;
    // The user's own runtime folder: another user of the machine (another display,
    // another data folder) runs a copy of their own. The station's name keeps two
    // stations apart where that folder is shared.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QString station = QSysInfo::machineHostName();
    return QDir(folder).filePath(QString::fromLatin1(name) +
                                 (station.isEmpty() ? QString() : u'-' + station) +
                                 QStringLiteral(".lock"));
}

bool SingleInstance::acquire()
{
    State &s = state();
    s.checked = true;
    if (s.lock && s.lock->isLocked())
        return true;
    s.lock = std::make_unique<QLockFile>(lockFile());
    // A lock whose process is gone is taken over at once.
    s.lock->setStaleLockTime(0);
    if (s.lock->tryLock(0))
        return true;
    s.lock.reset();
    return false;
}

bool SingleInstance::checked()
{
    return state().checked;
}

void SingleInstance::release()
{
    state().lock.reset();
    state().checked = false;
}

} // namespace shell
