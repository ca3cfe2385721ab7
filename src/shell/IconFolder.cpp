#include "shell/IconFolder.h"

#include "platform/rt/CaseInsensitivePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace shell {

namespace {
QString &folder()
{
    static QString f;
    return f;
}
} // namespace

void IconFolder::setPath(const QString &path)
{
    folder() = path;
}

QString IconFolder::path()
{
    if (folder().isEmpty())
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("icones"));
    return folder();
}

QIcon IconFolder::icon(const QString &file)
{
    if (file.isEmpty())
        return {};
    const QString found =
        rt::findPathIgnoringCase(QDir::cleanPath(QDir(path()).absoluteFilePath(file)));
    if (!QFileInfo::exists(found))
        return {};
    return QIcon(found);
}

} // namespace shell
