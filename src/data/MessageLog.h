#pragma once

#include <QString>

namespace data {

// Messages and MesControls keep a database of their own in the data folder. A lock or a
// full disk on the data files must not reach the log of the message that reports it,
// and the log's short writes never wait for a posting's transaction.
class MessageLog
{
public:
    static constexpr const char *databaseName = "mensagens.db3";

    // The NAME of one of the log's tables in a data folder: "<folder>/mensagens.db3\!<table>".
    static QString nameIn(const QString &folder, const QString &table);

    // Moves the rows that earlier versions kept in the folder's own database into the
    // log's, once per folder and process, adding a text's counters to those already
    // there, and removes the earlier tables. A folder busy now is tried again at the
    // next call (the start-up's, an answer's); nothing is lost.
    // Messages and MesControls must carry their names in the log's database.
    static void moveEarlierRows();
};

} // namespace data
