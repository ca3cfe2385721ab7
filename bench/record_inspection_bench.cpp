// The record inspection window over 1,000,000 audit entries: opening its list on one
// record, with the entries the engine delivered, and the field history of one field,
// beside the raw SQLite range query on the same index.
#include "BenchSupport.h"
#include "audit/AuditBrowseKind.h"
#include "audit/FieldHistory.h"

#include "data/audit/AuditCompression.h"
#include "data/files/Audit.h"
#include "data/files/CLIENTES.h"
#include "platform/files/Transaction.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/rt/Context.h"
#include "platform/win/browse/BrowseModel.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

using files::expr::Value;

// Three benchmarks look up one record's audit entries in a trail that InspectedTrail generates
// once, in a folder under the temporary directory. The list benchmark changes the trail's range
// text and opens a new BrowseModel, which gets the record key and file name through callbacks. The
// field history is built straight from a key, and the raw query reads the same database over its
// own read-only connection. The three step through the records in the same order, so they do
// comparable work.
const int inspectedEntries = bench::sized(1000000, 10000);
const int inspectedRecords = bench::sized(50000, 500); // 20 entries a record, in every file label
const char *const inspectedFiles[] = {"CLIENTES", "EMPRESAS", "FORNECE", "PRODUTO"};

QString inspectionBenchFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_record_inspection_bench");
}

// Gives a blank and six zero-padded digits, so 42 becomes " 000042". The trail is written and
// searched with this one function, which keeps stored and looked-up keys identical.
QString inspectedKey(int code)
{
    return QStringLiteral(" %1").arg(code, 6, 10, QLatin1Char('0'));
}

struct InspectedTrail
{
    InspectedTrail()
    {
        // The folder has a fixed name, so entries left by an earlier run must go before the file
        // is created.
        QDir(inspectionBenchFolder()).removeRecursively();
        QDir().mkpath(inspectionBenchFolder());
        data::Audit.setName(inspectionBenchFolder() + QStringLiteral("/Audit"));
        context = std::make_unique<rt::Context>();
        scope = std::make_unique<rt::ContextScope>(*context);
        names = std::make_unique<files::expr::BindScope>();
        data::Audit.create();
        data::Audit.open();
        auto &aud = data::Audit.rec();
        data::ClientesRecord cli;
        // One transaction per 10,000 entries: 1,000,000 make 100 batches, 10,000 make one.
        // Counting starts at 1, so no entry gets INTERNALNUMBER 0.
        for (int batch = 0; batch < inspectedEntries / 10000; ++batch) {
            files::Transaction tx({&data::Audit}, 5);
            for (int n = batch * 10000 + 1; n <= (batch + 1) * 10000; ++n) {
                const int code = n % inspectedRecords;
                aud.clear();
                aud.INTERNALNUMBER = n;
                aud.COMPRESSIONFLAG = 1;
                // The label changes after each full round over the records. A record's 20 entries
                // thus split into five per label: with 50,000 records, code 7 is in CLIENTES at n
                // = 7, 200007, 400007, 600007 and 800007.
                aud.FILENAME = QString::fromLatin1(inspectedFiles[(n / inspectedRecords) % 4]);
                // Date and time rise together with n: 2999 gives 80000 and 8397201, 3000 gives
                // 80001 and 1.
                aud.DATE = 80000 + n / 3000;
                aud.TIME = (n % 3000) * 2800 + 1;
                aud.USER = n % 50;
                aud.OPERATION = QStringLiteral("AL");
                aud.SEARCHKEY = inspectedKey(code);
                cli.CODIGOCLIENTE = quint32(code);
                // The name differs in each entry of a record, so the field history has changes to
                // find. Code 7 goes from "DEPARTAMENTO 0" to "DEPARTAMENTO 4" between its first
                // two CLIENTES entries.
                cli.NOMECLIENTE = QStringLiteral("DEPARTAMENTO %1").arg(n / inspectedRecords);
                aud.STOREDRECORD = data::compressAuditImage(cli.image(), 4000).value();
                data::Audit.add();
            }
            tx.commit();
        }
        auto &bound = files::expr::BoundNames::current();
        // The callbacks hold this and read the members when called, so a later change of range
        // takes effect without binding again. The object must stay at its address, which the
        // static in inspectedTrail() ensures.
        bound.bind(QStringLiteral("BRW2::Sort1:Save:AUD:SearchKey"),
                   files::expr::Binding::string([this] { return range; }));
        bound.bind(QStringLiteral("LOC:FileName"),
                   files::expr::Binding::string([this] { return fileName; }));
    }
    // Order matters: scope refers to *context, and destruction in reverse order releases it first.
    std::unique_ptr<rt::Context> context;
    std::unique_ptr<rt::ContextScope> scope;
    std::unique_ptr<files::expr::BindScope> names;
    QString range = inspectedKey(0);
    QString fileName = QStringLiteral("CLIENTES").leftJustified(20, u' ');
};

