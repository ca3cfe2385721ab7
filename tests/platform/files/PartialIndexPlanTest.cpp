// Keys that leave blank records out (OPT keys, run-time indexes) are partial indexes:
// SQLite reads through one only when the query states its condition. Each read path
// over such a key must search the index, and still return the records it returned
// before, blank ones included where the read asks for them.
#include "FilesFixture.h"

#include "platform/files/Peek.h"
#include "platform/files/expr/GlobalNames.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"

#include <QStringList>
#include <functional>
#include <sqlite3.h>

namespace {

// Record of the test file. The two OPT keys over stock room and day, like the run-time index, hold
// neither 4 nor 7, whose room and day are blank. The OPT key by name also lacks 5, which has a
// room and a day but no name.
struct MovimentoRecord : files::Record<MovimentoRecord>
{
    files::ULongField NUMERO{this, "NUMERO"};
    files::UShortField CODIGOFILIAL{this, "CODIGOFILIAL"};
    files::LongField DATAMOVIMENTO{this, "DATAMOVIMENTO"};
    files::StringField NOME{this, "NOME", 20};
    files::StringField CANCELADA{this, "CANCELADA", 1};

    files::Key CHAVE_01{this, "CHAVE_01", {NUMERO}, files::Primary};
    files::Key CHAVE_DATA{
        this, "CHAVE_DATA", {CODIGOFILIAL, DATAMOVIMENTO}, files::Dup | files::Opt};
    files::Key CHAVE_NOME{this, "CHAVE_NOME", {NOME}, files::Dup | files::Opt | files::NoCase};
    // The fields of CHAVE_DATA with the day turned round: inside one stock room next() goes to
    // earlier days and previous() to later ones, while the room numbers still rise. Room 1 reads
    // 3, 8, 5, 1.
    files::Key CHAVE_RECENTE{this,
                             "CHAVE_RECENTE",
                             {CODIGOFILIAL, files::descending(DATAMOVIMENTO)},
                             files::Dup | files::Opt};
    // Declared without fields. The buildIndex() call in SetUp() gives it the order in
    // runTimeOrder, so what it sorts by is known only after that call.
    files::Key INDICERUNTIME{this, "INDICERUNTIME", {}, files::Dup | files::Opt | files::Index};
};

// Its record buffer takes the start values of a read and also receives the result, so a helper has
// to copy the number out before the next read.
inline files::File<MovimentoRecord> MOVIMENTO{"MOVIMENTO", "MOV"};

// Used both to build the run-time index and as the order of the views. If the two differed, the
// views would no longer ask for the order the index holds.
constexpr const char *runTimeOrder = "+MOV:CODIGOFILIAL,+MOV:DATAMOVIMENTO";

// The SELECTs a read runs on the connection, as the engine wrote them.
class StatementLog
{
public:
    explicit StatementLog(sqlite3 *db) : m_db(db)
    {
        // SQLite keeps the address of this object for the callback, and one trace callback per
        // connection. The log must therefore stay in place while it listens, and a second log on
        // the same connection would replace this one.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementLog::onStatement, this);
    }
    // A zero mask and no callback end the tracing, so statements run later do not call into a log
    // that is gone.
    ~StatementLog() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }

    // Each statement's EXPLAIN QUERY PLAN, one line per step.
    QStringList plans() const
    {
        // Tracing is still on in here. The statements run below begin with EXPLAIN, which
        // onStatement() passes over, so m_sql does not grow while the loop walks it.
        QStringList out;
        for (const QString &sql : m_sql) {
            sqlite3_stmt *s = nullptr;
            const QByteArray explain = "EXPLAIN QUERY PLAN " + sql.toUtf8();
            if (sqlite3_prepare_v2(m_db, explain.constData(), -1, &s, nullptr) != SQLITE_OK) {
                // This text has no step starting with SEARCH, so searchesAnIndex() gives false and
                // the test fails with the SQL shown. A failed prepare leaves `s` null, with
                // nothing to finalize.
                out << QStringLiteral("not prepared: ") + sql;
                continue;
            }
            // Column 3 of a plan row is its readable detail, for example "SEARCH MOVIMENTO USING
            // INDEX ...".
            QStringList steps;
            while (sqlite3_step(s) == SQLITE_ROW)
                steps << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(s, 3)));
            sqlite3_finalize(s);
            // searchesAnIndex() cuts at this same arrow and splits at the same bar, so the
            // separators have to change in both places.
            out << steps.join(u" | ") + QStringLiteral("   <- ") + sql;
        }
        return out;
    }

