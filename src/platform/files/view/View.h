#pragma once

#include "platform/files/expr/Node.h"
#include "platform/files/expr/SqlFilter.h"
#include "platform/files/view/SqlScalar.h"
#include "platform/files/view/ViewOrder.h"
#include "platform/files/view/ViewTable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace files {

// A view: the records of a primary file in an order, from a start position, that
// pass a filter (text of the filter language) and an optional C++ predicate, with
// joined child files. Read NEXT/PREVIOUS a record or a page at a time; each record
// delivered is in the primary file's record buffer (and the child's, when joined).
//
// Joined views deliver each primary record once, in primary order, when some pairing
// with a child passes the filter; a record without children is paired with a blank
// child (outer join) or left out (inner join).
//
// A filter that does not parse, or names what is not bound, keeps the view from
// opening: open() fails and every read reports the same error. Nothing is read
// unfiltered.
class View
{
public:
    static constexpr int endOfFile = 33; // the runtime's "no more records"
    static constexpr int notOpen = 37;

    explicit View(ViewTable &primary);
    ~View();
    View(const View &) = delete;
    View &operator=(const View &) = delete;

    // `on`: pairs {child field, primary field} that must be equal.
    void join(ViewTable &child, std::vector<std::pair<int, int>> on, bool inner = false);

    bool setOrder(const QString &orderText); // false (and the view will not open) when malformed
    void setOrder(int key);                  // a declared key of the primary file, by number
    void setOrder(const ViewOrder &order);
    // Start at the first record whose leading order fields are at or after these values.
    void setStart(std::vector<expr::Value> leadingValues);
    // The same with the values the leading `count` order fields have in the primary
    // file's record buffer when the view opens (SET of the key from the buffer).
    void setStartFromBuffer(int count);
    void setFilter(const QString &text); // empty: every record
    // Tested after the filter, with the record buffers loaded (tagged-record browses).
    void setPredicate(std::function<bool()> predicate);
    // Asked at each open: when it gives a list, only the records at those positions
    // are read (a few tagged records among many are found without reading the file).
    // No list (std::nullopt): every record, as before.
    void setPositions(std::function<std::optional<std::vector<qint64>>()> positions);

    bool open();
    void close();
    bool isOpen() const { return m_open; }

    bool next();
    bool previous();
    // Reads up to `rows` records in one direction; `onRow` runs for each with the
    // buffers loaded. Returns the number delivered (fewer only at the end or on error).
    int readPage(int rows, bool forward, const std::function<void(qint64 position)> &onRow);

    // The next read, either way, starts at this record (delivered itself when it passes).
    bool reset(qint64 position);
    // Reads the record at this position into the buffer again, watched by default.
    bool reget(qint64 position, bool watch = true);
    qint64 position() const { return m_currentPosition; } // of the record last delivered

    int errorCode() const { return m_error; }
    const QString &errorText() const { return m_errorText; }

    // Rows fetched per query (tests and tuning).
    void setBatchSize(int rows) { m_batchSize = rows > 0 ? rows : 1; }
    // The WHERE of the primary query, for tests of what became SQL.
    QString sqlCondition() const;

private:
    struct Join
    {
        ViewTable *table;
        std::vector<std::pair<int, int>> on;
        bool inner;
    };
    struct Row
    {
        qint64 position = 0;
        std::vector<SqlScalar> order;
        std::vector<expr::Value> values; // by field; only the fields C++ tests read
        StoredRow record;                // the whole record, when the table hands it over
    };
    struct Shape;
    // Where a read continues: after (or at) these order values and position. Without
    // a position (a start value) only the leading order fields count.
    struct Anchor
    {
        std::vector<SqlScalar> order;
        qint64 position = 0;
        bool withPosition = true;
        bool inclusive = false;
    };
    enum class Direction
    {
        None,
        Forward,
        Backward
    };

    bool fail(int code, const QString &text);
    bool read(bool forward);
    bool fetch(bool forward);
    // A query of the view and what its first run showed: whether SQLite sorts for it.
    struct Query
    {
        QString sql;
        enum class Sorts
        {
            Unknown,
            No,
            Yes
        } sorts = Sorts::Unknown;
    };
    int selectKeyFor(bool forward) const;
    Query &selectQueryFor(bool forward);
    bool accept(Row &row);
    bool pairs(const Row &row, size_t join, std::vector<qint64> &chosen);
    QString orderExpression(const ViewOrder::Component &c) const;
    QString keysetCondition(bool forward, const Anchor &anchor, int firstParameter) const;
    QString selectSql(bool forward, const Anchor *anchor) const;
    QString fieldSql(int slot, int field) const;
    void translatePairTerms();
    sqlite3_stmt *statement(const QString &sql, sqlite3 *db = nullptr);
    void clearStatements();
    QString shapeKey() const;
    bool takeShape(const QString &key);
    void giveBackShape();
    bool translateFilter();
    const std::optional<Anchor> &currentAnchor() const
    {
        return m_currentAtResume ? m_resume : m_current;
    }
    void keepCurrent();

