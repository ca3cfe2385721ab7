/*
 * Turns lists of view fields and keys into a real SQLite table with indexes, then serves its rows
 * through the ViewTable interface one record at a time. The constructor creates the schema, add()
 * inserts rows, and load() copies the row at a position into the one buffer that bufferValue(),
 * value() and boundRecord() read. Field numbers are indices into m_fields, so the buffer, the
 * column lists and the key parts all depend on that order. The connection is borrowed: it must
 * outlive the table, and needs the trev_upper collation registered before a no-case key on a
 * string field is built.
 */
#pragma once

#include "platform/files/expr/BoundRecord.h"
#include "platform/files/expr/SqlFunctions.h"
#include "platform/files/view/SqlScalar.h"
#include "platform/files/view/ViewTable.h"

#include <QStringList>
#include <memory>
#include <sqlite3.h>

// A small table on a test's own SQLite connection, standing in for a data file:
// fields, keys, a record buffer of values and a record of the last watched load.
class ViewTestTable : public files::ViewTable
{
public:
    // Throws through exec() when a statement fails, for instance because the table already exists.
    // Names go into the SQL unquoted, so they have to be valid bare identifiers.
    ViewTestTable(sqlite3 *db, QString table, QString prefix, std::vector<files::ViewField> fields,
                  std::vector<files::ViewKey> keys = {})
        : m_db(db), m_table(std::move(table)), m_prefix(std::move(prefix)),
          m_fields(std::move(fields)), m_keys(std::move(keys))
    {
        // An INTEGER PRIMARY KEY is SQLite's rowid, which lets add() return it as the position;
        // generated values start at 1, leaving 0 free for "no record".
        QStringList columns{"_position INTEGER PRIMARY KEY AUTOINCREMENT"};
        // The defaults fill the columns that add() is given no value for.
        for (const auto &f : m_fields)
            columns << f.column + (f.kind == files::expr::Value::Kind::String
                                       ? " TEXT NOT NULL DEFAULT ''"
                                       : " INTEGER NOT NULL DEFAULT 0");
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(m_table, columns.join(", ")));
        for (const auto &key : m_keys) {
            QStringList parts;
            for (const auto &p : key.parts) {
                const auto &f = m_fields[size_t(p.field)];
                // COLLATE has to come before DESC: a descending string part NAME of a no-case key
                // gives "NAME COLLATE trev_upper DESC".
                parts << f.column +
                             (key.noCase && f.kind == files::expr::Value::Kind::String
                                  ? " COLLATE trev_upper"
                                  : "") +
                             (p.descending ? " DESC" : "");
            }
            // Index names are shared across the database, so the table name in front lets two
            // tables have keys of the same name.
            exec(QStringLiteral("CREATE INDEX %1_%2 ON %1 (%3)")
                     .arg(m_table, key.name, parts.join(", ")));
        }
        // clearRecord() assigns by index, so the buffer needs its full size first.
        m_buffer.resize(m_fields.size());
        clearRecord();
    }

    static void exec(sqlite3 *db, const QString &sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied before sqlite3_free() releases SQLite's own text.
            const QString text = QString::fromUtf8(message);
            sqlite3_free(message);
            throw std::runtime_error((sql + ": " + text).toStdString());
        }
    }
    void exec(const QString &sql) { exec(m_db, sql); }

    // Adds a record; values in field order. Returns its position.
    qint64 add(const std::vector<files::expr::Value> &values)
    {
        // Needs at least one value and no more than there are fields.
        QStringList columns, marks;
        for (size_t i = 0; i < values.size(); ++i) {
            columns << m_fields[i].column;
            marks << "?";
        }
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db,
                           QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(m_table, columns.join(","), marks.join(","))
                               .toUtf8()
                               .constData(),
                           -1, &stmt, nullptr);
        // Parameters count from 1, fields from 0.
        for (size_t i = 0; i < values.size(); ++i)
            files::SqlScalar::fromValue(values[i], m_fields[i]).bind(stmt, int(i) + 1);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        return sqlite3_last_insert_rowid(m_db);
    }

    QString prefix() const override { return m_prefix; }
    const std::vector<files::ViewField> &fields() const override { return m_fields; }
    const std::vector<files::ViewKey> &keys() const override { return m_keys; }
    sqlite3 *connection() override { return m_db; }
    QString tableName() const override { return m_table; }
    QString noCaseCollation() const override { return QStringLiteral("trev_upper"); }

    // When no row has the position, the buffer, its position and both load records stay as they
    // were.
    bool load(qint64 position, bool watch) override
    {
        sqlite3_stmt *stmt = nullptr;
        QStringList columns;
        for (const auto &f : m_fields)
            columns << f.column;
        sqlite3_prepare_v2(m_db,
                           QStringLiteral("SELECT %1 FROM %2 WHERE _position = ?")
                               .arg(columns.join(","), m_table)
                               .toUtf8()
                               .constData(),
                           -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, position);
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        if (found) {
            // The SELECT lists columns in m_fields order, so result column i is field i.
            for (size_t i = 0; i < m_fields.size(); ++i)
                m_buffer[i] = files::SqlScalar::fromColumn(stmt, int(i)).toValue(m_fields[i]);
            m_position = position;
            ++loads;
            if (watch)
                watchedPosition = position;
        }
        sqlite3_finalize(stmt);
        return found;
    }
    void clearRecord() override
    {
        // Strings become blanks of the field's width: width 6 gives six spaces, not an empty
        // string.
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_buffer[i] = m_fields[i].kind == files::expr::Value::Kind::String
                              ? files::expr::Value::string(QString(m_fields[i].width, u' '))
                              : files::expr::Value::number(0);
        m_position = 0;
    }

    files::expr::Value bufferValue(int field) const override { return m_buffer[size_t(field)]; }
    const files::expr::Value &value(int field) const { return m_buffer[size_t(field)]; }
    // Changes the buffer alone; the stored row stays as it is.
    void setValue(int field, files::expr::Value value)
    {
        m_buffer[size_t(field)] = std::move(value);
    }
    qint64 bufferPosition() const { return m_position; }

    // The buffer made known to filters as "PREFIX:FIELD".
    std::shared_ptr<files::expr::BoundRecord> boundRecord()
    {
        std::vector<files::expr::BoundRecord::Field> fields;
        for (const auto &f : m_fields)
            fields.push_back({f.name, f.kind});
        // The lambda reads the buffer at each call, so it sees later loads, and it holds this, so
        // the table must outlive the record.
        return std::make_shared<files::expr::BoundRecord>(
            m_prefix, fields, [this](int field) { return m_buffer[size_t(field)]; });
    }

    // Counts successful loads, watched or not.
    int loads = 0;
    qint64 watchedPosition = 0;

private:
    sqlite3 *m_db;
    QString m_table;
    QString m_prefix;
    std::vector<files::ViewField> m_fields;
    std::vector<files::ViewKey> m_keys;
    std::vector<files::expr::Value> m_buffer;
    qint64 m_position = 0;
};
