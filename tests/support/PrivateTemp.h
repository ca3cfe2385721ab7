#pragma once

#include <QDir>
#include <QString>
#include <unistd.h>

// This account's own folder in the temporary folder `temp`, where the runs make their work
// and page folders.
inline QString privateTempIn(const QString &temp)
{
    return QDir(temp).filePath(QStringLiteral("trevolandime-%1").arg(::getuid()));
}