    ViewTable &m_primary;
    std::vector<Join> m_joins;
    ViewOrder m_order;
    bool m_orderValid = true;
    std::vector<expr::Value> m_start;
    int m_startFromBuffer = 0;
    QString m_filterText;
    std::function<bool()> m_predicate;
    std::function<std::optional<std::vector<qint64>>()> m_positions;
    QString m_positionCondition; // "t0._position IN (…)" while open with a list

    bool m_open = false;
    int m_error = 0;
    QString m_errorText;
    int m_batchSize = 64;
    int m_sortedBatch = 0; // rows a fetch takes once the query was seen to sort (0: not seen)
    int m_pageHint = 0;    // rows the page being read still needs

    expr::NodePtr m_tree;
    expr::SqlFilter m_sql;                             // primary-only terms that became SQL
    std::vector<const expr::Node *> m_primaryResidual; // primary-only terms tested in C++
    std::vector<const expr::Node *> m_pairTerms;       // terms reading a joined file
    std::vector<int> m_readFields;                     // primary fields fetched for C++ tests
    int m_fixedLeading = 0; // leading order fields the filter holds to one value
    // A single joined file in the same database: the terms over it as SQL too, so
    // that records no pairing passes are left out by the query already.
    expr::SqlFilter m_pairSql;
    expr::SqlFilter m_blankPairSql;
    QString m_pairCondition;
    int filterParameters() const { return m_blankPairSql.nextParameter() - 1; }

    std::optional<Anchor> m_origin; // the start values or the record of reset()
    std::optional<Anchor> m_anchor; // where the next fetch continues
    // Rows read ahead, served from the front. Their memory (order values, record
    // images) serves the next batch again instead of being freed and allocated per row.
    struct RowBuffer
    {
        std::vector<Row> rows;
        size_t first = 0, end = 0;

        bool empty() const { return first == end; }
        void clear() { first = end = 0; }
        Row &append()
        {
            if (end == rows.size())
                rows.emplace_back();
            return rows[end++];
        }
        Row &front() { return rows[first]; }
        void popFront() { ++first; }
        const Row &back() const { return rows[end - 1]; }
    };
    RowBuffer m_buffer;
    Direction m_direction = Direction::None;
    bool m_bufferAtEnd = false;
    // Rows read ahead hold whole records while nothing was written since (else each is
    // read again by position) and only until the event loop turns (then they are
    // read again from where the reading stands, so other stations' commits show).
    QString m_recordColumns;
    int m_valuesAt = 1; // first column after the position or the whole record
    // Result columns of the order values and of m_readFields: within the record's own
    // columns when it has them, else selected after it.
    std::vector<int> m_orderAt, m_readAt;
    void placeValueColumns();
    uint64_t m_bufferGeneration = 0;
    const uint64_t *m_tableWrites = nullptr; // the primary table's writes, when counted
    uint64_t m_bufferTurns = 0;
    std::optional<Anchor> m_resume;  // where reading again continues
    std::optional<Anchor> m_current; // the record last delivered, unless it is m_resume
    bool m_currentAtResume = false;  // the record last passed was delivered: no copy kept
    qint64 m_currentPosition = 0;
    std::vector<std::vector<expr::Value>> m_slotValues; // rows being tested, by slot

    std::vector<std::pair<QString, sqlite3_stmt *>> m_statements;
    sqlite3 *m_db = nullptr;          // the primary file's, when the view opened
    QString m_table;                  // its table, quoted
    std::map<int, Query> m_selectSql; // by anchor shape, direction and partial conditions
    // Reading on with next() or previous(), the query of the last fetch is left stepped
    // (registry::keepStepping) and the next fetch takes its following rows, instead of
    // asking anew from the last row, while it is the same query and nothing was written,
    // begun or rolled back since (the registry resets it at any of these, and before the
    // event loop waits or turns). Only for queries SQLite does not sort, filters whose
    // values cannot change between fetches (no bound names) and tables whose writes the
    // engine counts.
    sqlite3_stmt *m_live = nullptr;
    int m_liveKey = 0;
    uint64_t m_liveGeneration = 0;
    bool m_valuesFixed = false; // the filter reads no bound names
    void stopReadingOn();
    // The table's partial indexes that the filter can leave the blank rows out of: the
    // filter's terms on the index's fields alone. While one of them is false for a row
    // blank in those fields, the query states the index's condition (the rows stay the
    // same) and SQLite may read through the index; otherwise it cannot use it.
    struct PartialUse
    {
        QString condition;
        std::vector<const expr::Node *> terms;
    };
    std::vector<PartialUse> m_partialUses;
    QStringList m_partialConditions; // those m_selectSql was built with
    unsigned m_partialStated = 0;    // bit i: m_partialUses[i] stated in the next query
    void findPartialUses();
    unsigned partialStated() const;
    // What the filter, the files and the order give, kept for the next view of this
    // shape on the connection (empty: nothing to keep).
    QString m_shapeKey;
};

} // namespace files
