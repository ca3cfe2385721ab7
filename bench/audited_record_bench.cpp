// Finding the earlier image of a change among 1,000,000 audit entries: the walk back
// by search key reads only the entries of its own record (counted), beside the raw
// SQLite range query that reads the same rows.
#include "BenchSupport.h"
#include "audit/AuditedRecordView.h"

#include "data/audit/AuditCompression.h"
#include "data/files/Audit.h"
#include "data/files/CLIENTES.h"
#include "platform/files/FileHooks.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

// Both pairs of sizes give 20 rounds, so the target's history is equally long in either: 1,000,000
// / 50,000 and 5,000 / 250.
const int entryCount = bench::sized(1000000, 5000);
const int recordCount = bench::sized(50000, 250);
constexpr int fieldEntries = 40; // between the target's insert and its change
// Has to stay below recordCount, or the fill never meets it and lastOfTarget remains 0.
const quint32 target = quint32(bench::sized(4242, 42));

QString benchFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_audited_record_bench");
}

QString keyOf(quint32 code)
{
    return QStringLiteral(" %1").arg(code, 6, 10, QLatin1Char('0'));
}

// Raised by the hook on each read and set to zero before each search, so after the loop it holds
// the count of the last search alone.
int reads = 0;
struct CountingHooks : files::FileHooks
{
    bool afterRead(files::DataFile &, const files::RecordBase &) override
    {
        ++reads;
        return true;
    }
};

// Entry n belongs to department n % recordCount: its first entry an "IN", later ones
// "AL"; the target department has field entries before its last change.
struct Trail
{
    Trail()
    {
        QDir(benchFolder()).removeRecursively();
        QDir().mkpath(benchFolder());
        data::Audit.setName(benchFolder() + QStringLiteral("/Audit"));
        data::Audit.setHooks<CountingHooks>(); // before the context makes its hooks
        context = std::make_unique<rt::Context>();
        scope = std::make_unique<rt::ContextScope>(*context);
        data::Audit.create();
        data::Audit.open();
        data::ClientesRecord cli;
        cli.NOMECLIENTE = QStringLiteral("DEPARTAMENTO");
        const QByteArray image = data::compressAuditImage(cli.image(), 4000).value();
        auto &aud = data::Audit.rec();
        int number = 0;
        // Ordinal 0 writes an entry with the whole compressed image; another ordinal writes a
        // single field's new value without an image. Numbers start at 1 and follow the order of
        // the calls.
        auto add = [&](quint32 code, const char *operation, int ordinal) {
            aud.clear();
            aud.INTERNALNUMBER = ++number;
            aud.COMPRESSIONFLAG = 1;
            aud.FILENAME = QStringLiteral("CLIENTES");
            aud.SEARCHKEY = keyOf(code);
            aud.OPERATION = QString::fromLatin1(operation);
            aud.FIELDORDINALPOS = ordinal;
            if (ordinal == 0) {
                aud.STOREDRECORD = image;
            } else {
                aud.FIELDNAME = QStringLiteral("TELEFONES");
                aud.NEWVALUE = QByteArray("5555");
            }
            data::Audit.add();
        };
        const int rounds = entryCount / recordCount;
        for (int round = 0; round < rounds; ++round) {
            // One transaction per round, in which each department gets one entry; the last round
            // also holds the target's field entries.
            files::Transaction tx({&data::Audit}, 5);
            for (quint32 code = 0; code < quint32(recordCount); ++code) {
                if (code == target && round == rounds - 1) {
                    for (int f = 0; f < fieldEntries; ++f)
                        add(code, "AL", 16);
                    // The number that the add below will assign. In the full trail 954,242 entries
                    // precede the target's last round and 40 field entries follow, so this is
                    // 954283.
                    lastOfTarget = number + 1;
                }
                add(code, round == 0 ? "IN" : "AL", 0);
            }
            tx.commit();
        }
    }
    // The hooks come off the file, which outlives this object, and the scope goes before the
    // context it refers to.
    ~Trail()
    {
        data::Audit.setHooks(nullptr);
        scope.reset();
        context.reset();
    }
    std::unique_ptr<rt::Context> context;
    std::unique_ptr<rt::ContextScope> scope;
    int lastOfTarget = 0;
};

Trail &trail()
{
    static Trail t;
    return t;
}

void BM_FindEarlierImage(benchmark::State &state)
{
    Trail &t = trail();
    rt::ContextScope scope(*t.context);
    audit::AuditedRecordView view(data::Audit);
    auto &aud = data::Audit.rec();
    for (auto _ : state) {
        // The target's last change is fetched again on each pass, so that every search starts from
        // the same entry.
        aud.INTERNALNUMBER = t.lastOfTarget;
        data::Audit.get(aud.BYINTNUMBER);
        // Reset after the fetch above, so that only the reads of the search itself are counted.
        reads = 0;
        // Runs the event loop until the search has finished, so the whole awaited task falls
        // within the timing.
        auto earlier = QCoro::waitFor(view.FindEarlierImage());
        benchmark::DoNotOptimize(earlier);
    }
    state.counters["entries_read"] = reads;
}
BENCHMARK(BM_FindEarlierImage)->Unit(benchmark::kMicrosecond);

void BM_RawRangeQuery(benchmark::State &state)
{
    Trail &t = trail();
    sqlite3 *db = nullptr;
    sqlite3_open_v2((benchFolder() + QStringLiteral("/trevolandime.db3")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    // The strict bound on the number leaves out the change itself, and the descending order gives
    // the nearest earlier entry first.
    sqlite3_prepare_v2(db,
                       "SELECT InternalNumber, FIELDORDINALPOS, StoredRecord FROM Audit "
                       "WHERE SearchKey = ?1 AND FileName = 'CLIENTES' AND InternalNumber < ?2 "
                       "ORDER BY SearchKey DESC, FileName DESC, InternalNumber DESC",
                       -1, &s, nullptr);
    const QByteArray key = keyOf(target).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        // The key outlives the loop, so SQLite can use its bytes without copying them.
        sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, t.lastOfTarget);
        rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rows;
            // Column 1 is the field ordinal, and 0 marks an entry with a whole image. The walk
            // passes the 40 field entries and stops at the image from the round before, 41 rows in
            // all.
            if (sqlite3_column_int(s, 1) == 0)
                break;
        }
        // Needed after the early break too: the statement is still in the middle of its result and
        // has to be rewound before the next binding.
        sqlite3_reset(s);
    }
    state.counters["rows_read"] = rows;
    sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_RawRangeQuery)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The awaited steps need an event loop; the record view is a widget.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while the application object is constructed, so the variable has to
    // be set before this line; a value already in the environment is kept.
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