InspectedTrail &inspectedTrail()
{
    // Filled on the first call, which each benchmark makes before its timed loop.
    static InspectedTrail t;
    return t;
}

void BM_OpenOnOneRecord(benchmark::State &state)
{
    InspectedTrail &trail = inspectedTrail();
    const win::BrowseDeclaration entries = audit::recordInspectionList([&trail] {
        return std::vector<Value>{Value::string(trail.range), Value::string(trail.fileName)};
    });
    int code = 0;
    qint64 read = 0;
    int rows = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 50,000 or 500, so all records are visited before one repeats.
        // The codes run 7919, 15838 and so on; the seventh step wraps 55433 to 5433.
        code = (code + 7919) % inspectedRecords;
        // Has to precede the model, whose range callback reads this text.
        trail.range = inspectedKey(code);
        win::BrowseModel model(entries);
        model.setPageRows(15);
        model.setTab(0);
        read = model.recordsRead();
        rows = model.rowCount();
    }
    state.counters["entries_read"] = double(read);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenOnOneRecord)->Unit(benchmark::kMicrosecond);

void BM_FieldHistoryOfOneRecord(benchmark::State &state)
{
    inspectedTrail();
    // Looked up once, outside the timed loop.
    const int name = data::CLIENTES.fieldIndex(QStringLiteral("NOMECLIENTE"));
    int code = 0;
    size_t rows = 0;
    for (auto _ : state) {
        code = (code + 7919) % inspectedRecords;
        rows = audit::FieldHistory(QStringLiteral("CLIENTES"), inspectedKey(code), data::CLIENTES,
                                   name, QStringLiteral("@s50"))
                   .size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FieldHistoryOfOneRecord)->Unit(benchmark::kMicrosecond);

// The same read written by hand: the first page of one record's entries.
void BM_RawRangeOfOneRecord(benchmark::State &state)
{
    inspectedTrail();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(
        (inspectionBenchFolder() + QStringLiteral("/trevolandime.db3")).toUtf8().constData(), &db,
        SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    // Both key columns are fixed by equality, so the order comes down to InternalNumber. A record
    // has five CLIENTES entries, so the limit of 15 does not cut the result.
    if (sqlite3_prepare_v2(db,
                           "SELECT * FROM Audit WHERE SearchKey = ?1 AND FileName = ?2 "
                           "ORDER BY SearchKey, FileName, InternalNumber LIMIT 15",
                           -1, &s, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    const QByteArray file = QByteArrayLiteral("CLIENTES");
    int code = 0, rows = 0;
    for (auto _ : state) {
        code = (code + 7919) % inspectedRecords;
        const QByteArray key = inspectedKey(code).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; key is gone at the end of the
        // iteration.
        sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
            ++rows;
        }
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(s);
    }
    state.counters["rows"] = rows;
    // The statement goes first, because sqlite3_close refuses with SQLITE_BUSY while one is still
    // open.
    sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_RawRangeOfOneRecord)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
