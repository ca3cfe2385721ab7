/*
 * Turns an INI file name into a full path, using two process-wide folders that can be set at run
 * time. Both live in one static Folders object behind a mutex, which each getter and setter takes
 * for itself; resolve() therefore calls the getters without holding it, since a QMutex is not
 * recursive.
 */
#include "platform/rt/CaseInsensitivePath.h"
#include "platform/rt/Ini.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace rt {

namespace {

struct Folders
{
    QMutex mutex;
    QString user;
    QString working; // empty: the process's current folder at the time of use
};

Folders &folders()
{
    static Folders instance;
    return instance;
}

} // namespace

void IniLocations::setUserFolder(const QString &folder)
{
    QMutexLocker locker(&folders().mutex);
    folders().user = folder;
}

QString IniLocations::userFolder()
{
    QMutexLocker locker(&folders().mutex);
    // The default is worked out at first use and then kept; setting an empty folder brings it
    // back.
    if (folders().user.isEmpty()) {
        folders().user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QLatin1String("/Trevolandime");
    }
    return folders().user;
}

void IniLocations::setWorkingFolder(const QString &folder)
{
    QMutexLocker locker(&folders().mutex);
    folders().working = folder;
}

QString IniLocations::workingFolder()
{
    QMutexLocker locker(&folders().mutex);
    // Followed while unset: the program makes another folder current during a run.
    return folders().working.isEmpty() ? QDir::currentPath() : folders().working;
}

QString IniLocations::resolve(const QString &fileName)
{
    QString name = fileName.trimmed();
    name.replace(u'\\', u'/');
    if (name.isEmpty())
        return QString();

    QString path;
    // "app.ini" goes to the user folder, while ".\app.ini" has a slash after the replacement and
    // goes to the working folder.
    if (QDir::isAbsolutePath(name))
        path = name;
    else if (!name.contains(u'/'))
        path = userFolder() + u'/' + name;
    else
        path = workingFolder() + u'/' + name;
    return findPathIgnoringCase(QDir::cleanPath(path));
}

} // namespace rt
