#include "shell/SingleInstance.h"

#include <QDir>
#include <QLockFile>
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
    if (state().path.isEmpty())
        return QDir(QDir::tempPath()).filePath(QString::fromLatin1(name) + QStringLiteral(".lock"));
    return state().path;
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
