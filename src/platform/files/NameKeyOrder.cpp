/*
 * Finds the name-key indexes whose stored SQL lacks the key's collation and makes them again in
 * one transaction. The check only reads sqlite_master, so a table with nothing stale costs one
 * look-up for each usable name key and no transaction.
 */
#include "NameKeyOrder.h"

#include "Connection.h"
#include "Layout.h"
#include "NoCaseCollation.h"
#include "TableSchema.h"

#include <sqlite3.h>

namespace files {

namespace {

// The index's statement as stored, or empty when there is none.
QByteArray storedIndexSql(Connection &c, const QByteArray &indexName)
{
    auto *s = c.prepare("SELECT sql FROM sqlite_master WHERE type='index' AND name=?1");
    if (!s)
        return {};
    StatementScope scope(s);
    sqlite3_bind_text(s, 1, indexName.constData(), int(indexName.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_ROW)
        return {};
    return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                      sqlite3_column_bytes(s, 0));
}

} // namespace

bool bringNameKeysUpToDate(Connection &c, const Layout &layout, const QString &table)
{
    const auto schema = TableSchema::of(layout, table);
    std::vector<const TableSchema::KeySql *> stale;
    for (size_t k = 0; k < layout.keys.size(); ++k) {
        const KeyInfo &info = layout.keys[k];
        // The schema's keys are read by position, in step with layout.keys.
        const TableSchema::KeySql &key = schema->keys()[k];
        if (!(info.flags & Names) || (info.flags & Index) || !key.usable)
            continue;
        const QByteArray name = (table + QStringLiteral("__") + info.name).toUtf8();
        const QByteArray sql = storedIndexSql(c, name);
        // An index that does not exist gives empty SQL and is not made here.
        if (!sql.isEmpty() && !sql.contains(keyCollationName(info.flags)))
            stale.push_back(&key);
    }
    if (stale.empty())
        return true;
    // Inside a caller's transaction the work joins it, and after a failure the rollback is left to
    // the caller.
    const bool own = !c.inTransaction();
    if (own && !c.begin(Connection::defaultLockTimeoutMs))
        return false;
    bool ok = true;
    // The first failure stops the rest; an index already dropped comes back with the rollback.
    for (const TableSchema::KeySql *key : stale)
        ok = ok && c.exec(("DROP INDEX IF EXISTS " + key->indexName).constData()) &&
             c.exec(key->createIndex.constData());
    if (own)
        ok = ok ? c.commit() : (c.rollback(), false);
    return ok;
}

} // namespace files