private:
    static int onStatement(unsigned, void *self, void *statement, void *)
    {
        // sqlite3_sql() gives the text with placeholders instead of bound values, so a statement
        // repeated with other values is logged once.
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        auto &log = *static_cast<StatementLog *>(self);
        // Schema look-ups can name the table too, but their plans say nothing about the read, so
        // they are left out.
        if (sql.startsWith(u"SELECT") && sql.contains(u"MOVIMENTO") &&
            !sql.contains(u"sqlite_master") && !log.m_sql.contains(sql))
            log.m_sql << sql;
        return 0;
    }

    sqlite3 *m_db;
    QStringList m_sql;
};

// Every step that reads the table searches an index; no sort of its own. (A chain of
// index ranges joined by UNION ALL scans its own subqueries, not the table.)
bool searchesAnIndex(const QString &plan)
{
    const QStringList steps =
        plan.section(QStringLiteral("   <- "), 0, 0).split(QStringLiteral(" | "));
    bool searched = false;
    for (const QString &step : steps) {
        // Walking a whole index shows as SCAN ... USING INDEX and is refused just like a table
        // scan. A TEMP B-TREE means that SQLite sorts the rows itself instead of taking them in
        // index order.
        if (step.contains(u"TEMP B-TREE") ||
            (step.startsWith(u"SCAN") && !step.startsWith(u"SCAN (subquery")))
            return false;
        // One SEARCH through an index is enough once no step was refused. A search by INTEGER
        // PRIMARY KEY is not refused but does not count, so a plan of that alone gives false, as
        // an empty plan does.
        searched = searched || (step.startsWith(u"SEARCH") && step.contains(u"USING INDEX"));
    }
    return searched;
}

class PartialIndexPlanTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        MOVIMENTO.setName(pathOf("MOVIMENTO"));
        ASSERT_TRUE(MOVIMENTO.create());
        ASSERT_TRUE(MOVIMENTO.open());
        // numero, stock room, day, name; 4 and 7 are blank in every key's fields.
        add(1, 1, 100, "ana");
        add(2, 2, 100, "bia");
        add(3, 1, 300, "Caio");
        add(4, 0, 0, "");
        add(5, 1, 200, "");
        add(6, 2, 50, "ana");
        add(7, 0, 0, "");
        add(8, 1, 300, "Davi", "C");
        ASSERT_TRUE(
            MOVIMENTO.buildIndex(MOVIMENTO.rec().INDICERUNTIME, QString::fromLatin1(runTimeOrder)))
            << files::error().toStdString();
        // Bound to the fixture's own fields: a later change to numero1 or data1 reaches the
        // filters without binding again, which the case with blank bound values relies on.
        files::expr::GlobalNames::bind("Numero1", files::expr::Binding::of(numero1));
        files::expr::GlobalNames::bind("Data1", files::expr::Binding::of(data1));
        files::expr::GlobalNames::bind("Data2", files::expr::Binding::of(data2));
    }
    void TearDown() override
    {
        // The names refer to fields of this fixture object, which ends with the test, so they must
        // not stay bound after it.
        for (const char *name : {"Numero1", "Data1", "Data2"})
            files::expr::GlobalNames::unbind(name);
        MOVIMENTO.close();
        FilesTest::TearDown();
    }

    // A failed ASSERT leaves add() but not SetUp(), which goes on with the next record. Googletest
    // then skips the test body because a fatal failure was noted.
    static void add(int numero, int filial, int dia, const char *nome, const char *cancelada = "")
    {
        auto &r = MOVIMENTO.rec();
        r.clear();
        r.NUMERO = numero;
        r.CODIGOFILIAL = filial;
        r.DATAMOVIMENTO = dia;
        r.NOME = nome;
        r.CANCELADA = cancelada;
        ASSERT_TRUE(MOVIMENTO.add()) << files::error().toStdString();
    }

    // A view's records, forward or back.
    static std::vector<int> viewed(files::View &view, bool forward = true)
    {
        std::vector<int> out;
        // No record has the number -1, so a view that fails to open cannot match an expected list,
        // not even an empty one.
        if (!view.open())
            return {-1};
        // Straight after open(), previous() starts from the last record of the view: the period
        // read back gives 8, 3, 5, 1.
        while (forward ? view.next() : view.previous())
            out.push_back(int(MOVIMENTO.rec().NUMERO));
        return out;
    }
    // The file's own reads in a key's order from where set() put them, to the end.
    static std::vector<int> keyed(bool forward)
    {
        std::vector<int> out;
        while (forward ? MOVIMENTO.next() : MOVIMENTO.previous())
            out.push_back(int(MOVIMENTO.rec().NUMERO));
        return out;
    }
    // SET of `key` from these values in the buffer, then the reads one way.
    static std::function<std::vector<int>()> setAndRead(const files::Key &key, int filial, int dia,
                                                        const char *nome, bool forward)
    {
        // The buffer is filled when the read runs, not when the case is built, because the cases
        // before it leave their own records there. Values outside the key have no effect: the
        // NOCASE case passes room 0 and day 0.
        return [&key, filial, dia, nome, forward] {
            auto &mov = MOVIMENTO.rec();
            mov.clear();
            mov.CODIGOFILIAL = filial;
            mov.DATAMOVIMENTO = dia;
            mov.NOME = nome;
            MOVIMENTO.set(key);
            return keyed(forward);
        };
    }

    // The record peeked from these values with the first `leading` components kept.
    static std::function<std::vector<int>()> peekWithin(const files::Key &key, int leading,
                                                        int filial, int dia, bool forward)
    {
        // Going back in CHAVE_DATA from room 2, day 60, with one component kept, finds 6 (day 50).
        // From day 40 the neighbour would be 8 in room 1, so the answer is none.
        return [&key, leading, filial, dia, forward] {
            auto &mov = MOVIMENTO.rec();
            mov.clear();
            mov.CODIGOFILIAL = filial;
            mov.DATAMOVIMENTO = dia;
            const bool found =
                forward ? files::peekNextWithin(MOVIMENTO, key, leading, {&mov.NUMERO})
                        : files::peekPreviousWithin(MOVIMENTO, key, leading, {&mov.NUMERO});
            return found ? std::vector<int>{int(mov.NUMERO)} : std::vector<int>{};
        };
    }

    // With these values the period filter means room 1, days 100 to 300: records 1, 5, 3 and 8.
    int32_t numero1 = 1;
    int32_t data1 = 100;
    int32_t data2 = 300;
};

