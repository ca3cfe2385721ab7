/*
 * Reads from SQLite's own catalogue which partial indexes a table has, and gives each one's
 * condition with the view fields it covers. The rows come one per index column, grouped by index
 * name, and are folded into one entry per index.
 */
#include "platform/files/view/PartialIndexes.h"

#include "platform/files/StatementPool.h"

#include <sqlite3.h>

namespace files {

namespace {

const QString listSql = QStringLiteral(
    "SELECT m.name, m.sql, i.name FROM sqlite_master AS m, pragma_index_info(m.name) AS i "
    "WHERE m.type = 'index' AND m.tbl_name = ?1 COLLATE NOCASE AND m.sql LIKE '%) WHERE %' "
    "ORDER BY m.name, i.seqno");

QString text(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

} // namespace

std::vector<PartialIndex> partialIndexesOf(sqlite3 *db, const QString &table,
                                           const std::vector<ViewField> &fields)
{
    std::vector<PartialIndex> found;
    sqlite3_stmt *statement = StatementPool::lend(db, listSql);
    if (!statement && sqlite3_prepare_v2(db, listSql.toUtf8().constData(), -1, &statement,
                                         nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return found; // the reads still work, only without the partial indexes
    }
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QString current;
    bool usable = false;
    // Runs whenever an index is complete, at a change of name and after the last row, and drops
    // the entry when one of its columns matched no view field.
    const auto keepLast = [&] {
        if (!found.empty() && !usable)
            found.pop_back();
    };
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (const QString index = text(statement, 0); index != current) {
            keepLast();
            current = index;
            const QString sql = text(statement, 1);
            // The marker is 8 characters long, so the text after it is the bare condition: "... ON
            // T(A) WHERE A <> ''" gives "A <> ''".
            found.push_back({sql.mid(sql.lastIndexOf(QLatin1String(") WHERE ")) + 8), {}});
            usable = true;
        }
        const QString column = text(statement, 2);
        int field = -1;
        for (size_t f = 0; f < fields.size() && field < 0; ++f)
            if (fields[f].column.compare(column, Qt::CaseInsensitive) == 0)
                field = int(f);
        usable = usable && field >= 0;
        // A -1 may be stored here, but keepLast() then removes the whole entry.
        found.back().fields.push_back(field);
    }
    keepLast();
    StatementPool::giveBack(statement, listSql);
    return found;
}

} // namespace files
