#include "platform/rt/CaseInsensitivePath.h"

#include <QDir>
#include <QFileInfo>

namespace rt {

namespace {

// The entry of `folder` whose name equals `name` ignoring case; the first in name
// order when several do, so the choice does not depend on directory order.
QString entryIgnoringCase(const QString &folder, const QString &name)
{
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

QString findPathIgnoringCase(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    const QStringList parts = path.split(u'/');
    QString found = parts.first(); // "" for "/x", "C:" for "C:/x"
    bool matching = true;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts[i];
        const QString folder = found.isEmpty() ? QStringLiteral("/") : found;
        QString next = part;
        if (matching && !part.isEmpty() && !QFileInfo::exists(found + u'/' + part)) {
            const QString entry = entryIgnoringCase(folder, part);
            if (entry.isEmpty())
                matching = false;
            else
                next = entry;
        }
        found += u'/' + next;
    }
    return found;
}

} // namespace rt