struct PathCase
{
    const char *path;
    // A function, so that its SQL runs in its own turn of the loop, under that turn's
    // StatementLog, and not while the table of cases is built.
    std::function<std::vector<int>()> read;
    std::vector<int> expected;
    bool searches; // false: the filter lets blank records through, so no partial index may serve
};

TEST_F(PartialIndexPlanTest, EveryReadPathOverAPartialIndexSearchesItAndKeepsItsRecords)
{
    auto &mov = MOVIMENTO.rec();
    const char *period = "MOV:CODIGOFILIAL = Numero1 AND MOV:DATAMOVIMENTO >= Data1 AND "
                         "MOV:DATAMOVIMENTO <= Data2";
    const auto runTimeView = [&](const char *filter, bool forward) {
        // Copies `filter` and `forward`, which are parameters of a call that has ended by the time
        // the read runs.
        return [=] {
            files::DataFileViewTable table(MOVIMENTO);
            files::View view(table);
            view.setOrder(QString::fromLatin1(runTimeOrder));
            view.setFilter(QString::fromLatin1(filter));
            return viewed(view, forward);
        };
    };
    // By room and day the records stand as 4, 7, then 1, 5, 3, 8, then 6, 2. SET at room 1, day
    // 150 and NEXT therefore starts at 5 (day 200) and runs on into room 2: 5, 3, 8, 6, 2.
    const PathCase cases[] = {
        {"view in the run-time index's order, from its start values, filtered",
         [&] {
             files::DataFileViewTable table(MOVIMENTO);
             files::View view(table);
             view.setOrder(QString::fromLatin1(runTimeOrder));
             view.setStart(
                 {files::expr::Value::number(numero1), files::expr::Value::number(data1)});
             // Drops 8, the one record marked as cancelled, so 1, 5, 3, 8 becomes 1, 5, 3.
             view.setFilter(QString::fromLatin1(period) +
                            QStringLiteral(" AND MOV:CANCELADA = ''"));
             return viewed(view);
         },
         {1, 5, 3},
         true},
        {"view in the run-time index's order, filtered, read back",
         runTimeView(period, false),
         {8, 3, 5, 1},
         true},
        {"view over a declared key's fields by text, filtered on a name",
         [&] {
             files::DataFileViewTable table(MOVIMENTO);
             files::View view(table);
             view.setOrder(QStringLiteral("+UPPER(MOV:NOME)"));
             // The order ignores case but this comparison does not: 'C' and 'D' sort before 'b',
             // so Caio and Davi fail and bia alone passes.
             view.setFilter(QStringLiteral("MOV:NOME >= 'b'"));
             return viewed(view);
         },
         {2},
         false},
        {"view in a descending OPT key's order, one stock room",
         [&] {
             files::DataFileViewTable table(MOVIMENTO);
             files::View view(table);
             // Keys count from 0 in the order declared, so 3 is CHAVE_RECENTE.
             view.setOrder(3);
             view.setFilter(QStringLiteral("MOV:CODIGOFILIAL = Numero1"));
             return viewed(view);
         },
         {3, 8, 5, 1},
         true},
        {"view whose filter lets the blank records through keeps them",
         runTimeView("MOV:DATAMOVIMENTO <= Data2", true),
         {4, 7, 1, 5, 3, 8, 6, 2},
         false},
        {"view whose bound values let the blank records through keeps them",
         [&] {
             // Same filter text as before, but room 0 and day 0 now match 4 and 7, which the index
             // does not hold. The values alone make the difference.
             numero1 = 0;
             data1 = 0;
             // Run at once, because the view has to read the bound values before they are put
             // back.
             const std::vector<int> rows = runTimeView(period, true)();
             numero1 = 1;
             data1 = 100;
             return rows;
         },
         {4, 7},
         false},
        {"SET and NEXT on an OPT key",
         setAndRead(mov.CHAVE_DATA, 1, 150, "", true),
         {5, 3, 8, 6, 2},
         true},
        {"SET and PREVIOUS on an OPT key",
         setAndRead(mov.CHAVE_DATA, 2, 60, "", false),
         {6, 8, 3, 5, 1},
         true},
        {"SET and NEXT on a descending OPT key",
         setAndRead(mov.CHAVE_RECENTE, 1, 250, "", true),
         {5, 1, 2, 6},
         true},
        {"SET and NEXT on a NOCASE OPT key",
         setAndRead(mov.CHAVE_NOME, 0, 0, "BIA", true),
         {2, 3, 8},
         true},
        {"SET and NEXT on the run-time index",
         setAndRead(mov.INDICERUNTIME, 2, 0, "", true),
         {6, 2},
         true},
        {"GET on a NOCASE OPT key",
         [&] {
             mov.clear();
             mov.NOME = u"CAIO";
             return MOVIMENTO.get(mov.CHAVE_NOME) ? std::vector<int>{int(mov.NUMERO)}
                                                  : std::vector<int>{};
         },
         {3},
         true},
        {"peek back within the stock room on an OPT key",
         peekWithin(mov.CHAVE_DATA, 1, 2, 60, false),
         {6},
         true},
        {"peek back within the stock room, none before its first day",
         peekWithin(mov.CHAVE_DATA, 1, 2, 40, false),
         {},
         true},
        {"peek on within the stock room, none past its last day",
         peekWithin(mov.CHAVE_DATA, 1, 1, 400, true),
         {},
         true},
        {"peek on within the day", peekWithin(mov.CHAVE_DATA, 2, 1, 300, true), {3}, true},
        {"peek back within the stock room on a descending OPT key",
         peekWithin(mov.CHAVE_RECENTE, 1, 2, 60, false),
         {2},
         true},
        {"peek on within the stock room on a descending OPT key, none past its first day",
         peekWithin(mov.CHAVE_RECENTE, 1, 2, 40, true),
         {},
         true},
        {"the equal records of an OPT key",
         [&] {
             mov.clear();
             mov.NOME = u"ana";
             // setEqual() keeps the reads to the name in the buffer: 1 and 6, both ana, without
             // going on to bia as set() would.
             MOVIMENTO.setEqual(mov.CHAVE_NOME);
             return keyed(true);
         },
         {1, 6},
         true},
    };
    // Needed for its connection: the log hears only what runs on the connection it was given.
    files::DataFileViewTable table(MOVIMENTO);
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.path);
        StatementLog log(table.connection());
        EXPECT_EQ(c.read(), c.expected);
        const QStringList plans = log.plans();
        // With nothing logged, the loop over the plans would pass without checking anything.
        ASSERT_FALSE(plans.isEmpty());
        if (qEnvironmentVariableIsSet("SHOW_PLANS"))
            for (const QString &plan : plans)
                qInfo("%s", qPrintable(plan));
        if (!c.searches)
            continue;
        for (const QString &plan : plans)
            EXPECT_TRUE(searchesAnIndex(plan)) << plan.toStdString();
    }
}

} // namespace
