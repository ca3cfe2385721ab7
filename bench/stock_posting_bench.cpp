// GravaCompraItem postings dated on the day of the products' latest position against the
// same writes done with raw sqlite3 prepared statements (PurchaseItemPosting.h), one
// BEGIN IMMEDIATE ... COMMIT per posting: item insert, document update, the day's
// position by the day rule, product update with its compressed audit row, posting date
// upsert. A local data folder of 100,000 products; the rollback journal (arg 0) or WAL
// (arg 1), synchronous=FULL on both sides.
#include "BenchSupport.h"
#include "PurchaseItemPosting.h"

#include "platform/files/Connection.h"
#include "platform/files/ContextFiles.h"
#include "platform/files/Transaction.h"
#include "stock/RebuildLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace data;

const int productCount = bench::sized(100000, 200);
constexpr int32_t postingDay = 80007;

// Kept between runs: named by its size, so that a smoke run's folder is never measured.
QString folderOf(bool wal)
{
    return bench::sizedDataFolder(wal ? QStringLiteral("trev_posting_bench_wal")
                                      : QStringLiteral("trev_posting_bench"),
                                  productCount);
}

QString productCode(int i)
{
    return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
}

// A data folder with the products and one purchase, made once per journal mode.
void prepareFolder(bool wal)
{
    static bool done[2] = {false, false};
    if (done[wal])
        return;
    done[wal] = true;
    const QString folder = folderOf(wal);
    const QString ready = folder + QStringLiteral("/ready");
    if (QFile::exists(ready) && !qEnvironmentVariableIsSet("TREV_BENCH_FRESH"))
        return; // made by an earlier run: its postings only add items and positions
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (wal) { // the journal mode is kept in the database itself
        sqlite3 *db = nullptr;
        sqlite3_open(qPrintable(folder + QStringLiteral("/trevolandime.db3")), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    for (auto *file : bench::purchasePostingFiles())
        file->setName(folder + u'/' + file->label());
    installFileTriggers(); // each product gets its "IN" entry, as the product form gives it
    rt::Context setup;
    rt::ContextScope in(setup);
    for (auto *file : bench::purchasePostingFiles()) {
        file->create();
        file->open();
    }
    {
        files::Transaction tx({&PRODUTO, &COMPRAS}, 5);
        auto &pro = PRODUTO.rec();
        for (int i = 0; i < productCount; ++i) {
            pro.clear();
            pro.CODIGOFILIAL = 1;
            pro.CODIGOPRODUTO = productCode(i);
            pro.NOMEPRODUTO = QStringLiteral("PRODUTO %1").arg(i);
            pro.QUANTEMBALAGEM = 12;
            pro.ESTOQUEATUAL = 100;
            pro.PRECOCUSTO = 5;
            pro.PRECOCUSTOMEDIO = 5;
            PRODUTO.add();
        }
        auto &com = COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = 1;
        com.FORNECE = 100;
        com.NUMERONOTAF = 1;
        com.SERIE = "A";
        com.DATAMOVIMENTO = postingDay;
        COMPRAS.add();
        tx.commit();
    }
    for (auto *file : bench::purchasePostingFiles())
        file->close();
    removeFileTriggers();
    QFile marker(ready);
    marker.open(QIODevice::WriteOnly);
}

// With TREV_BENCH_PLANS set: every statement that ran on the connection, with its runs,
// the rows it stepped through in full scans, and EXPLAIN QUERY PLAN; both sides alike,
// so that each read is seen to seek on its key's index.
void printPlans(sqlite3 *db, const char *side)
{
    if (!qEnvironmentVariableIsSet("TREV_BENCH_PLANS"))
        return;
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) {
        const int runs = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0);
        if (runs == 0 || qstrnicmp(sqlite3_sql(s), "INSERT", 6) == 0) // inserts seek nothing
            continue;
        bench::printQueryPlan(
            db, s,
            QByteArray("[") + side + "] runs " + QByteArray::number(runs) + ", full-scan steps " +
                QByteArray::number(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0)) +
                ": ");
    }
}

void BM_GravaCompraItem(benchmark::State &state)
{
    const bool wal = state.range(0) != 0;
    prepareFolder(wal);
    bench::PurchaseItemEngine engine(folderOf(wal));
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::PurchaseItemEngine::prepareItem(productCode(next++ % (productCount - 2)), 1);
        state.ResumeTiming();
        if (!bench::PurchaseItemEngine::post())
            state.SkipWithError("posting failed");
    }
    state.counters["postings/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The rebuild lock's look alone, as a posting makes it inside its transaction: the lock
// file opened (its catalogue looked up), the room's row read, the file closed. Set beside
// BM_GravaCompraItem to see its share of a posting.
void BM_RebuildLockCheck(benchmark::State &state)
{
    const bool wal = state.range(0) != 0;
    prepareFolder(wal);
    bench::PurchaseItemEngine engine(folderOf(wal));
    files::Transaction tx({&PRODUTO}, 5);
    if (!tx.active())
        state.SkipWithError("no transaction");
    for (auto _ : state)
        if (stock::RebuildLock::busy(1, QString()))
            state.SkipWithError("the room is being rebuilt");
}

void BM_RawStatements(benchmark::State &state)
{
    const bool wal = state.range(0) != 0;
    prepareFolder(wal);
    ProdutoRecord image; // a product's image, as the audit trail keeps it
    image.CODIGOFILIAL = 1;
    image.NOMEPRODUTO = "PRODUTO";
    const QByteArray bytes = image.image();
    // The same item posted by both sides to two products alike and left alike so far:
    // the same stock, average and positions, or the figures compare different work.
    const QByteArray engineCode = productCode(productCount - 1).toUtf8();
    const QByteArray rawCode = productCode(productCount - 2).toUtf8();
    {
        bench::PurchaseItemEngine engine(folderOf(wal));
        bench::PurchaseItemEngine::prepareItem(QString::fromLatin1(engineCode), 1);
        if (!bench::PurchaseItemEngine::post())
            state.SkipWithError("engine posting failed");
        if (auto *connection = files::ContextFiles::current().heldConnection(
                folderOf(wal) + QStringLiteral("/trevolandime.db3")))
            printPlans(connection->db(), "engine");
    }
    bench::PurchaseItemTwin raw(folderOf(wal));
    if (const QByteArray differs =
            bench::twinDisagreement(raw, engineCode, rawCode, postingDay, 1, bytes);
        !differs.isEmpty())
        state.SkipWithError(differs.constData());
    printPlans(raw.db(), "raw");
    int next = 0; // from products the other side has not posted to
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray code =
            productCode(productCount / 2 + next++ % (productCount / 2 - 2)).toUtf8();
        state.ResumeTiming();
        if (!raw.post(code, postingDay, 1, bytes))
            state.SkipWithError("raw posting failed");
    }
    state.counters["postings/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_GravaCompraItem)->Apply(bench::postingRuns);
BENCHMARK(BM_RebuildLockCheck)->Apply(bench::postingRuns);
BENCHMARK(BM_RawStatements)->Apply(bench::postingRuns);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
