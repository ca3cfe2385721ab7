#pragma once

#include "platform/files/Layout.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace files {

class RecordBase;
struct StoredRow;

// How one layout is stored in one table: its columns, the SQL of every operation and
// the conversion between record images and column values.
class TableSchema
{
public:
    struct Column
    {
        QByteArray name; // quoted
        FieldType type;
        int offset;
        int size; // bytes of the value in the image
        int digits;
        int places;
        bool raw; // an arrayed GROUP kept whole as a BLOB
    };
    // What a new row's value takes of each column, close together: an insert walks every
    // column, most of them left to their DEFAULT, and the full ones lie far apart.
    struct NewColumn
    {
        enum class Kind : unsigned char
        {
            Text,
            Packed, // a DECIMAL stored as an integer
            Integer,
            Other // read through the full column
        };
        int offset;
        int size;
        Kind kind;
        unsigned char type; // FieldType
    };

    // The SQL of one key (or of a run-time index): order, keyset conditions, equality.
    struct KeySql
    {
        std::vector<int> columns; // indexes in columns()
        std::vector<bool> descending;
        bool usable = false; // has components
        QByteArray indexName;
        QByteArray createIndex;
        QByteArray nextFromStart, nextAfter; // parameters: anchor values, position, limit
        QByteArray previousFromEnd, previousBefore;
        // The same past the anchor among the rows whose first `leading` components equal
        // the anchor's, at [leading - 1]: a look-up that stays within one product's rows.
        std::vector<QByteArray> nextWithin, previousWithin;
        QByteArray equal;        // GET: component values
        QByteArray equalAfter;   // the same values past a position: values, position, limit
        QByteArray optCondition; // an OPT key's: the rows its partial index holds, else empty
    };

    TableSchema(const Layout &layout, const QString &table);

    // Shared schemas, one per (layout, table name).
    static std::shared_ptr<const TableSchema> of(const Layout &layout, const QString &table);

    const Layout &layout() const { return m_layout; }
    const QString &table() const { return m_table; }
    const std::vector<Column> &columns() const { return m_columns; }
    const std::vector<KeySql> &keys() const { return m_keys; }
    // A run-time index of key `key` on the given components. One that `carriesRows` holds
    // every column of the row after the key and the position: a pass in its order reads
    // the index alone, never the table's pages one row at a time.
    KeySql indexOn(int key, const std::vector<KeyComponent> &components,
                   bool carriesRows = false) const;

    // NeverReused: a deleted record's position never passes to a later one (other
    // stations and browses may hold it). RunOwn: a run's private work file, whose
    // positions live only in that run: the next one after the highest, without the
    // bookkeeping table that every insert would update.
    enum class Positions
    {
        NeverReused,
        RunOwn
    };
    QByteArray createTable(Positions positions = Positions::NeverReused) const;
    // The values a new row of `record` is given, as indexes in columns() followed by the
    // memos: all but those whose column's DEFAULT stores the same (a cleared number, a
    // blank text), which most fields of a new record are.
    std::vector<int> insertedValues(const RecordBase &record) const;
    // INSERT of those values alone; parameters: the values.
    const QByteArray &insertSql(const std::vector<int> &values) const;
    // Binds `record` to the INSERT of `values` (an earlier record's insertedValues()) when
    // they are its own inserted values too, from parameter 1 on, in one pass: adds of the
    // same shape take their statement again without making the list. OtherValues leaves
    // some parameters bound.
    enum class SameInsert
    {
        Bound,
        OtherValues,
        Invalid // a DECIMAL of the image holds no valid packed number
    };
    SameInsert bindSameInsert(sqlite3_stmt *statement, const RecordBase &record,
                              const std::vector<int> &values) const;
    // Values of `record` whose stored bytes differ from `storedImage`/`storedMemos`, as
    // indexes in columns() followed by the memos.
    std::vector<int> changedValues(const RecordBase &record, const QByteArray &storedImage,
                                   const std::vector<QByteArray> &storedMemos) const;
    // UPDATE of those values and the change counter; parameters: the values, the
    // position, and with `watched` the change counter expected.
    const QByteArray &updateSql(const std::vector<int> &values, bool watched) const;
    const QByteArray &deleteSql() const { return m_delete; }
    const QByteArray &deleteWatchedSql() const { return m_deleteWatched; }
    const QByteArray &byPositionSql() const { return m_byPosition; }
    const QByteArray &recordOrderNextSql() const { return m_recordNext; } // position, limit
    const QByteArray &recordOrderPreviousSql() const { return m_recordPrevious; }
    const QByteArray &countSql() const { return m_count; }
    // The columns readRow() reads, each prefixed with `qualifier` ("t0."), and how many.
    QByteArray columnList(const QByteArray &qualifier) const;
    int columnListSize() const { return int(2 + m_columns.size() + m_memoColumns.size()); }
    QByteArray quotedTable() const { return m_quotedTable; }
    static QByteArray quote(const QString &identifier);

