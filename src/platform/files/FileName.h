#pragma once

#include <QString>
#include <optional>

namespace files {

// Where a file NAME lives: the folder's database and the table in it.
// "/dados/PRODUTO" -> (/dados/trevolandime.db3, PRODUTO); "AUDIT.DAT" -> table AUDIT
// in the current folder; "/x/HELP.DAT\!HelpFile" -> table HelpFile in /x.
struct FileName
{
    QString folder;
    QString database;
    QString table;

    static constexpr const char *databaseFileName = "trevolandime.db3";
    static FileName resolve(const QString &name);
};

} // namespace files
