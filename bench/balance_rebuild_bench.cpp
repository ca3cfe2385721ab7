// The rebuild of one stock room's positions and stocks for a year, from purchase and exit
// items over 10,000 products (whole quantities, ten items a document, half purchases and
// half exits), on the process runner without a screen, beside raw sqlite3 prepared
// statements doing the same steps row by row (positions deleted, items gathered into a
// work database, day positions written from running balances, each rebuilt day put into
// its product with its compressed audit entry), and one window-function statement that
// computes the day balances (for information). Arg: the number of items (100,000 or
// 1,000,000); run one size a process for its peak memory ("peak_MB").
#include "StockYear.h"
#include "stock/BalanceRebuild.h"

#include "data/files/ACERTBAL.h"
#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/COMPRAS.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/triggers/FileTriggers.h"
#include "platform/files/Connection.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/rt/Context.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace data;

constexpr int32_t firstDay = bench::stockYearFirstDay;
constexpr int32_t lastDay = bench::stockYearLastDay;

QString rebuildFolder(int64_t items)
{
    return QDir::tempPath() + QStringLiteral("/trev_rebuild_bench_%1").arg(items);
}

std::vector<files::DataFile *> rebuildBenchFiles()
{
    return {&PRODUTO, &POSESTOK, &LASTLANC, &COMPRAS, &MOVENTRA,
            &VENDAS,  &MOVVENDA, &ACERTBAL, &Audit};
}

void nameFiles(int64_t items)
{
    for (auto *file : rebuildBenchFiles())
        file->setName(rebuildFolder(items) + u'/' + file->label());
    // Named as in a data folder, never created: an audit trail not yet cleaned up.
    AuditBck.setName(rebuildFolder(items) + QStringLiteral("/AuditBck"));
}

bool runRebuild(int64_t items)
{
    nameFiles(items);
    installFileTriggers();
    rt::Context context;
    rt::ContextScope in(context);
    QTemporaryDir work;
    bool done = false;
    {
        stock::BalanceRebuild rebuild(1, firstDay, lastDay, work.path());
        done = QCoro::waitFor(rebuild.run());
    }
    removeFileTriggers();
    return done;
}

