#include "FileName.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace files {

namespace {

// Resolving links costs a system call per path part, and files are opened by name again
// and again: a folder found once keeps its spelling for the life of the process.
QString canonicalFolder(const QString &folder)
{
    static auto *known = new QHash<QString, QString>;
    if (auto it = known->constFind(folder); it != known->constEnd())
        return it.value();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty()) // a folder that is missing now may appear later
        known->insert(folder, canonical);
    return canonical;
}

FileName resolveName(const QString &name, bool &lasting)
{
    QString path = name.trimmed();
    QString table;
    const auto bang = path.indexOf(QStringLiteral("\\!"));
    if (bang >= 0) {
        table = path.mid(bang + 2).trimmed();
        path = path.left(bang);
    }
    path.replace(u'\\', u'/');
    // The working folder only for a relative name: asking for it is a system call.
    const QFileInfo info =
        QDir::isAbsolutePath(path) ? QFileInfo(path) : QFileInfo(QDir::current(), path);
    FileName out;
    out.folder = QDir::cleanPath(info.absolutePath());
    // One spelling per folder, so that every context of this process knows the same
    // database as the same one (locks held here are recognised, not waited for).
    const auto canonical = canonicalFolder(out.folder);
    if (!canonical.isEmpty())
        out.folder = canonical;
    lasting = !canonical.isEmpty() && QDir::isAbsolutePath(path);
    out.database = out.folder + u'/' + QLatin1String(FileName::databaseFileName);
    // "/dados/mensagens.db3\\!Messages": a database of its own beside the folder's.
    if (!table.isEmpty() && info.fileName().endsWith(QLatin1String(".db3"), Qt::CaseInsensitive))
        out.database = out.folder + u'/' + info.fileName();
    if (table.isEmpty()) {
        table = info.fileName();
        if (table.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
            table.chop(4);
    }
    out.table = table;
    return out;
}

} // namespace

FileName FileName::resolve(const QString &name)
{
    // An absolute name in a folder found once always resolves alike: files opened again
    // and again (the audit trail's, a lookup's) skip the path work.
    static auto *resolved = new QHash<QString, FileName>;
    if (auto it = resolved->constFind(name); it != resolved->constEnd())
        return it.value();
    bool lasting = false;
    FileName out = resolveName(name, lasting);
    if (lasting)
        resolved->insert(name, out);
    return out;
}

namespace {

QString pathPart(const QString &name)
{
    QString path = name.trimmed();
    const auto bang = path.indexOf(QStringLiteral("\\!"));
    if (bang >= 0)
        path = path.left(bang);
    path.replace(u'\\', u'/');
    return path;
}

} // namespace

bool FileName::leaves(const QString &name, const QString &folder)
{
    QString base = folder.trimmed();
    base.replace(u'\\', u'/');
    base = QDir::cleanPath(QDir::current().absoluteFilePath(base));
    const QString path = pathPart(name);
    const QString full = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : base + u'/' + path);
#ifdef Q_OS_WIN
    constexpr auto sensitivity = Qt::CaseInsensitive;
#else
    constexpr auto sensitivity = Qt::CaseSensitive;
#endif
    if (full.compare(base, sensitivity) == 0)
        return false;
    const QString inside = base.endsWith(u'/') ? base : base + u'/';
    return !full.startsWith(inside, sensitivity);
}

bool FileName::climbs(const QString &name)
{
    const auto parts = pathPart(name).split(u'/');
    return parts.contains(QStringLiteral(".."));
}

} // namespace files
