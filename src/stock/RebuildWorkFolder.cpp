#include "stock/RebuildWorkFolder.h"

#include <QDir>

namespace stock {

namespace {

// The station in hex: any station name makes a valid file name, and no two the same.
QString prefixOf(const QString &station)
{
    return QStringLiteral("trev-reconst-") + QString::fromLatin1(station.toUtf8().toHex()) + u'-';
}

} // namespace

QString rebuildWorkTemplate(const QString &station)
{
    return QDir::temp().filePath(prefixOf(station) + QStringLiteral("XXXXXX"));
}

void removeRebuildWorkFolders(const QString &station)
{
    QDir temp = QDir::temp();
    const QStringList left =
        temp.entryList({prefixOf(station) + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : left)
        QDir(temp.filePath(name)).removeRecursively();
}

} // namespace stock
