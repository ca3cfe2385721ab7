// The audit browse over 1,000,000 entries: opening on each tab, paging to the end and
// back, locating a search key and refilling the restore-history list, each with the
// entries the engine delivered, beside the raw SQLite keyset statements on the same
// indexes.
#include "BenchSupport.h"
#include "audit/AuditBrowseKind.h"

#include "data/files/Audit.h"
#include "data/files/AuditRec.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"
#include "platform/win/browse/BrowseModel.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

using files::expr::Value;

// Both sizes are whole multiples of 10,000 because the fill divides by 10,000 to get its batches:
// a remainder would never be written, and a smaller count would leave the trail empty.
const int entryCount = bench::sized(1000000, 10000);
constexpr int pageRows = 15;
const char *const fileNames[] = {"CLIENTES", "EMPRESAS", "FORNECE", "PRODUTO"};
const char *const operations[] = {"AL", "IN", "LE"};

QString browseBenchFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_audit_browse_bench");
}

// A leading space and six zero-padded digits, so 42 becomes " 000042". The padding makes text
// order agree with numeric order, and the fill and the lookups share this one format.
QString searchKeyOf(int code)
{
    return QStringLiteral(" %1").arg(code, 6, 10, QLatin1Char('0'));
}

// The trail stays open as long as this object lives. Scope is declared after context, so it is
// destroyed first and never outlives the context it refers to.
struct BrowseTrail
{
    BrowseTrail()
    {
        QDir(browseBenchFolder()).removeRecursively();
        QDir().mkpath(browseBenchFolder());
        data::Audit.setName(browseBenchFolder() + QStringLiteral("/Audit"));
        data::AuditRec.setName(browseBenchFolder() + QStringLiteral("/AuditRec"));
        context = std::make_unique<rt::Context>();
        scope = std::make_unique<rt::ContextScope>(*context);
        data::Audit.create();
        data::Audit.open();
        data::AuditRec.create();
        data::AuditRec.open();
        auto &aud = data::Audit.rec();
        auto &rec = data::AuditRec.rec();
        for (int batch = 0; batch < entryCount / 10000; ++batch) {
            // Each batch of 10,000 entries, with its restore rows, is one transaction, which
            // spares a commit per entry.
            files::Transaction tx({&data::Audit, &data::AuditRec}, 5);
            for (int n = batch * 10000 + 1; n <= (batch + 1) * 10000; ++n) {
                aud.clear();
                aud.INTERNALNUMBER = n;
                aud.COMPRESSIONFLAG = 1;
                aud.FILENAME = QString::fromLatin1(fileNames[n % 4]);
                // 3,000 entries share a day and the time rises within it: entry 2999 gets day
                // 80000 and time 8397201, entry 3000 gets day 80001 and time 1. Ordering by date
                // and time therefore agrees with ordering by number.
                aud.DATE = 80000 + n / 3000;
                aud.TIME = (n % 3000) * 2800 + 1;
                aud.USER = n % 50;
                aud.STATION = QStringLiteral("ESTACAO%1").arg(n % 8);
                aud.PROCEDURENAME = QStringLiteral("CadastraClientes");
                aud.OPERATION = QString::fromLatin1(operations[n % 3]);
                // At 1,000,000 entries each of the 50,000 keys occurs 20 times, more than one page
                // of 15. At 10,000 entries the keys stop at 10000.
                aud.SEARCHKEY = searchKeyOf(n % 50000);
                aud.STOREDRECORD = QByteArray(300, 'x');
                data::Audit.add();
                if (n % 100 == 0) { // one restore in a hundred entries, two rows
                    for (int r = 0; r < 2; ++r) {
                        rec.clear();
                        // Gives unique numbers across entries: entry 100 gets 2 and 3, entry 200
                        // gets 4 and 5.
                        rec.ID = n / 100 * 2 + r;
                        rec.INTERNALNUMBER = n;
                        rec.USER = 7;
                        data::AuditRec.add();
                    }
                }
            }
            tx.commit();
        }
    }
    std::unique_ptr<rt::Context> context;
    std::unique_ptr<rt::ContextScope> scope;
};

// Built on the first call and then shared, so the benchmarks call it before their timed loop to
// keep the fill out of the figures.
BrowseTrail &browseTrail()
{
    static BrowseTrail t;
    return t;
}

const win::BrowseDeclaration &entries()
{
    static const win::BrowseDeclaration d = audit::auditEntryList(audit::AuditBrowseKind::audit());
    return d;
}

