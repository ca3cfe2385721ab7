#pragma once

#include <QString>
#include <optional>

// Windows-style INI files (the runtime's GETINI / PUTINI).
//
// Where a file lives: a bare name ("GALVERO.INI") is kept in one per-user folder;
// a name with a folder part (".\TREVOLANDIME.INI", "..\ESTILOS\ESTILOS.INI") is
// taken relative to the program's working folder; an absolute path stands as is.
// Backslashes are accepted as separators; file names match case-insensitively.
namespace rt {

class IniLocations
{
public:
    static void setUserFolder(const QString &folder);
    static QString userFolder(); // default: the platform's per-user config folder + "/Trevolandime"
    static void setWorkingFolder(const QString &folder);
    static QString workingFolder(); // default: the process's current folder (followed)

    // The actual path a file name resolves to (existing file matched case-insensitively).
    static QString resolve(const QString &fileName);
};

// Sections and keys are case-insensitive; a missing file, section or key gives `defaultValue`.
QString getIni(const QString &section, const QString &key, const QString &defaultValue,
               const QString &fileName);
// The same, with the blanks at the value's end kept (see IniDocument::valueAsWritten).
QString getIniAsWritten(const QString &section, const QString &key, const QString &defaultValue,
                        const QString &fileName);

// value == nullopt deletes the key; an empty text writes "Key=". The file is rewritten
// atomically (temporary file, then rename). Returns false when it could not be written.
bool putIni(const QString &section, const QString &key, const std::optional<QString> &value,
            const QString &fileName);

} // namespace rt
