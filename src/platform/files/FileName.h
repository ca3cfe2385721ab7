#pragma once

#include <QString>
#include <optional>

namespace files {

// Where a file NAME lives: the folder's database and the table in it.
// "/dados/PRODUTO" -> (/dados/trevolandime.db3, PRODUTO); "AUDIT.DAT" -> table AUDIT
// in the current folder; "/x/HELP.DAT\!HelpFile" -> table HelpFile in /x;
// "/x/other.db3\!Log" -> table Log in the database /x/other.db3, apart from the folder's.
struct FileName
{
    QString folder;
    QString database;
    QString table;

    static constexpr const char *databaseFileName = "trevolandime.db3";
    static FileName resolve(const QString &name);

    // Confinement of names that come from outside: "\\" and "/" both separate.
    // True when the name (without its "\!table" part), taken in `folder` when it is
    // relative, lies outside `folder` once "." and ".." are worked out.
    static bool leaves(const QString &name, const QString &folder);
    // True when a part of the name is "..": no name the program gives a data file
    // needs to climb out of the folder it names.
    static bool climbs(const QString &name);
};

} // namespace files