// The model is made anew inside the loop, so construction and the switch to the tab are both
// timed, and the counter shows what a single opening read.
void BM_OpenOnTab(benchmark::State &state)
{
    browseTrail();
    qint64 read = 0;
    for (auto _ : state) {
        win::BrowseModel model(entries());
        model.setPageRows(pageRows);
        model.setTab(int(state.range(0)));
        read = model.recordsRead();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["entries_read"] = double(read);
}
BENCHMARK(BM_OpenOnTab)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// One model serves the whole run, so the entries read are taken as a difference around each round
// trip. The counter keeps the last trip, which begins where the previous pageDown left the list.
void BM_PageToEndAndBack(benchmark::State &state)
{
    browseTrail();
    win::BrowseModel model(entries());
    model.setPageRows(pageRows);
    model.setTab(int(state.range(0)));
    qint64 read = 0;
    for (auto _ : state) {
        const qint64 before = model.recordsRead();
        model.bottom();
        model.pageUp();
        model.top();
        model.pageDown();
        read = model.recordsRead() - before;
    }
    state.counters["entries_read"] = double(read);
}
BENCHMARK(BM_PageToEndAndBack)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_LocateSearchKey(benchmark::State &state)
{
    browseTrail();
    win::BrowseModel model(entries());
    model.setPageRows(pageRows);
    model.setTab(5);
    int code = 0;
    qint64 read = 0;
    for (auto _ : state) {
        const qint64 before = model.recordsRead();
        // 7919 shares no factor with 50,000, so all the codes come up before one repeats: 7919,
        // 15838, and after 47514 it wraps to 5433. Consecutive lookups thus land far apart.
        code = (code + 7919) % 50000;
        model.locate(Value::string(searchKeyOf(code)));
        read = model.recordsRead() - before;
    }
    state.counters["entries_read"] = double(read);
}
BENCHMARK(BM_LocateSearchKey)->Unit(benchmark::kMicrosecond);

void BM_ThumbTable(benchmark::State &state)
{
    browseTrail();
    win::BrowseModel model(entries());
    model.setPageRows(pageRows);
    model.setTab(5);
    // The lowest and highest keys of the full trail, made from the key format and not looked up.
    // Only building the thumb from them is timed.
    const std::vector<Value> ends = {Value::string(searchKeyOf(0)),
                                     Value::string(searchKeyOf(49999))};
    for (auto _ : state) {
        win::BrowseThumb thumb;
        thumb.setKind(win::ThumbKind::Text);
        thumb.build(ends[0], ends[1], false, 20, 9, false);
        benchmark::DoNotOptimize(thumb.steps().size());
    }
}
BENCHMARK(BM_ThumbTable)->Unit(benchmark::kMicrosecond);

// Kept outside the function because the history declaration's lambda captures nothing and reads
// the current value whenever it is called.
int historyEntry = 0;

void BM_RefillHistory(benchmark::State &state)
{
    browseTrail();
    static const win::BrowseDeclaration history =
        audit::restoreHistoryList([] { return Value::number(rt::Decimal(qint64(historyEntry))); });
    win::BrowseModel model(history);
    model.setPageRows(3);
    historyEntry = 100;
    model.setTab(0);
    int rows = 0;
    for (auto _ : state) {
        // Stays on multiples of 100, the entries that have restore rows: 100, 3800, 7500 and so
        // on. This relies on entryCount being a multiple of 100. The cycle also passes through 0,
        // which no entry carries.
        historyEntry = (historyEntry + 100 * 37) % entryCount;
        model.top();
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RefillHistory)->Unit(benchmark::kMicrosecond);

// The same reads written by hand: the first and last page of an index, a page from a
// search key, and the history rows of one entry.
void rawStatement(benchmark::State &state, const char *sql, bool bindKey)
{
    // Must come first: the read-only connection below cannot create the database, so the trail has
    // to be on disk already.
    browseTrail();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(
        (browseBenchFolder() + QStringLiteral("/trevolandime.db3")).toUtf8().constData(), &db,
        SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    // After SkipWithError the loop below runs no iterations, so a statement that failed to prepare
    // is never stepped.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    int code = 0, rows = 0;
    for (auto _ : state) {
        if (bindKey) {
            code = (code + 7919) % 50000;
            const QByteArray key = searchKeyOf(code).toUtf8();
            // The key's bytes are gone at the end of this block, before the statement is stepped,
            // so SQLite has to take its own copy.
            sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        }
        rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
            ++rows;
        }
        // Rewinds the statement so that the next iteration runs the query again from its first
        // row.
        sqlite3_reset(s);
    }
    state.counters["rows"] = rows;
    sqlite3_finalize(s);
    sqlite3_close(db);
}

void BM_RawFirstPageByFileName(benchmark::State &state)
{
    rawStatement(
        state, "SELECT * FROM Audit ORDER BY FileName, Date, Time, InternalNumber LIMIT 15", false);
}
BENCHMARK(BM_RawFirstPageByFileName)->Unit(benchmark::kMicrosecond);

void BM_RawLastPageByNumber(benchmark::State &state)
{
    // Reads from the end of the number order, so the last page arrives with its highest number
    // first.
    rawStatement(state, "SELECT * FROM Audit ORDER BY InternalNumber DESC LIMIT 15", false);
}
BENCHMARK(BM_RawLastPageByNumber)->Unit(benchmark::kMicrosecond);

void BM_RawLocateSearchKey(benchmark::State &state)
{
    // Starts at the first entry with the key or a later one. In the full trail the 15 rows all
    // hold the key itself, since 20 entries do; in the small one a code above 10000 finds nothing.
    rawStatement(state,
                 "SELECT * FROM Audit WHERE SearchKey >= ?1 "
                 "ORDER BY SearchKey, FileName, InternalNumber LIMIT 15",
                 true);
}
BENCHMARK(BM_RawLocateSearchKey)->Unit(benchmark::kMicrosecond);

void BM_RawHistoryRows(benchmark::State &state)
{
    // Entry 3700 is a multiple of 100 and exists in both sizes of the trail. It has two rows, 74
    // and 75, so the limit of 3 is not reached.
    rawStatement(state, "SELECT * FROM AuditRec WHERE InternalNumber = 3700 LIMIT 3", false);
}
BENCHMARK(BM_RawHistoryRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
