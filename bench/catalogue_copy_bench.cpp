// The copy of a stock room's catalogue into an empty stock room: the target's products
// deleted through their cascade (none there), then every source product added to the
// target with its audit entry. The two processes on the runner without a screen, beside
// raw sqlite3 prepared statements doing the same steps row by row. Arg: the number of
// products (100,000); the target is emptied again (untimed) before each run.
#include "BenchSupport.h"
#include "inventory/CatalogueCopy.h"

#include "data/DeclaredFiles.h"
#include "data/files/Audit.h"
#include "data/files/PRODUTO.h"
#include "data/triggers/FileTriggers.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/rt/Context.h"
#include "shell/ProgramGlobals.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace data;

// Times inventory::copyCatalogue() against RawCopy, which does the copy with its own sqlite3
// statements. Both cases first have the data folder prepared, with room 1 filled as the source,
// and before each pass they clear room 2 and the audit trail with the clock stopped. After the
// loop reportCopy reads the results back from the database, so its counts describe the last pass.
// The rooms are fixed as 1 and 2 throughout: the fill, the clearing, the selection globals,
// RawCopy and the final count must agree on them.
QString copyFolder(int64_t products)
{
    // The product count is part of the name, so each size has a database of its own: 1000 gives
    // trev_catalogue_copy_bench_1000.
    return QDir::tempPath() + QStringLiteral("/trev_catalogue_copy_bench_%1").arg(products);
}

QString copyDatabase(int64_t products)
{
    return copyFolder(products) + QStringLiteral("/trevolandime.db3");
}

// The caller owns the statement and finalizes it before closing db, since sqlite3_close refuses
// while statements are still open.
sqlite3_stmt *copyPrepared(sqlite3 *db, const QByteArray &sql)
{
    return bench::prepared(db, sql.constData());
}

