#include "platform/files/CreateRoots.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace files {

namespace {

struct Roots
{
    QMutex mutex;
    QHash<QString, int> counts; // by cleaned absolute path
};

Roots &roots()
{
    static Roots r;
    return r;
}

// Absolute, "\" as "/", links kept.
QString plainSpelling(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(QString(folder).replace(u'\\', u'/')).absoluteFilePath());
}

// One spelling per folder: the plain one, through its links when it exists, so that /tmp
// and the folder it links to are one root.
QString normalised(const QString &folder)
{
    const QString plain = plainSpelling(folder);
    const QString canonical = QFileInfo(plain).canonicalFilePath();
    return canonical.isEmpty() ? plain : canonical;
}

bool inside(const QString &path, const QString &root)
{
    if (path == root)
        return true;
    return path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

} // namespace

void CreateRoots::add(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return;
    QMutexLocker lock(&roots().mutex);
    ++roots().counts[normalised(folder)];
}

void CreateRoots::remove(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return;
    QMutexLocker lock(&roots().mutex);
    const auto found = roots().counts.find(normalised(folder));
    if (found != roots().counts.end() && --found.value() <= 0)
        roots().counts.erase(found);
}

bool CreateRoots::admits(const QString &folder)
{
    // A root added before its folder existed kept its plain spelling: both are tried.
    const QString path = normalised(folder);
    const QString plain = plainSpelling(folder);
    QMutexLocker lock(&roots().mutex);
    for (auto it = roots().counts.cbegin(); it != roots().counts.cend(); ++it)
        if (inside(path, it.key()) || inside(plain, it.key()))
            return true;
    return false;
}

CreateRoot::CreateRoot(QString folder) : m_folder(std::move(folder))
{
    CreateRoots::add(m_folder);
}

CreateRoot::~CreateRoot()
{
    CreateRoots::remove(m_folder);
}

} // namespace files
