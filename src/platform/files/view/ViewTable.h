#pragma once

#include "platform/files/StoredRow.h"
#include "platform/files/expr/Value.h"

#include <QString>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace files {

// A field of a table as a view reads it.
struct ViewField
{
    QString name;   // without prefix, in capitals
    QString column; // SQL column name (from the declaration)
    expr::Value::Kind kind = expr::Value::Kind::Number;
    int places = 0;            // numbers are stored as whole units of 10^-places
    int width = 0;             // STRING(n): n (the buffer pads to it); otherwise 0
    bool numberAsText = false; // a number too long for an integer column, kept as text
};

struct ViewKeyPart
{
    int field = -1;
    bool descending = false;
};

struct ViewKey
{
    QString name; // without prefix
    std::vector<ViewKeyPart> parts;
    bool noCase = false;
    bool opt = false; // records whose key fields are all blank or zero are not in it
};

// An index that holds only the rows its condition admits (an OPT key's: rows blank in
// all its fields are left out). SQLite reads through it only when a query states that
// condition word for word.
struct PartialIndex
{
    QString condition;       // the index's own WHERE text
    std::vector<int> fields; // the fields it is on
};

// What a view needs from a data file of the current context: its table, its fields
// and keys, and its record buffer. The data-file engine supplies one per file.
class ViewTable
{
public:
    virtual ~ViewTable() = default;

    virtual QString prefix() const = 0; // in capitals
    virtual const std::vector<ViewField> &fields() const = 0;
    virtual const std::vector<ViewKey> &keys() const = 0;
    virtual sqlite3 *connection() = 0; // nullptr when the file is not open
    virtual QString tableName() const = 0;
    virtual QString positionColumn() const { return QStringLiteral("_position"); }
    // Collation of NOCASE keys (the order of UPPER(text)).
    virtual QString noCaseCollation() const { return QStringLiteral("TREV_NOCASE"); }

    // Loads the record at `position` into the record buffer (watched: a later write
    // fails when another station changed it). False when it is gone; the file's own
    // error state tells why.
    virtual bool load(qint64 position, bool watch) = 0;
    virtual void clearRecord() = 0;

    // Tables that hand whole records over with a view's own rows, saving a read by
    // position for each: the columns to select first (the position first among them;
    // `qualifier` as "t0."), reading them into a row (its position too), and loading
    // that row into the record buffer as load() would. Without columns records are
    // loaded by position.
    virtual QString recordColumns(const QString &qualifier) { return {}; }
    virtual int recordColumnCount() const { return 0; }
    virtual void readRecord(sqlite3_stmt *statement, StoredRow &row) const {}
    virtual bool loadRecord(const StoredRow &row) { return load(row.position, false); }
    // The column of recordColumns() that holds a field's value, -1 when none does.
    virtual int recordColumnOf(int field) const { return -1; }
    // This process's writes to the table, when the table counts them: rows read ahead
    // then stay valid across writes to other tables. nullptr: any write ends them.
    virtual const uint64_t *writeCounter() { return nullptr; }
    // The table's partial indexes a read may use, on fields a view reads.
    virtual std::vector<PartialIndex> partialIndexes() { return {}; }
    // The value a field has in the record buffer now.
    virtual expr::Value bufferValue(int field) const = 0;

    int fieldIndex(const QString &name) const; // without prefix, any case; -1 if unknown
    // The fields as one text, telling apart tables of one name laid out otherwise.
    const QString &signature() const;

private:
    mutable QString m_signature;
};

} // namespace files
