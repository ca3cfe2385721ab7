#pragma once

#include "platform/files/DataFile.h"
#include "platform/files/StoredRow.h"
#include "platform/files/TableSchema.h"

#include <QByteArray>
#include <QHash>
#include <map>
#include <memory>
#include <vector>

namespace files {

class Connection;
class ContextFiles;

// One context's instance of one data file: its record buffer, open state, position in
// the current order, read-ahead, watch state and hooks.
class Instance
{
public:
    Instance(DataFile &file, ContextFiles &owner);
    ~Instance();

    RecordBase &record() { return *m_record; }
    int useCount = 0;

    bool isOpen() const { return m_open; }
    bool open(int mode);
    bool create(bool replaceExisting); // false: keeps a table that exists already
    bool close();
    bool removeFile();
    bool renameFile(const QString &newName);
    qint64 records();
    qint64 bytes();
    qint64 pointer() const { return m_current; }

    bool add();
    bool put();
    bool deleteRecord();
    bool get(int key);
    bool getPosition(qint64 position);
    bool load(const StoredRow &row); // a row read elsewhere, served as a read by position

    void setRecordOrder(qint64 position);
    void setKeyOrder(int key);
    void set(int key, qint64 position); // position 0: from the buffer's key values
    void setEqual(int key);
    void setWithin(int key, int leading);
    bool next() { return step(true); }
    bool previous() { return step(false); }
    // The record set(key) then next() (or previous()) would read, with only `fields`
    // read into the buffer: one row, no read-ahead, the position and order untouched.
    // With `leading`, only a record whose first `leading` key components equal the
    // buffer's.
    bool peek(int key, bool forward, const std::vector<int> &fields, int leading = 0);
    // Reads in order fill only `fields` and the reading key's columns (none: whole rows).
    void narrowReads(const std::vector<int> &fields);
    // While reads are narrowed, the columns that hold their fields (in table order) and
    // a cleared record, what the other fields read as; else no columns.
    std::vector<int> narrowedColumns() const;
    const QByteArray &narrowBlank() const { return m_narrowBlank; }

    QByteArray position() const;
    bool reset(int key, const QByteArray &position);
    void watch() { m_watchPending = true; }
    const uint64_t *writeCounter() const { return m_open ? m_tableWrites : nullptr; }
    InstanceState saveState() const;
    void restoreState(const InstanceState &state);
    bool buildKeys();
    bool buildIndex(int key, const QString &components);

    static bool removeByName(const QString &name);

private:
    enum class Anchor
    {
        Unbounded,
        At,
        Start,
        End
    };
    using Row = StoredRow;
    struct PeekSql
    {
        int key;
        bool forward;
        int leading;
        std::vector<int> fields;
        QByteArray sql;
        std::vector<int> columns;
    };

    bool checkOpen(bool writing);
    void release();
    const TableSchema::KeySql *keySql(int key) const;

public:
    // The partial indexes of the file's OPT keys as this instance reads them: the
    // declared ones and those built at run time.
    std::vector<const TableSchema::KeySql *> partialIndexes() const;

private:
    const PeekSql &peekSqlOf(int keyIndex, const TableSchema::KeySql *key, bool forward,
                             int leading, const std::vector<int> &fields);
    void positionAt(int key, Anchor anchor, QByteArray image = {}, qint64 nextPosition = 0,
                    qint64 previousPosition = 0);
    bool step(bool forward);
    bool fetch(bool forward);
    bool serve(const Row &row);
    bool readByPosition(qint64 position, Row &row);
    void keepRead(const Row &row);
    struct AheadStamp
    {
        bool current = false; // rows read ahead still to serve, as the table holds them
        uint64_t generation = 0;
        uint64_t tableWrites = 0;
    };
    AheadStamp aheadStamp() const;
    bool onlyOwnWriteSince(const AheadStamp &before) const;
    void keepAheadAfterOwnWrite(const AheadStamp &before);
    void keepServedAfterOwnWrite(const AheadStamp &before, qint64 position);
    bool changesOrder(const std::vector<int> &changed) const;
    bool keptReadCurrent() const;
    bool takeKeptRead(Row &row);
    bool failDuplicate(qint64 ignoredPosition);
    bool fail(int rc);
    // The table's stored layout is this file's (error state set when not).
    bool storedLayoutMatches(Connection &c, const QString &table);
    bool failWith(int code,
                  const QString &text = {}); // sets the error with this file's name; always false
    std::unique_ptr<RecordBase> recordOf(const Row &row);
    bool beginWrite(bool readsStoredRow = false);
    bool endWrite(bool ok);
    FileHooks *hooks();
    FileHooks *writeHooks(); // the hooks, when they take part in writes