// Stock room 1's products (names, packs, prices, stocks), written with plain statements
// beside the files' own connection.
void fillCopyFolder(int64_t products)
{
    sqlite3 *db = nullptr;
    sqlite3_open(qPrintable(copyDatabase(products)), &db);
    files::registerNoCaseCollation(db);
    bench::exec(db, "PRAGMA synchronous=OFF; BEGIN; INSERT INTO FILIAIS(CODIGOFILIAL, NOMEFILIAL) "
                    "VALUES(1, 'CENTRAL'); INSERT INTO FILIAIS(CODIGOFILIAL, NOMEFILIAL) "
                    "VALUES(2, 'OFICINA')");
    sqlite3_stmt *product = copyPrepared(
        db, "INSERT INTO PRODUTO(CODIGOFILIAL, CODIGOPRODUTO, NOMEPRODUTO, EMBALAGEM, "
            "QUANTEMBALAGEM, PRECOCUSTO, PRECOCUSTOMEDIO, ESTOQUEATUAL, CODIGOGRUPO, COR) "
            "VALUES(1, ?1, ?2, 'CX', 12, ?3, ?3, ?4, ?5, 'AZUL')");
    for (int64_t i = 0; i < products; ++i) {
        // Padding to six digits keeps the codes' text order the same as their number order: 42
        // becomes P000042.
        const QByteArray code = QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray name = "PARAFUSO SEXTAVADO " + QByteArray::number(i);
        sqlite3_bind_text(product, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(product, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        // The values repeat in cycles of different lengths. Product 5000 gets cost 100 + 0 = 100,
        // stock 10000 * 200 = 2000000 and group 0; the one cost fills both price columns.
        sqlite3_bind_int64(product, 3, 100 + i % 5000);
        sqlite3_bind_int64(product, 4, 10000 * (i % 300));
        sqlite3_bind_int64(product, 5, i % 40);
        bench::stepOnce(product);
    }
    sqlite3_finalize(product);
    bench::exec(db, "COMMIT");
    sqlite3_close(db);
}

void prepareCopyFolder(int64_t products)
{
    bench::prepareDataFolder(copyFolder(products), declaredFiles(),
                             [products] { fillCopyFolder(products); });
}

// The target room and the audit trail as they were before any copy.
void emptyTarget(int64_t products)
{
    sqlite3 *db = nullptr;
    sqlite3_open(qPrintable(copyDatabase(products)), &db);
    files::registerNoCaseCollation(db);
    // The whole audit trail is cleared, not just one room's entries, because targetProducts counts
    // every row in it.
    bench::exec(db, "DELETE FROM PRODUTO WHERE CODIGOFILIAL = 2; DELETE FROM Audit");
    sqlite3_close(db);
}

// Packs two counts into one number: products in room 2 plus audit entries times 1,000,000,000.
// With 1,000 of each the result is 1,000,000,001,000. This holds as long as the room has fewer
// than 1,000,000,000 products.
qint64 targetProducts(int64_t products)
{
    sqlite3 *db = nullptr;
    sqlite3_open(qPrintable(copyDatabase(products)), &db);
    files::registerNoCaseCollation(db);
    sqlite3_stmt *count =
        copyPrepared(db, "SELECT (SELECT COUNT(*) FROM PRODUTO WHERE CODIGOFILIAL = 2) + "
                         "(SELECT COUNT(*) FROM Audit) * 1000000000");
    sqlite3_step(count);
    const qint64 n = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    return n;
}

void reportCopy(benchmark::State &state, int64_t products)
{
    const qint64 counted = targetProducts(products);
    // Undoes the packing of targetProducts: the remainder is the products, the quotient the audit
    // entries.
    state.counters["copied"] = double(counted % 1000000000);
    state.counters["audit_entries"] = double(counted / 1000000000);
    // A rate counter is divided by the measured time. It uses the requested number of products,
    // not the number counted in the target, so compare it with "copied" before relying on it.
    state.counters["rows/s"] = benchmark::Counter(double(products) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench::peakMegabytes();
}

void BM_CatalogueCopy(benchmark::State &state)
{
    const int64_t products = state.range(0);
    prepareCopyFolder(products);
    // Source room, then target room, matching what fillCopyFolder writes and emptyTarget clears.
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Numero2 = 2;
    installFileTriggers();
    for (auto _ : state) {
        state.PauseTiming();
        emptyTarget(products);
        state.ResumeTiming();
        // Each pass gets a fresh context, entered before the copy starts and left after it has
        // finished.
        rt::Context context;
        rt::ContextScope in(context);
        // Runs an event loop until the coroutine completes, so the application object made in main
        // must already exist.
        QCoro::waitFor(inventory::copyCatalogue());
    }
    // Pairs with the install before the loop, so the triggers do not stay in place for later
    // cases.
    removeFileTriggers();
    reportCopy(state, products);
}

// The same steps with prepared statements, a commit every thousand writes.
struct RawCopy
{
    explicit RawCopy(int64_t products)
    {
        sqlite3_open(qPrintable(copyDatabase(products)), &db);
        files::registerNoCaseCollation(db);
        // FULL makes the commits wait for the disk, unlike the fill's OFF. A negative cache size
        // is in KiB, so this is about 16 MB.
        bench::exec(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;");
        sqlite3_stmt *info = copyPrepared(db, "PRAGMA table_info(PRODUTO)");
        while (sqlite3_step(info) == SQLITE_ROW) {
            const QByteArray name(reinterpret_cast<const char *>(sqlite3_column_text(info, 1)));
            // Leaves out names such as _position, so that the insert does not carry over the
            // source row's own position.
            if (!name.startsWith('_'))
                columns << name;
        }
        sqlite3_finalize(info);
    }
    ~RawCopy() { sqlite3_close(db); }

    // Called once per deleted row and once per copied product, so in copy() one commit covers
    // 1,000 products together with their audit entries. The caller must have a transaction open,
    // and has one open again on return.
    void writeDone()
    {
        if (++pending < 1000)
            return;
        bench::exec(db, "COMMIT; BEGIN IMMEDIATE");
        pending = 0;
    }

    void deleteTarget()
    {
        sqlite3_stmt *select =
            copyPrepared(db, "SELECT _position FROM PRODUTO WHERE CODIGOFILIAL = 2 AND "
                             "(CODIGOFILIAL <> 0 OR CODIGOPRODUTO <> '') ORDER BY CODIGOFILIAL, "
                             "CODIGOPRODUTO COLLATE TREV_NOCASE");
        sqlite3_stmt *remove = copyPrepared(db, "DELETE FROM PRODUTO WHERE _position = ?1");
        bench::exec(db, "BEGIN IMMEDIATE");
        // The scan stays open while its rows are deleted and while writeDone commits; each
        // position is read before its row goes.
        while (sqlite3_step(select) == SQLITE_ROW) {
            sqlite3_bind_int64(remove, 1, sqlite3_column_int64(select, 0));
            bench::stepOnce(remove);
            writeDone();
        }
        bench::exec(db, "COMMIT");
        sqlite3_finalize(select);
        sqlite3_finalize(remove);
    }

    // Each source product added with the target's code, and its image, compressed, into
    // the audit trail.
    void copy()
    {
        const QByteArray list = columns.join(',');
        // The inserted rows belong to room 2, so they can never turn up in this scan of room 1,
        // although both use the same table.
        sqlite3_stmt *source = copyPrepared(
            db,
            "SELECT " + list +
                " FROM PRODUTO WHERE CODIGOFILIAL = 1 AND (CODIGOFILIAL <> 0 OR "
                "CODIGOPRODUTO <> '') ORDER BY CODIGOFILIAL, CODIGOPRODUTO COLLATE TREV_NOCASE");
        QByteArray places;
        // Three columns give ?1,?2,?3. The same column list drives the select and the insert, so
        // result column c always belongs to parameter c + 1.
        for (qsizetype c = 0; c < columns.size(); ++c)
            places += (c ? ",?" : "?") + QByteArray::number(c + 1);
        sqlite3_stmt *add =
            copyPrepared(db, "INSERT INTO PRODUTO(" + list + ") VALUES(" + places + ")");
        sqlite3_stmt *lastAudit = copyPrepared(
            db, "SELECT InternalNumber FROM Audit ORDER BY InternalNumber DESC LIMIT 1");
        sqlite3_stmt *addAudit = copyPrepared(
            db, "INSERT INTO Audit(InternalNumber, COMPRESSIONFLAG, FileName, Date, Time, User, "
                "STATION, Operation, SearchKey, StoredRecord) VALUES(?1, 1, 'PRODUTO', 80007, 0, "
                "1, 'ESTACAO', 'IN', ?2, ?3)");
        const int room = int(columns.indexOf("CODIGOFILIAL"));
        const int code = int(columns.indexOf("CODIGOPRODUTO"));
        QByteArray image;
        bench::exec(db, "BEGIN IMMEDIATE");
        while (sqlite3_step(source) == SQLITE_ROW) {
            image.clear();
            for (int c = 0; c < int(columns.size()); ++c) {
                if (c == room) {
                    sqlite3_bind_int(add, c + 1, 2);
                    continue;
                }
                // Binding the value itself keeps its type, NULL included. It is done before the
                // bytes are read for the image, as asking for a number as a blob can convert it to
                // text.
                sqlite3_bind_value(add, c + 1, sqlite3_column_value(source, c));
                image.append(reinterpret_cast<const char *>(sqlite3_column_blob(source, c)),
                             sqlite3_column_bytes(source, c));
            }
            bench::stepOnce(add);
            const QByteArray packed = bench::compressedImage(image);
            sqlite3_step(lastAudit);
            // One above the highest number so far: after 41 comes 42. The reset makes the next
            // pass run the query afresh and find the entry added in this one.
            const sqlite3_int64 number = sqlite3_column_int64(lastAudit, 0) + 1;
            sqlite3_reset(lastAudit);
            sqlite3_bind_int64(addAudit, 1, number);
            sqlite3_bind_value(addAudit, 2, sqlite3_column_value(source, code));
            // SQLITE_STATIC means SQLite does not copy the bytes, so packed has to outlive the
            // step just below.
            sqlite3_bind_blob(addAudit, 3, packed.constData(), int(packed.size()), SQLITE_STATIC);
            bench::stepOnce(addAudit);
            writeDone();
        }
        // Commits the remainder: 2,500 products are committed at 1,000 and 2,000, and the last 500
        // here.
        bench::exec(db, "COMMIT");
        for (auto *s : {source, add, lastAudit, addAudit})
            sqlite3_finalize(s);
    }

    sqlite3 *db = nullptr;
    QByteArrayList columns;
    // Writes since the last commit made by writeDone.
    int pending = 0;
};

void BM_RawCatalogueCopy(benchmark::State &state)
{
    const int64_t products = state.range(0);
    prepareCopyFolder(products);
    for (auto _ : state) {
        state.PauseTiming();
        emptyTarget(products);
        state.ResumeTiming();
        // Built inside the timed part, so opening the connection, reading the column names and
        // closing it again count towards the raw time.
        RawCopy raw(products);
        raw.deleteTarget();
        raw.copy();
    }
    reportCopy(state, products);
}

} // namespace

// One pass per measurement, since a single copy is long. Real time is used so that waiting for the
// disk counts, which CPU time would leave out.
BENCHMARK(BM_CatalogueCopy)->Apply([](auto *b) {
                               bench::sizes(b, {100000}, 1000);
                           }) -> Unit(benchmark::kSecond) -> Iterations(1) -> UseRealTime();
BENCHMARK(BM_RawCatalogueCopy)->Apply([](auto *b) {
                                  bench::sizes(b, {100000}, 1000);
                              }) -> Unit(benchmark::kSecond) -> Iterations(1) -> UseRealTime();

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, because that is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // no screen: the progress windows draw nowhere
    QApplication app(argc, argv);
    shell::bindProgramGlobals();
    return bench::runBenchmarks(argc, argv);
}