    // Columns of a row selected with the select list: position, changes, fields, memos.
    // False when a DECIMAL column holds what no DECIMAL of the field could (text, a
    // blob, a fraction, too many digits: written by another program); it reads as 0.
    bool readRow(sqlite3_stmt *statement, char *image, std::vector<QByteArray> &memos) const;

    // The columns that hold the bytes of these fields (indexes in Layout::fields): an
    // array's elements, a group's members, the field one is laid over.
    std::vector<int> columnsOf(const std::vector<int> &fields) const;
    // One of this schema's reads (a key's or the record order's) selecting the position,
    // the change counter and these columns alone: a look-up that wants a value or two
    // reads no whole row with its memos and blobs. Made anew each call: the caller keeps
    // the ones it reuses.
    QByteArray narrowed(const QByteArray &sql, const std::vector<int> &columns) const;
    // The columns of a narrowed() row, from its third on, into the image; false as
    // readRow() is.
    bool readColumns(sqlite3_stmt *statement, const std::vector<int> &columns, char *image) const;
    // A row selected with the select list, or with narrowed(`*columns`), into `row`: its
    // position, change counter and fields, the fields not read as in `blank` (empty:
    // zeros). The row's image buffer is taken again when no one else holds it. False as
    // readRow() is.
    bool readStoredRow(sqlite3_stmt *statement, StoredRow &row, const std::vector<int> *columns,
                       const QByteArray &blank) const;
    // Binds the values of `record` given as indexes in columns() followed by the memos
    // (changedValues(), insertedValues()), from parameter `first` on; returns the next
    // parameter, or -1 when a DECIMAL of the image holds no valid packed number.
    // This and bindSameInsert() bind the record's texts and memos where they are, not
    // copied: the statement is stepped before the record changes.
    int bindValues(sqlite3_stmt *statement, int first, const RecordBase &record,
                   const std::vector<int> &values) const;
    // Binds the key's component values taken from a record image (a string of the
    // highest characters binds as a value above every text).
    int bindKey(sqlite3_stmt *statement, int first, const KeySql &key, const char *image) const;

private:
    void addColumns();
    bool readColumn(sqlite3_stmt *statement, int column, const Column &c, char *image) const;
    void bindMemo(sqlite3_stmt *statement, int param, const RecordBase &record, int memo) const;
    KeySql makeKeySql(const KeyInfo &info, const std::vector<KeyComponent> &components,
                      const QByteArray &indexName, bool carriesRows = false) const;

    Layout m_layout;
    QString m_table;
    QByteArray m_quotedTable;
    QByteArray m_selectList;
    std::vector<Column> m_columns;
    std::vector<QByteArray> m_memoColumns;
    std::vector<KeySql> m_keys;
    std::vector<NewColumn> m_newColumns;
    // The UPDATEs made so far, by values and `watched`: the same few come back.
    mutable std::map<std::pair<std::vector<int>, bool>, QByteArray> m_updates;
    mutable std::map<std::vector<int>, QByteArray> m_inserts; // the same for INSERTs
    QByteArray m_insert, m_delete, m_deleteWatched, m_byPosition, m_recordNext, m_recordPrevious,
        m_count;
};

} // namespace files