    DataFile &m_file;
    ContextFiles &m_owner;
    std::unique_ptr<RecordBase> m_record;
    std::unique_ptr<RecordBase> m_spareRecord; // the hooks' before-image, made once

    bool m_open = false;
    int m_mode = 0;
    Connection *m_connection = nullptr;
    std::shared_ptr<const TableSchema> m_schema;
    QString m_database;
    QString m_table;
    uint64_t *m_tableWrites = nullptr; // this process's writes to the table

    qint64 m_current = 0;
    qint64 m_currentChanges = 0;
    qint64 m_lastBytes = -1;
    bool m_watchPending = false;
    qint64 m_watchedPosition = 0;
    qint64 m_watchedChanges = 0;

    int m_sequenceKey = -1; // -1: record order
    Anchor m_anchor = Anchor::Unbounded;
    QByteArray m_anchorImage;
    qint64 m_anchorNext = 0;     // strictly after (value, this position) going forward
    qint64 m_anchorPrevious = 0; // strictly before (value, this position) going back

    std::vector<Row> m_ahead;
    size_t m_aheadIndex = 0;
    bool m_aheadForward = true;
    uint64_t m_aheadGeneration = 0;
    int m_batch = 0; // rows of the last fetch since the positioning (0: none yet)
    int m_servedSincePositioning = 0;
    int m_firstBatch = 32;      // rows of the first fetch after a positioning
    int m_backBatch = 2;        // at most, going back
    bool m_readingBack = false; // the last step went back
    bool m_equalOnly = false;   // reading forward the records equal to the anchor's key
    int m_equalLeading = 0;     // in its first values alone (0: all of them)
    bool m_equalEnded = false;  // and the last fetch found no more of them

    // The current record as stored, when it was read inside the open write transaction:
    // a put() of it needs no second read while nothing was written to the table since.
    Row m_keptRead;
    // The GET that read it: its statement and key values.
    struct KeptGet
    {
        QByteArray sql;
        QByteArray values;
    } m_keptGet;
    QByteArray keyValues(const TableSchema::KeySql &key) const;
    // Rows served in order inside the write transaction, by position: read again by
    // position, one needs no query while only this instance's own writes came since.
    QHash<qint64, Row> m_servedRows;
    uint64_t m_servedRowsGeneration = 0;
    void keepServed(const Row &row);
    bool takeServed(qint64 position, Row &row) const;
    bool keptGetHolds(const TableSchema::KeySql &key, const QByteArray &values) const;
    std::vector<PeekSql> m_peekSql;
    struct NarrowSql
    {
        QByteArray full;
        QByteArray sql;
        std::vector<int> columns;
    };
    const NarrowSql &narrowSqlOf(const QByteArray &full, const TableSchema::KeySql *key);
    // The INSERT of the last add and its values: the next add of the same shape binds it
    // again. The connection keeps its statements while it is open.
    sqlite3_stmt *m_insert = nullptr;
    std::vector<int> m_insertValues;
    std::vector<int> m_narrowFields;
    std::vector<NarrowSql> m_narrowSql;
    std::vector<int> m_narrowSqlFields; // the fields m_narrowSql was made for
    QByteArray m_narrowBlank;           // a cleared record: the fields a narrow read leaves
    qint64 m_partialPosition = 0;       // the current record, when it was read in part
    uint64_t m_keptReadGeneration = 0;

    std::map<int, TableSchema::KeySql> m_builtIndexes;
    std::unique_ptr<FileHooks> m_hooks;
    bool m_hooksMade = false;
    int m_writeDepth = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // for undo actions
    enum class WriteUnit
    {
        None,
        Savepoint,
        OwnTransaction,
        WholeTransaction // undone with the caller's transaction if it fails
    } m_writeUnit = WriteUnit::None;
};

} // namespace files