// The products and the year's documents, written once per size with plain statements.
void prepareRebuildFolder(int64_t items)
{
    const QString folder = rebuildFolder(items);
    const QString ready = folder + QStringLiteral("/ready");
    if (QFile::exists(ready) && !qEnvironmentVariableIsSet("TREV_BENCH_FRESH"))
        return;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    nameFiles(items);
    {
        rt::Context setup;
        rt::ContextScope in(setup);
        for (auto *file : rebuildBenchFiles()) {
            file->create();
            file->close();
        }
    }
    sqlite3 *db = nullptr;
    sqlite3_open(qPrintable(folder + QStringLiteral("/trevolandime.db3")), &db);
    files::registerNoCaseCollation(db);
    bench::exec(db, "PRAGMA synchronous=OFF; BEGIN");
    sqlite3_stmt *product =
        bench::prepared(db, "INSERT INTO PRODUTO(CODIGOFILIAL, CODIGOPRODUTO, NOMEPRODUTO, "
                            "QUANTEMBALAGEM, ESTOQUEATUAL, PRECOCUSTO, PRECOCUSTOMEDIO) "
                            "VALUES(1, ?1, ?2, 1, 0, 500, 500)");
    for (int i = 0; i < bench::stockYearProducts; ++i) {
        const QByteArray code = bench::stockYearProductCode(i);
        const QByteArray name = "PRODUTO " + QByteArray::number(i);
        sqlite3_bind_text(product, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(product, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        bench::stepOnce(product);
    }
    sqlite3_finalize(product);
    bench::writeStockYear(db, items, true);
    bench::exec(db, "COMMIT");
    sqlite3_close(db);
    runRebuild(items); // the positions a rebuild deletes and writes again
    QFile marker(ready);
    marker.open(QIODevice::WriteOnly);
}

// Each run adds its audit entries: they go again after it, so that every run, ours or
// the raw one, starts from the same folder.
struct AuditTrim
{
    // Through the engine's own connection: the first in the process configures SQLite.
    explicit AuditTrim(int64_t items)
        : database(rebuildFolder(items) + QStringLiteral("/trevolandime.db3"))
    {
        const auto connection = files::Connection::open(database, false);
        sqlite3_stmt *s = connection->prepare("SELECT coalesce(max(_position), 0) FROM Audit");
        sqlite3_step(s);
        last = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
    }
    void operator()(benchmark::State &state) const
    {
        state.PauseTiming();
        const auto connection = files::Connection::open(database, false);
        connection->exec(
            qPrintable(QStringLiteral("DELETE FROM Audit WHERE _position > %1").arg(last)));
        state.ResumeTiming();
    }
    QString database;
    sqlite3_int64 last = 0;
};

void BM_BalanceRebuild(benchmark::State &state)
{
    const int64_t items = state.range(0);
    prepareRebuildFolder(items);
    const AuditTrim trim(items);
    for (auto _ : state) {
        if (!runRebuild(items))
            state.SkipWithError("rebuild failed");
        trim(state);
    }
    state.counters["items/s"] =
        benchmark::Counter(double(items) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench::peakMegabytes();
}

// The same steps with prepared statements, a commit every thousand writes.
struct RawRebuild
{
    explicit RawRebuild(const QString &folder, const QString &workFolder)
    {
        sqlite3_open(qPrintable(folder + QStringLiteral("/trevolandime.db3")), &db);
        files::registerNoCaseCollation(db);
        bench::exec(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;");
        sqlite3_open(qPrintable(workFolder + QStringLiteral("/work.db3")), &work);
        files::registerNoCaseCollation(work);
        bench::exec(work, "PRAGMA synchronous=OFF; CREATE TABLE W(_position INTEGER PRIMARY KEY, "
                          "FIL INTEGER, DAY INTEGER, CODE TEXT, OP INTEGER, QTY INTEGER);"
                          "CREATE INDEX W1 ON W(FIL, CODE COLLATE TREV_NOCASE, DAY)");
    }
    ~RawRebuild()
    {
        sqlite3_close(db);
        sqlite3_close(work);
    }

    void writeDone(sqlite3 *on)
    {
        if (++pending < 1000)
            return;
        bench::exec(on, "COMMIT; BEGIN IMMEDIATE");
        pending = 0;
    }

    void deletePositions()
    {
        sqlite3_stmt *select = bench::prepared(
            db, "SELECT _position FROM POSESTOK WHERE CODIGOFILIAL = 1 AND ULTIMAATUALIZACAO "
                "BETWEEN ?1 AND ?2 AND (CODIGOFILIAL <> 0 OR CODIGOPRODUTO <> '' OR "
                "ULTIMAATUALIZACAO <> 0) ORDER BY CODIGOFILIAL, CODIGOPRODUTO COLLATE TREV_NOCASE, "
                "ULTIMAATUALIZACAO");
        sqlite3_stmt *remove = bench::prepared(db, "DELETE FROM POSESTOK WHERE _position = ?1");
        sqlite3_bind_int(select, 1, firstDay);
        sqlite3_bind_int(select, 2, lastDay);
        bench::exec(db, "BEGIN IMMEDIATE");
        while (sqlite3_step(select) == SQLITE_ROW) {
            sqlite3_bind_int64(remove, 1, sqlite3_column_int64(select, 0));
            bench::stepOnce(remove);
            writeDone(db);
        }
        bench::exec(db, "COMMIT");
        sqlite3_finalize(select);
        sqlite3_finalize(remove);
    }

    void gather(const char *documents, const char *itemsOf, int operation)
    {
        sqlite3_stmt *docs = bench::prepared(db, documents);
        sqlite3_stmt *lines = bench::prepared(db, itemsOf);
        sqlite3_stmt *add = bench::prepared(
            work, "INSERT INTO W(FIL, DAY, CODE, OP, QTY) VALUES(1, ?1, ?2, ?3, ?4)");
        sqlite3_bind_int(docs, 1, firstDay);
        sqlite3_bind_int(docs, 2, lastDay);
        bench::exec(work, "BEGIN IMMEDIATE");
        while (sqlite3_step(docs) == SQLITE_ROW) {
            const int day = sqlite3_column_int(docs, 3);
            sqlite3_bind_int64(lines, 1, sqlite3_column_int64(docs, 0));
            sqlite3_bind_int64(lines, 2, sqlite3_column_int64(docs, 1));
            sqlite3_bind_text(lines, 3,
                              reinterpret_cast<const char *>(sqlite3_column_text(docs, 2)), -1,
                              SQLITE_TRANSIENT);
            while (sqlite3_step(lines) == SQLITE_ROW) {
                if (sqlite3_column_bytes(lines, 2) != 0)
                    continue; // cancelled
                sqlite3_bind_int(add, 1, day);
                sqlite3_bind_text(add, 2,
                                  reinterpret_cast<const char *>(sqlite3_column_text(lines, 0)), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_int(add, 3, operation);
                sqlite3_bind_int64(add, 4, sqlite3_column_int64(lines, 1));
                bench::stepOnce(add);
                writeDone(work);
            }
            sqlite3_reset(lines);
        }
        bench::exec(work, "COMMIT");
        for (auto *s : {docs, lines, add})
            sqlite3_finalize(s);
    }

    void consolidate()
    {
        sqlite3_stmt *rows = bench::prepared(
            work, "SELECT CODE, DAY, OP, QTY FROM W ORDER BY FIL, CODE COLLATE TREV_NOCASE, DAY");
        sqlite3_stmt *before = bench::prepared(
            db, "SELECT SALDO, PRECOCUSTO, PRECOCUSTOMEDIO FROM POSESTOK WHERE CODIGOFILIAL = 1 "
                "AND CODIGOPRODUTO = ?1 COLLATE TREV_NOCASE AND ULTIMAATUALIZACAO < ?2 "
                "AND (CODIGOFILIAL <> 0 OR CODIGOPRODUTO <> '' OR ULTIMAATUALIZACAO <> 0) ORDER BY "
                "CODIGOFILIAL DESC, CODIGOPRODUTO COLLATE TREV_NOCASE DESC, ULTIMAATUALIZACAO "
                "DESC LIMIT 1");
        sqlite3_stmt *size = bench::prepared(
            db, "SELECT QUANTEMBALAGEM FROM PRODUTO WHERE CODIGOFILIAL = 1 AND "
                "CODIGOPRODUTO = ?1 AND (CODIGOFILIAL <> 0 OR CODIGOPRODUTO <> '')");
        sqlite3_stmt *add = bench::prepared(
            db, "INSERT INTO POSESTOK(CODIGOFILIAL, CODIGOPRODUTO, ULTIMAATUALIZACAO, SALDO, "
                "PRECOCUSTO, PRECOCUSTOMEDIO) VALUES(1, ?1, ?2, ?3, ?4, ?5)");
        sqlite3_stmt *put = bench::prepared(
            db, "UPDATE POSESTOK SET SALDO = ?2, _changes = _changes + 1 WHERE _position = ?1");
        QByteArray code;
        sqlite3_int64 balance = 0, cost = 0, average = 0, written = 0;
        int writtenDay = 0;
        bench::exec(db, "BEGIN IMMEDIATE");
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const QByteArray rowCode(reinterpret_cast<const char *>(sqlite3_column_text(rows, 0)));
            if (rowCode != code) {
                code = rowCode;
                sqlite3_bind_text(before, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                sqlite3_bind_int(before, 2, firstDay);
                balance = cost = average = 0;
                if (sqlite3_step(before) == SQLITE_ROW) {
                    balance = sqlite3_column_int64(before, 0);
                    cost = sqlite3_column_int64(before, 1);
                    average = sqlite3_column_int64(before, 2);
                }
                sqlite3_reset(before);
                sqlite3_bind_text(size, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                bench::stepOnce(size);
                writtenDay = 0;
            }
            const int day = sqlite3_column_int(rows, 1);
            const sqlite3_int64 quantity = sqlite3_column_int64(rows, 3);
            balance += sqlite3_column_int(rows, 2) == 1 ? quantity : -quantity;
            if (day == writtenDay) {
                sqlite3_bind_int64(put, 1, written);
                sqlite3_bind_int64(put, 2, balance);
                bench::stepOnce(put);
            } else {
                sqlite3_bind_text(add, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                sqlite3_bind_int(add, 2, day);
                sqlite3_bind_int64(add, 3, balance);
                sqlite3_bind_int64(add, 4, cost);
                sqlite3_bind_int64(add, 5, average);
                bench::stepOnce(add);
                written = sqlite3_last_insert_rowid(db);
                writtenDay = day;
            }
            writeDone(db);
        }
        bench::exec(db, "COMMIT");
        for (auto *s : {rows, before, size, add, put})
            sqlite3_finalize(s);
    }

    void updateProducts(const QByteArray &image)
    {
        sqlite3_stmt *positions = bench::prepared(
            db, "SELECT CODIGOPRODUTO, SALDO FROM POSESTOK WHERE CODIGOFILIAL = 1 AND "
                "ULTIMAATUALIZACAO BETWEEN ?1 AND ?2 AND (CODIGOFILIAL <> 0 OR "
                "CODIGOPRODUTO <> '' OR ULTIMAATUALIZACAO <> 0) ORDER BY CODIGOFILIAL, "
                "CODIGOPRODUTO COLLATE TREV_NOCASE, ULTIMAATUALIZACAO");
        sqlite3_stmt *later = bench::prepared(
            db, "SELECT 1 FROM POSESTOK WHERE CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 "
                "COLLATE TREV_NOCASE AND ULTIMAATUALIZACAO > ?2 AND (CODIGOFILIAL <> 0 OR "
                "CODIGOPRODUTO <> '' OR ULTIMAATUALIZACAO <> 0) LIMIT 1");
        sqlite3_stmt *product =
            bench::prepared(db, "SELECT _position, _changes FROM PRODUTO WHERE "
                                "CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 AND (CODIGOFILIAL <> 0 OR "
                                "CODIGOPRODUTO <> '')");
        sqlite3_stmt *put =
            bench::prepared(db, "UPDATE PRODUTO SET ESTOQUEATUAL = ?2, _changes = "
                                "_changes + 1 WHERE _position = ?1 AND _changes = ?3");
        sqlite3_stmt *lastAudit = bench::prepared(
            db, "SELECT InternalNumber FROM Audit ORDER BY InternalNumber DESC LIMIT 1");
        // The product's latest entry: none, and the row as read goes in first ("LE").
        sqlite3_stmt *latestAudit = bench::prepared(
            db, "SELECT Operation FROM Audit WHERE SearchKey = ?1 AND FileName = 'PRODUTO' "
                "ORDER BY InternalNumber DESC LIMIT 1");
        sqlite3_stmt *addAudit = bench::prepared(
            db, "INSERT INTO Audit(InternalNumber, COMPRESSIONFLAG, FileName, Date, Time, User, "
                "STATION, Operation, SearchKey, StoredRecord) VALUES(?1, 1, 'PRODUTO', 80007, 0, "
                "1, 'ESTACAO', ?4, ?2, ?3)");
        sqlite3_bind_int(positions, 1, firstDay);
        sqlite3_bind_int(positions, 2, lastDay);
        QByteArray code, searchKey;
        bool skipped = false;
        bench::exec(db, "BEGIN IMMEDIATE");
        while (sqlite3_step(positions) == SQLITE_ROW) {
            const QByteArray rowCode(
                reinterpret_cast<const char *>(sqlite3_column_text(positions, 0)));
            if (rowCode != code) {
                code = rowCode;
                searchKey = " 001 " + code; // the trail's key: room, then the code
                sqlite3_bind_text(later, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                sqlite3_bind_int(later, 2, lastDay);
                skipped = sqlite3_step(later) == SQLITE_ROW;
                sqlite3_reset(later);
            }
            if (skipped)
                continue;
            sqlite3_bind_text(product, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            if (sqlite3_step(product) != SQLITE_ROW) {
                sqlite3_reset(product);
                continue;
            }
            sqlite3_bind_int64(put, 1, sqlite3_column_int64(product, 0));
            sqlite3_bind_int64(put, 2, sqlite3_column_int64(positions, 1));
            sqlite3_bind_int64(put, 3, sqlite3_column_int64(product, 1));
            sqlite3_reset(product);
            bench::stepOnce(put);
            sqlite3_bind_text(latestAudit, 1, searchKey.constData(), int(searchKey.size()),
                              SQLITE_STATIC);
            const bool readingDue = sqlite3_step(latestAudit) != SQLITE_ROW;
            sqlite3_reset(latestAudit);
            for (const char *operation : {"LE", "AL"}) {
                if (!readingDue && operation[0] == 'L')
                    continue;
                const QByteArray packed = bench::compressedImage(image);
                sqlite3_step(lastAudit);
                const sqlite3_int64 number = sqlite3_column_int64(lastAudit, 0) + 1;
                sqlite3_reset(lastAudit);
                sqlite3_bind_int64(addAudit, 1, number);
                sqlite3_bind_text(addAudit, 2, searchKey.constData(), int(searchKey.size()),
                                  SQLITE_STATIC);
                sqlite3_bind_blob(addAudit, 3, packed.constData(), int(packed.size()),
                                  SQLITE_STATIC);
                sqlite3_bind_text(addAudit, 4, operation, 2, SQLITE_STATIC);
                bench::stepOnce(addAudit);
            }
            writeDone(db);
        }
        bench::exec(db, "COMMIT");
        for (auto *s : {positions, later, product, put, lastAudit, latestAudit, addAudit})
            sqlite3_finalize(s);
    }

    sqlite3 *db = nullptr;
    sqlite3 *work = nullptr;
    int pending = 0;
};

void BM_RawRebuild(benchmark::State &state)
{
    const int64_t items = state.range(0);
    prepareRebuildFolder(items);
    ProdutoRecord image; // a product's image, as the audit trail keeps it
    image.CODIGOFILIAL = 1;
    image.NOMEPRODUTO = "PRODUTO";
    const QByteArray bytes = image.image();
    const AuditTrim trim(items);
    for (auto _ : state) {
        QTemporaryDir workFolder;
        RawRebuild raw(rebuildFolder(items), workFolder.path());
        raw.deletePositions();
        raw.gather(
            "SELECT FORNECE, NUMERONOTAF, SERIE, DATAMOVIMENTO FROM COMPRAS WHERE "
            "CODIGOFILIAL = 1 AND DATAMOVIMENTO BETWEEN ?1 AND ?2 AND CANCELADA = '' AND "
            "(CODIGOFILIAL <> 0 OR DATAMOVIMENTO <> 0) ORDER BY CODIGOFILIAL, DATAMOVIMENTO",
            "SELECT CODIGOPRODUTO, QUANTIDADE, CANCELADA FROM MOVENTRA WHERE "
            "CODIGOFILIAL = 1 AND FORNECEDOR = ?1 AND NUMERONOTAF = ?2 AND SERIE = ?3 COLLATE "
            "TREV_NOCASE AND (CODIGOFILIAL <> 0 OR FORNECEDOR <> 0 OR NUMERONOTAF <> 0 OR "
            "SERIE <> '')",
            1);
        raw.gather(
            "SELECT CODIGOCLIENTE, NUMERONOTAF, SERIE, DATAMOVIMENTO FROM VENDAS WHERE "
            "CODIGOFILIAL = 1 AND DATAMOVIMENTO BETWEEN ?1 AND ?2 AND CANCELADA = '' AND "
            "(CODIGOFILIAL <> 0 OR CODIGOVENDED <> 0 OR DATAMOVIMENTO <> 0) "
            "ORDER BY CODIGOFILIAL, CODIGOVENDED, DATAMOVIMENTO",
            "SELECT CODIGOPRODUTO, QUANTIDADE, CANCELADA FROM MOVVENDA WHERE "
            "CODIGOFILIAL = 1 AND CODIGOCLIENTE = ?1 AND NUMERONOTAF = ?2 AND SERIE = ?3 COLLATE "
            "TREV_NOCASE AND (CODIGOFILIAL <> 0 OR CODIGOCLIENTE <> 0 OR NUMERONOTAF <> 0 OR "
            "SERIE <> '')",
            2);
        raw.consolidate();
        raw.updateProducts(bytes);
        trim(state);
    }
    state.counters["items/s"] =
        benchmark::Counter(double(items) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench::peakMegabytes();
}

// The day balances in one statement: the items' day sums, then their running sum.
void BM_WindowFunctionBalances(benchmark::State &state)
{
    const int64_t items = state.range(0);
    prepareRebuildFolder(items);
    sqlite3 *db = nullptr;
    sqlite3_open(qPrintable(rebuildFolder(items) + QStringLiteral("/trevolandime.db3")), &db);
    files::registerNoCaseCollation(db);
    for (auto _ : state) {
        sqlite3_stmt *s = bench::prepared(
            db, "WITH moves(code, day, qty) AS ("
                " SELECT m.CODIGOPRODUTO, c.DATAMOVIMENTO, m.QUANTIDADE FROM COMPRAS c JOIN "
                " MOVENTRA m ON m.CODIGOFILIAL = c.CODIGOFILIAL AND m.FORNECEDOR = c.FORNECE AND "
                " m.NUMERONOTAF = c.NUMERONOTAF AND m.SERIE = c.SERIE WHERE c.CODIGOFILIAL = 1 "
                " AND c.DATAMOVIMENTO BETWEEN ?1 AND ?2 AND c.CANCELADA = '' AND m.CANCELADA = ''"
                " UNION ALL SELECT m.CODIGOPRODUTO, v.DATAMOVIMENTO, -m.QUANTIDADE FROM VENDAS v "
                " JOIN MOVVENDA m ON m.CODIGOFILIAL = v.CODIGOFILIAL AND m.CODIGOCLIENTE = "
                " v.CODIGOCLIENTE AND m.NUMERONOTAF = v.NUMERONOTAF AND m.SERIE = v.SERIE WHERE "
                " v.CODIGOFILIAL = 1 AND v.DATAMOVIMENTO BETWEEN ?1 AND ?2 AND v.CANCELADA = '' "
                " AND m.CANCELADA = ''), days AS (SELECT code, day, SUM(qty) AS moved FROM moves "
                " GROUP BY code COLLATE TREV_NOCASE, day) SELECT code, day, SUM(moved) OVER "
                " (PARTITION BY code COLLATE TREV_NOCASE ORDER BY day) FROM days");
        sqlite3_bind_int(s, 1, firstDay);
        sqlite3_bind_int(s, 2, lastDay);
        state.counters["days"] = bench::readEveryColumn(s);
    }
    sqlite3_close(db);
    state.counters["peak_MB"] = bench::peakMegabytes();
}

} // namespace

BENCHMARK(BM_BalanceRebuild)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_RawRebuild)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_WindowFunctionBalances)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // no screen: the progress windows draw nowhere
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
