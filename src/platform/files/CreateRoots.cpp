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
    QHash<QString, int> counts;  // by cleaned absolute path
    QHash<QString, int> scratch; // the same, of the scratch roots alone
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

void addTo(QHash<QString, int> &counts, const QString &key)
{
    ++counts[key];
}

void removeFrom(QHash<QString, int> &counts, const QString &key)
{
    const auto found = counts.find(key);
    if (found != counts.end() && --found.value() <= 0)
        counts.erase(found);
}

// A root added before its folder existed kept its plain spelling: both are tried.
bool anyHolds(const QHash<QString, int> &counts, const QString &folder)
{
    const QString path = normalised(folder);
    const QString plain = plainSpelling(folder);
    QMutexLocker lock(&roots().mutex);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (inside(path, it.key()) || inside(plain, it.key()))
            return true;
    return false;
}

} // namespace

void CreateRoots::add(const QString &folder, Use use)
{
    if (folder.trimmed().isEmpty())
        return;
    const QString key = normalised(folder);
    QMutexLocker lock(&roots().mutex);
    addTo(roots().counts, key);
    if (use == Use::Scratch)
        addTo(roots().scratch, key);
}

void CreateRoots::remove(const QString &folder, Use use)
{
    if (folder.trimmed().isEmpty())
        return;
    const QString key = normalised(folder);
    QMutexLocker lock(&roots().mutex);
    removeFrom(roots().counts, key);
    if (use == Use::Scratch)
        removeFrom(roots().scratch, key);
}

bool CreateRoots::admits(const QString &folder)
{
    return anyHolds(roots().counts, folder);
}

bool CreateRoots::isScratch(const QString &folder)
{
    return anyHolds(roots().scratch, folder);
}

CreateRoot::CreateRoot(QString folder, CreateRoots::Use use)
    : m_folder(std::move(folder)), m_use(use)
{
    CreateRoots::add(m_folder, m_use);
}

CreateRoot::~CreateRoot()
{
    CreateRoots::remove(m_folder, m_use);
}

} // namespace files
