/*
 * Reads and writes single INI entries. Each call resolves the file name to a path, then either
 * reads a parsed IniDocument from the shared IniFileStore or hands the store an edit to run on
 * one.
 */
#include "platform/rt/Ini.h"

#include "platform/rt/IniDocument.h"
#include "platform/rt/IniFileStore.h"

#include <QDir>
#include <QFileInfo>

namespace rt {

QString getIni(const QString &section, const QString &key, const QString &defaultValue,
               const QString &fileName)
{
    const QString path = IniLocations::resolve(fileName);
    if (path.isEmpty())
        return defaultValue;
    const std::shared_ptr<const IniDocument> doc = IniFileStore::instance().read(path);
    if (!doc)
        return defaultValue;
    // The default stands in only for a missing entry: "Key=" gives an empty text.
    return doc->value(section, key).value_or(defaultValue);
}

QString getIniAsWritten(const QString &section, const QString &key, const QString &defaultValue,
                        const QString &fileName)
{
    const QString path = IniLocations::resolve(fileName);
    const std::shared_ptr<const IniDocument> doc =
        path.isEmpty() ? nullptr : IniFileStore::instance().read(path);
    if (!doc)
        return defaultValue;
    return doc->valueAsWritten(section, key).value_or(defaultValue);
}

bool putIni(const QString &section, const QString &key, const std::optional<QString> &value,
            const QString &fileName)
{
    // A line break in a name or value would write lines of its own into the file.
    if (!IniDocument::isWritableName(section, true) || !IniDocument::isWritableName(key, false) ||
        (value && !IniDocument::isWritableValue(*value)))
        return false;

    const QString path = IniLocations::resolve(fileName);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Checked before any folder is made, so deleting from a file that does not exist leaves the
    // disk alone.
    if (!value && !info.exists())
        return true; // nothing to delete
    // Only the per-user folder is created here, and only for a file about to be written for the
    // first time.
    if (!info.exists() && info.dir() == QDir(IniLocations::userFolder()))
        QDir().mkpath(info.path());

    return IniFileStore::instance().update(
        path, [&](IniDocument &doc) { return doc.setValue(section, key, value); });
}

} // namespace rt
