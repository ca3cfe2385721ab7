// GravaCompraItem postings against the same writes done with raw sqlite3 prepared
// statements, one BEGIN IMMEDIATE ... COMMIT per posting: item insert, document update,
// day position read and upsert, product update with its compressed audit row, posting
// date upsert. A local data folder of 100,000 products; the rollback journal (arg 0) or
// WAL (arg 1), synchronous=FULL on both sides.
#include "BenchSupport.h"
#include "stock/PurchasePostings.h"

#include "data/FileUse.h"
#include "data/files/Audit.h"
#include "data/files/COMPRAS.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/triggers/FileTriggers.h"
#include "platform/files/Connection.h"
#include "platform/files/ContextFiles.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <zlib.h>

namespace {

using namespace data;

const int productCount = bench::sized(100000, 2000);
constexpr int32_t postingDay = 80007;

QString folderOf(bool wal)
{
    return QDir::tempPath() + (wal ? QStringLiteral("/trev_posting_bench_wal")
                                   : QStringLiteral("/trev_posting_bench"));
}

std::vector<files::DataFile *> postingFiles()
{
    return {&PRODUTO, &POSESTOK, &LASTLANC, &COMPRAS, &MOVENTRA, &Audit};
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
    for (auto *file : postingFiles())
        file->setName(folder + u'/' + file->label());
    installFileTriggers(); // each product gets its "IN" entry, as the product form gives it
    rt::Context setup;
    rt::ContextScope in(setup);
    for (auto *file : postingFiles()) {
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
    for (auto *file : postingFiles())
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

// The purchase forms' side, holding their files open for a run of postings.
struct EngineSide
{
    explicit EngineSide(bool wal) : in(context)
    {
        for (auto *file : postingFiles())
            file->setName(folderOf(wal) + u'/' + file->label());
        installFileTriggers();
        for (auto *file : held())
            FileUse::take(*file);
        auto &com = COMPRAS.rec();
        com.CODIGOFILIAL = 1;
        com.FORNECE = 100;
        com.NUMERONOTAF = 1;
        com.SERIE = "A";
        COMPRAS.get(com.CHAVE_01);
    }
    ~EngineSide()
    {
        for (auto *file : held())
            FileUse::release(*file);
        removeFileTriggers();
    }
    static std::vector<files::DataFile *> held() { return {&COMPRAS, &MOVENTRA, &PRODUTO}; }

    // The item form's part: 2 at 6,00 of `code`, the product's new stock.
    static void prepareItem(const QString &code)
    {
        auto &com = COMPRAS.rec();
        auto &move = MOVENTRA.rec();
        auto &pro = PRODUTO.rec();
        move.clear();
        move.CODIGOFILIAL = 1;
        move.FORNECEDOR = 100;
        move.NUMERONOTAF = 1;
        move.SERIE = "A";
        move.CODIGOPRODUTO = code;
        move.QUANTIDADE = 2;
        move.PRECOCUSTO = 6;
        move.VALORTOTAL = 12;
        com.VALORNOTAFISCAL += 12;
        com.VALORTOTALNF += 12;
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = code;
        PRODUTO.watch();
        PRODUTO.get(pro.CHAVE_01);
        pro.ESTOQUEATUAL = pro.ESTOQUEATUAL.value() + 2;
    }
    static bool post() { return QCoro::waitFor(stock::GravaCompraItem(1)) == 0; }

    rt::Context context;
    rt::ContextScope in;
};

void BM_GravaCompraItem(benchmark::State &state)
{
    const bool wal = state.range(0) != 0;
    prepareFolder(wal);
    EngineSide engine(wal);
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EngineSide::prepareItem(productCode(next++ % productCount));
        state.ResumeTiming();
        if (!EngineSide::post())
            state.SkipWithError("posting failed");
    }
    state.counters["postings/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

struct Raw
{
    explicit Raw(const QString &folder)
    {
        sqlite3_open(qPrintable(folder + QStringLiteral("/trevolandime.db3")), &db);
        files::registerNoCaseCollation(db);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;", nullptr, nullptr,
                     nullptr);
        prepare(begin, "BEGIN IMMEDIATE");
        prepare(commit, "COMMIT");
        prepare(addItem, "INSERT INTO MOVENTRA(CODIGOFILIAL, FORNECEDOR, NUMERONOTAF, SERIE, "
                         "CODIGOPRODUTO, QUANTIDADE, PRECOCUSTO, VALORTOTAL) "
                         "VALUES(1, 100, 1, 'A', ?1, 20000, 60000, 1200)");
        prepare(putDocument, "UPDATE COMPRAS SET VALORNOTAFISCAL = VALORNOTAFISCAL + 1200, "
                             "VALORTOTALNF = VALORTOTALNF + 1200, _changes = _changes + 1 "
                             "WHERE CODIGOFILIAL = 1 AND FORNECE = 100 AND NUMERONOTAF = 1 "
                             "AND SERIE = 'A' COLLATE TREV_NOCASE AND (CODIGOFILIAL<>0 OR "
                             "FORNECE<>0 OR NUMERONOTAF<>0 OR SERIE<>'')");
        prepare(readProduct, "SELECT _position, ESTOQUEATUAL, PRECOCUSTO, PRECOCUSTOMEDIO "
                             "FROM PRODUTO WHERE CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 AND "
                             "(CODIGOFILIAL<>0 OR CODIGOPRODUTO<>'')");
        prepare(readPosition,
                "SELECT _position, CODIGOPRODUTO, SALDO, PRECOCUSTOMEDIO, ULTIMAATUALIZACAO "
                "FROM POSESTOK WHERE CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 COLLATE TREV_NOCASE "
                "AND ULTIMAATUALIZACAO <= ?2 AND (CODIGOFILIAL<>0 OR CODIGOPRODUTO<>'' OR "
                "ULTIMAATUALIZACAO<>0) ORDER BY CODIGOFILIAL DESC, CODIGOPRODUTO "
                "COLLATE TREV_NOCASE DESC, ULTIMAATUALIZACAO DESC, _position DESC LIMIT 1");
        prepare(addPosition, "INSERT INTO POSESTOK(CODIGOFILIAL, CODIGOPRODUTO, SALDO, PRECOCUSTO, "
                             "PRECOCUSTOMEDIO, ULTIMAATUALIZACAO) VALUES(1, ?1, ?2, ?3, ?4, ?5)");
        prepare(putPosition,
                "UPDATE POSESTOK SET SALDO = ?2, PRECOCUSTO = ?3, PRECOCUSTOMEDIO = ?4, "
                "_changes = _changes + 1 WHERE _position = ?1");
        prepare(putProduct, "UPDATE PRODUTO SET ESTOQUEATUAL = ?2, PRECOCUSTOMEDIO = ?3, "
                            "_changes = _changes + 1 WHERE _position = ?1");
        prepare(lastAudit, "SELECT InternalNumber FROM Audit ORDER BY InternalNumber DESC LIMIT 1");
        prepare(addAudit, "INSERT INTO Audit(InternalNumber, COMPRESSIONFLAG, FileName, Date, "
                          "Time, User, STATION, Operation, SearchKey, StoredRecord) "
                          "VALUES(?1, 1, 'PRODUTO', 80007, 0, 1, 'ESTACAO', 'AL', ?2, ?3)");
        prepare(readDate, "SELECT _position FROM LASTLANC WHERE ULTIMAATUALIZACAO = ?1 AND "
                          "(ULTIMAATUALIZACAO<>0)");
        prepare(addDate, "INSERT INTO LASTLANC(ULTIMAATUALIZACAO) VALUES(?1)");
        prepare(putDate, "UPDATE LASTLANC SET _changes = _changes + 1 WHERE _position = ?1");
    }
    ~Raw()
    {
        for (auto *s : {begin, commit, addItem, putDocument, readProduct, readPosition, addPosition,
                        putPosition, putProduct, lastAudit, addAudit, readDate, addDate, putDate})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void prepare(sqlite3_stmt *&s, const char *sql)
    {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(db));
    }
    static bool run(sqlite3_stmt *s)
    {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    bool post(const QByteArray &code, const QByteArray &image)
    {
        if (!run(begin))
            return false;
        sqlite3_bind_text(addItem, 1, code.constData(), code.size(), SQLITE_STATIC);
        run(addItem);
        run(putDocument);
        sqlite3_bind_text(readProduct, 1, code.constData(), code.size(), SQLITE_STATIC);
        sqlite3_step(readProduct);
        const sqlite3_int64 productAt = sqlite3_column_int64(readProduct, 0);
        const sqlite3_int64 stock = sqlite3_column_int64(readProduct, 1) + 20000;
        const sqlite3_int64 cost = sqlite3_column_int64(readProduct, 2);
        const sqlite3_int64 storedAverage = sqlite3_column_int64(readProduct, 3);
        sqlite3_reset(readProduct);
        // The latest position at or before the day, and the new average (2 places).
        sqlite3_bind_text(readPosition, 1, code.constData(), code.size(), SQLITE_STATIC);
        sqlite3_bind_int(readPosition, 2, postingDay);
        // None: the stock before the item at the product's stored average.
        sqlite3_int64 positionAt = 0, saldo = stock - 20000, average = storedAverage;
        int day = 0;
        if (sqlite3_step(readPosition) == SQLITE_ROW) {
            positionAt = sqlite3_column_int64(readPosition, 0);
            saldo = sqlite3_column_int64(readPosition, 2);
            average = sqlite3_column_int64(readPosition, 3);
            day = sqlite3_column_int(readPosition, 4);
        }
        sqlite3_reset(readPosition);
        const __int128 valueAfter = __int128(saldo) * average + __int128(20000) * 60000 / 100;
        // Four places of the quotient, rounded half away from zero to the field's two.
        const sqlite3_int64 newAverage = sqlite3_int64((valueAfter * 100 / stock + 50) / 100);
        sqlite3_stmt *write = day == postingDay ? putPosition : addPosition;
        if (write == putPosition)
            sqlite3_bind_int64(write, 1, positionAt);
        else {
            sqlite3_bind_text(write, 1, code.constData(), code.size(), SQLITE_STATIC);
            sqlite3_bind_int(write, 5, postingDay);
        }
        sqlite3_bind_int64(write, 2, stock);
        sqlite3_bind_int64(write, 3, cost);
        sqlite3_bind_int64(write, 4, newAverage);
        run(write);
        sqlite3_bind_int64(putProduct, 1, productAt);
        sqlite3_bind_int64(putProduct, 2, stock);
        sqlite3_bind_int64(putProduct, 3, newAverage);
        run(putProduct);
        // The product's compressed image in the audit trail.
        uLongf size = compressBound(image.size());
        QByteArray packed(int(size), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                  reinterpret_cast<const Bytef *>(image.constData()), image.size(), 9);
        sqlite3_step(lastAudit);
        const sqlite3_int64 number = sqlite3_column_int64(lastAudit, 0) + 1;
        sqlite3_reset(lastAudit);
        sqlite3_bind_int64(addAudit, 1, number);
        sqlite3_bind_text(addAudit, 2, code.constData(), code.size(), SQLITE_STATIC);
        sqlite3_bind_blob(addAudit, 3, packed.constData(), int(size), SQLITE_STATIC);
        run(addAudit);
        sqlite3_bind_int(readDate, 1, postingDay);
        if (sqlite3_step(readDate) == SQLITE_ROW) {
            const sqlite3_int64 at = sqlite3_column_int64(readDate, 0);
            sqlite3_reset(readDate);
            sqlite3_bind_int64(putDate, 1, at);
            run(putDate);
        } else {
            sqlite3_reset(readDate);
            sqlite3_bind_int(addDate, 1, postingDay);
            run(addDate);
        }
        return run(commit);
    }

    sqlite3 *db = nullptr;
    sqlite3_stmt *begin = nullptr, *commit = nullptr, *addItem = nullptr, *putDocument = nullptr,
                 *readProduct = nullptr, *readPosition = nullptr, *addPosition = nullptr,
                 *putPosition = nullptr, *putProduct = nullptr, *lastAudit = nullptr,
                 *addAudit = nullptr, *readDate = nullptr, *addDate = nullptr, *putDate = nullptr;
};

// The product's stock and average and its day's position, as one text.
QByteArray postedState(sqlite3 *db, const QByteArray &code)
{
    sqlite3_stmt *s = bench::prepared(
        db, "SELECT p.ESTOQUEATUAL, p.PRECOCUSTOMEDIO, d.SALDO, d.PRECOCUSTO, d.PRECOCUSTOMEDIO "
            "FROM PRODUTO p JOIN POSESTOK d ON d.CODIGOFILIAL = p.CODIGOFILIAL AND "
            "d.CODIGOPRODUTO = p.CODIGOPRODUTO WHERE p.CODIGOFILIAL = 1 AND p.CODIGOPRODUTO = ?1 "
            "AND d.ULTIMAATUALIZACAO = ?2");
    sqlite3_bind_text(s, 1, code.constData(), int(code.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, postingDay);
    QByteArray text;
    if (sqlite3_step(s) == SQLITE_ROW)
        for (int i = 0; i < 5; ++i)
            text += QByteArray::number(sqlite3_column_int64(s, i)) + ' ';
    sqlite3_finalize(s);
    return text;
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
    // the same stock, average and position, or the figures compare different work.
    const QByteArray engineCode = productCode(productCount - 1).toUtf8();
    const QByteArray rawCode = productCode(productCount - 2).toUtf8();
    {
        EngineSide engine(wal);
        EngineSide::prepareItem(QString::fromLatin1(engineCode));
        if (!EngineSide::post())
            state.SkipWithError("engine posting failed");
        if (auto *connection = files::ContextFiles::current().heldConnection(
                folderOf(wal) + QStringLiteral("/trevolandime.db3")))
            printPlans(connection->db(), "engine");
    }
    Raw raw(folderOf(wal));
    if (!raw.post(rawCode, bytes))
        state.SkipWithError("raw posting failed");
    const QByteArray engineState = postedState(raw.db, engineCode);
    const QByteArray rawState = postedState(raw.db, rawCode);
    if (engineState.isEmpty() || engineState != rawState)
        state.SkipWithError(
            ("engine and raw differ: " + engineState + "/ " + rawState).constData());
    printPlans(raw.db, "raw");
    int next = productCount / 2; // products the other side has not posted to
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray code = productCode(next++ % productCount).toUtf8();
        state.ResumeTiming();
        if (!raw.post(code, bytes))
            state.SkipWithError("raw posting failed");
    }
    state.counters["postings/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_GravaCompraItem)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RawStatements)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
