#include "stock/RebuildWorkFolder.h"

#include "platform/rt/OwnedTempFolder.h"

#include <QDir>

namespace stock {

namespace {

const QString rebuildPrefix = QStringLiteral("trev-reconst-");

// The station in hex: any station name makes a valid file name, and no two the same.
QString prefixOf(const QString &station)
{
    return rebuildPrefix + QString::fromLatin1(station.toUtf8().toHex()) + u'-';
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

void removeDeadRebuildWorkFolders()
{
    rt::removeDeadOwnersFolders(QDir::tempPath(), rebuildPrefix);
}

} // namespace stock
