// A year's inventory balance of one stock room: purchase and exit items over 10,000
// products (whole quantities, ten items a document, half purchases and half exits) and
// one entry adjustment a product, each row with the product's stock before and at its
// day from the daily positions, then the day groups marked. The four processes on the
// runner without a screen, beside raw sqlite3 prepared statements doing the same steps
// row by row in a work database of their own. The report is left out. Arg: the number of
// items (100,000 or 1,000,000); run one size a process for its peak memory ("peak_MB").
#include "BenchSupport.h"
#include "StockYear.h"
#include "inventory/InventoryBalance.h"

#include "data/files/ACERTBAL.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_3.h"
#include "platform/rt/Context.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/WorkFolder.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace data;

constexpr int32_t balanceFirstDay = bench::stockYearFirstDay;
constexpr int32_t balanceLastDay = bench::stockYearLastDay;

// One folder for each number of items, so the 100,000 and 1,000,000 runs never share data; both
// benchmarks go through this function and so read the same rows.
QString balanceFolder(int64_t items)
{
    return bench::sizedDataFolder(QStringLiteral("trev_inventory_balance_bench"), items);
}

// The data files the folder is made for and the process run is pointed at. WORK_3 is not among
// them: it is a run's own output and belongs to the WorkFolder in balanceSteps.
std::vector<files::DataFile *> balanceBenchFiles()
{
    return {&PRODUTO, &FILIAIS, &POSESTOK, &COMPRAS, &MOVENTRA, &VENDAS, &MOVVENDA, &ACERTBAL};
}

// Needed before the processes run, as they work through the global file objects. The raw twin
// opens the folder's database by path and does without it.
void nameBalanceFiles(int64_t items)
{
    bench::nameDataFiles(balanceFolder(items), balanceBenchFiles());
}

// The products, the year's documents and adjustments, and the day positions the postings
// would have left (a start of 1,000 before the year, then each moved day's balance),
// written with plain statements beside the files' own connection.
void fillBalanceFolder(const QString &folder, int64_t items)
{
    // The BEGIN here stays open through the whole fill and is closed by the COMMIT at the end of
    // the last statement text, so nothing in between may commit or begin a transaction. With
    // synchronous off the fill doesn't wait for the disk.
    sqlite3 *db = bench::openFolderDatabase(folder);
    bench::exec(db, "PRAGMA synchronous=OFF; BEGIN; INSERT INTO FILIAIS(CODIGOFILIAL, "
                    "NOMEFILIAL) VALUES(1, 'CENTRAL')");
    sqlite3_stmt *product =
        bench::prepared(db, "INSERT INTO PRODUTO(CODIGOFILIAL, CODIGOPRODUTO, NOMEPRODUTO, "
                            "QUANTEMBALAGEM) VALUES(1, ?1, ?2, 1)");
    sqlite3_stmt *adjustment = bench::prepared(
        db, "INSERT INTO ACERTBAL(CODIGOFILIAL, CODIGOPRODUTO, DATAMOVIMENTO, TIPOMOVIMENTO, "
            "QUANTIDADE, SEQUENCIA) VALUES(1, ?1, ?2, 'E', 10000, ?3)");
    // Quantities are stored in ten-thousandths, so the adjustment's 10000 is one whole unit. The
    // day steps by 37 within 365: product 0 falls on the first day, product 1 on day 37, product
    // 10 on day 5 (370 - 365). As 37 and 365 share no factor, any 365 products in a row get 365
    // different days.
    for (int i = 0; i < bench::stockYearProducts; ++i) {
        const QByteArray code = bench::stockYearProductCode(i);
        const QByteArray name = "PRODUTO " + QByteArray::number(i);
        sqlite3_bind_text(product, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(product, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        bench::stepOnce(product);
        sqlite3_bind_text(adjustment, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(adjustment, 2, balanceFirstDay + (i * 37) % 365);
        sqlite3_bind_int(adjustment, 3, i + 1);
        bench::stepOnce(adjustment);
    }
    bench::writeStockYear(db, items, false);
    for (auto *s : {product, adjustment})
        sqlite3_finalize(s);
    // Must run after the documents and adjustments are written, as the positions are summed from
    // them. UNION ALL matters: a plain UNION would merge two equal items of one product and day
    // into one. Moves are summed per day, then the window adds the days up over the start of
    // 10000000. A product with +30000 on one day and -10000 on a later one gets positions of
    // 10030000 and 10020000.
    bench::exec(
        db, "INSERT INTO POSESTOK(CODIGOFILIAL, CODIGOPRODUTO, ULTIMAATUALIZACAO, SALDO) "
            "SELECT 1, CODIGOPRODUTO, 79990, 10000000 FROM PRODUTO;"
            "WITH moves(code, day, qty) AS ("
            " SELECT m.CODIGOPRODUTO, c.DATAMOVIMENTO, m.QUANTIDADE FROM COMPRAS c JOIN MOVENTRA m"
            " ON m.CODIGOFILIAL = c.CODIGOFILIAL AND m.FORNECEDOR = c.FORNECE AND m.NUMERONOTAF ="
            " c.NUMERONOTAF AND m.SERIE = c.SERIE"
            " UNION ALL SELECT m.CODIGOPRODUTO, v.DATAMOVIMENTO, -m.QUANTIDADE FROM VENDAS v JOIN"
            " MOVVENDA m ON m.CODIGOFILIAL = v.CODIGOFILIAL AND m.CODIGOCLIENTE = v.CODIGOCLIENTE"
            " AND m.NUMERONOTAF = v.NUMERONOTAF AND m.SERIE = v.SERIE"
            " UNION ALL SELECT CODIGOPRODUTO, DATAMOVIMENTO, QUANTIDADE FROM ACERTBAL),"
            " days AS (SELECT code, day, SUM(qty) AS moved FROM moves GROUP BY code, day)"
            " INSERT INTO POSESTOK(CODIGOFILIAL, CODIGOPRODUTO, ULTIMAATUALIZACAO, SALDO)"
            " SELECT 1, code, day, 10000000 + SUM(moved) OVER (PARTITION BY code ORDER BY day)"
            " FROM days;"
            "COMMIT");
    sqlite3_close(db);
}

// Written once per size (kept between runs).
void prepareBalanceFolder(int64_t items)
{
    const QString folder = balanceFolder(items);
    bench::prepareDataFolder(folder, balanceBenchFiles(),
                             [&] { fillBalanceFolder(folder, items); });
}

// The process functions take no arguments, so the selection is left in program-wide globals and
// has to be set before they start. The raw twin has the same room and days written into its
// statements and bindings; change both together or the two runs measure different rows.
void selectYear()
{
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Numero2 = 1;
    shell::SelectionRanges::Data1 = balanceFirstDay;
    shell::SelectionRanges::Data2 = balanceLastDay;
    shell::SelectionRanges::Produto1.clear();
    shell::SelectionRanges::Produto2 = QString(15, u'Z');
}

// Seconds each step took, for the counters.
struct BalanceStepTimes
{
    // Each figure is assigned, not added up, so with more than one iteration the counters would
    // show the last one alone.
    double purchases = 0, exits = 0, adjustments = 0, finish = 0;
};

// The three gathering processes come before FinalizaBalanco, which marks day groups over the rows
// they leave. The work folder object lives in the coroutine's frame, so it outlasts every co_await
// and the row count at the end. The caller's times are held by reference and must outlive the
// task; BM_InventoryBalance waits for it to end. Each restart returns the milliseconds since the
// previous one, so a figure covers its own step only.
QCoro::Task<qint64> balanceSteps(BalanceStepTimes &times)
{
    shell::run::WorkFolder work({&WORK_3});
    QElapsedTimer clock;
    clock.start();
    co_await inventory::GeraBalancoCompras();
    times.purchases = double(clock.restart()) / 1000;
    co_await inventory::GeraBalancoSaidas();
    times.exits = double(clock.restart()) / 1000;
    co_await inventory::GeraBalancoAcertos();
    times.adjustments = double(clock.restart()) / 1000;
    co_await inventory::FinalizaBalanco();
    times.finish = double(clock.restart()) / 1000;
    const bool opened = WORK_3.open();
    // -1 tells a work file that could not be opened from one that is empty.
    const qint64 rows = opened ? WORK_3.records() : -1;
    if (opened)
        WORK_3.close();
    co_return rows;
}

// Folder, file names and ranges are set up outside the timed loop; the work folder's set-up and
// the row count are inside it.
void BM_InventoryBalance(benchmark::State &state)
{
    const int64_t items = state.range(0);
    prepareBalanceFolder(items);
    nameBalanceFiles(items);
    selectYear();
    qint64 rows = 0;
    BalanceStepTimes times;
    for (auto _ : state) {
        rt::Context context;
        rt::ContextScope in(context);
        // Blocks until the coroutine ends while an event loop runs, so the processes can suspend
        // and resume on it.
        rows = QCoro::waitFor(balanceSteps(times));
    }
    state.counters["purchases_s"] = times.purchases;
    state.counters["exits_s"] = times.exits;
    state.counters["adjustments_s"] = times.adjustments;
    state.counters["finish_s"] = times.finish;
    state.counters["rows"] = double(rows);
    // The rate counter divides by the elapsed time of all iterations, hence rows times iterations:
    // 110,000 rows in 20 seconds show as 5,500.
    state.counters["rows/s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench::peakMegabytes();
}

// The same steps with prepared statements, a commit every thousand writes.
struct RawBalance
{
    // Opens both connections and prepares the statements used for each row. W3 must exist before
    // the insert can be prepared, and it starts without an index so that the inserts have none to
    // keep up. The negative cache_size is in KiB, about 16 MB for each connection.
    RawBalance(const QString &folder, const QString &workFolder)
    {
        db =
            bench::openFolderDatabase(folder, "PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;");
        work = bench::openRawDatabase(workFolder + QStringLiteral("/work.db3"));
        bench::exec(work, "PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;"
                          "CREATE TABLE W3(_position INTEGER PRIMARY KEY, CODIGOFILIAL INTEGER, "
                          "DATAMOVIMENTO INTEGER, DATAEMISSAO INTEGER, NUMERONOTAF INTEGER, "
                          "SERIE TEXT, CODIGOPRODUTO TEXT, OPERACAO INTEGER, ENTRADAS INTEGER, "
                          "SAIDAS INTEGER, ESTOQUEANTERIOR INTEGER, ESTOQUEATUAL INTEGER)");
        // The earliest position on or after the day, which is the day's own when one is stored.
        // The last condition holds for every row of room 1, yet it is not idle: SQLite uses a
        // partial index only when the query's own terms imply the index's condition, so dropping
        // it could turn a keyed read into a scan.
        at = bench::prepared(
            db, "SELECT SALDO FROM POSESTOK WHERE CODIGOFILIAL = ?1 AND CODIGOPRODUTO = ?2 "
                "COLLATE TREV_NOCASE AND ULTIMAATUALIZACAO >= ?3 AND (CODIGOFILIAL <> 0 OR "
                "CODIGOPRODUTO <> '' OR ULTIMAATUALIZACAO <> 0) ORDER BY CODIGOFILIAL, "
                "CODIGOPRODUTO COLLATE TREV_NOCASE, ULTIMAATUALIZACAO LIMIT 1");
        // The latest position before the day. Every sort column is descending, so an index on them
        // can be walked backwards and stopped at its first hit.
        before = bench::prepared(
            db, "SELECT SALDO FROM POSESTOK WHERE CODIGOFILIAL = ?1 AND CODIGOPRODUTO = ?2 "
                "COLLATE TREV_NOCASE AND ULTIMAATUALIZACAO < ?3 AND (CODIGOFILIAL <> 0 OR "
                "CODIGOPRODUTO <> '' OR ULTIMAATUALIZACAO <> 0) ORDER BY CODIGOFILIAL DESC, "
                "CODIGOPRODUTO COLLATE TREV_NOCASE DESC, ULTIMAATUALIZACAO DESC LIMIT 1");
        add = bench::prepared(
            work, "INSERT INTO W3(CODIGOFILIAL, DATAMOVIMENTO, DATAEMISSAO, NUMERONOTAF, SERIE, "
                  "CODIGOPRODUTO, OPERACAO, ENTRADAS, SAIDAS, ESTOQUEANTERIOR, ESTOQUEATUAL) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    }
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones and
    // would leave it open.
    ~RawBalance()
    {
        for (auto *s : {at, before, add})
            sqlite3_finalize(s);
        sqlite3_close(db);
        sqlite3_close(work);
    }

    // Works on the transaction the caller has opened, so gather, gatherAdjustments and finish each
    // begin one before their first write and commit what is left at the end.
    void writeDone() { bench::writtenInBatches(work, pending); }

    // The stock at the end of the day and before it, as the lookup of the balance.
    void addRow(int room, const char *product, int day, int issued, sqlite3_int64 number,
                const char *series, int operation, sqlite3_int64 in, sqlite3_int64 out)
    {
        // Both stocks stay 0 for a product with no position at all.
        sqlite3_int64 stockBefore = 0, stockAt = 0;
        bool found = false;
        for (sqlite3_stmt *s : {at, before}) {
            sqlite3_bind_int(s, 1, room);
            // Bound without a copy: the text belongs to the caller's current row, so the caller's
            // statement must not be stepped before this method returns. The same holds for the
            // series below.
            sqlite3_bind_text(s, 2, product, -1, SQLITE_STATIC);
            sqlite3_bind_int(s, 3, day);
        }
        if (sqlite3_step(at) == SQLITE_ROW) {
            stockAt = sqlite3_column_int64(at, 0);
            found = true;
        }
        // A stepped statement must be reset before it can be bound again for the next row.
        sqlite3_reset(at);
        if (sqlite3_step(before) == SQLITE_ROW) {
            stockBefore = sqlite3_column_int64(before, 0);
            // No position on or after the day means that nothing has moved since the last one, so
            // its balance still stands. With a last position of 12000000 on day 100, a row for day
            // 105 gets 12000000 both before and at its day.
            if (!found)
                stockAt = stockBefore;
        }
        sqlite3_reset(before);
        sqlite3_bind_int(add, 1, room);
        sqlite3_bind_int(add, 2, day);
        sqlite3_bind_int(add, 3, issued);
        sqlite3_bind_int64(add, 4, number);
        sqlite3_bind_text(add, 5, series, -1, SQLITE_STATIC);
        sqlite3_bind_text(add, 6, product, -1, SQLITE_STATIC);
        sqlite3_bind_int(add, 7, operation);
        sqlite3_bind_int64(add, 8, in);
        sqlite3_bind_int64(add, 9, out);
        sqlite3_bind_int64(add, 10, stockBefore);
        sqlite3_bind_int64(add, 11, stockAt);
        bench::stepOnce(add);
        writeDone();
    }

    // Depends on column places, so both texts must keep their order: a document gives its four key
    // columns, then DATAMOVIMENTO and DATAEMISSAO; an item gives its code, quantity and cancelled
    // mark. The key columns match parameters 1 to 4 of the item statement.
    void gather(const char *documents, const char *itemsOf, int operation)
    {
        sqlite3_stmt *docs = bench::prepared(db, documents);
        sqlite3_stmt *lines = bench::prepared(db, itemsOf);
        // The range is applied to DATAEMISSAO in both callers' texts, while the stock is looked up
        // at DATAMOVIMENTO, the document's column 4.
        sqlite3_bind_int(docs, 1, balanceFirstDay);
        sqlite3_bind_int(docs, 2, balanceLastDay);
        bench::exec(work, "BEGIN IMMEDIATE");
        bench::forEachDocumentItem(docs, lines, 4, [&] {
            // An empty mark and a null one both have zero bytes; anything else skips this item and
            // the document's other items still follow.
            if (sqlite3_column_bytes(lines, 2) != 0)
                return; // cancelled
            const sqlite3_int64 quantity = sqlite3_column_int64(lines, 1);
            // Operation 1 puts the quantity in ENTRADAS and keeps the series; otherwise it goes to
            // SAIDAS with a blank series. A quantity of 50000 under operation 2 is written as 0 in
            // and 50000 out.
            addRow(sqlite3_column_int(docs, 0), bench::columnText(lines, 0),
                   sqlite3_column_int(docs, 4), sqlite3_column_int(docs, 5),
                   sqlite3_column_int64(docs, 2), operation == 1 ? bench::columnText(docs, 3) : "",
                   operation, operation == 1 ? quantity : 0, operation == 1 ? 0 : quantity);
        });
        bench::exec(work, "COMMIT");
        sqlite3_finalize(docs);
        sqlite3_finalize(lines);
    }

    void gatherAdjustments()
    {
        sqlite3_stmt *rows = bench::prepared(
            db, "SELECT CODIGOFILIAL, CODIGOPRODUTO, DATAMOVIMENTO, TIPOMOVIMENTO, QUANTIDADE "
                "FROM ACERTBAL WHERE CODIGOFILIAL BETWEEN 1 AND 1 AND DATAMOVIMENTO BETWEEN ?1 "
                "AND ?2 ORDER BY CODIGOFILIAL, CODIGOPRODUTO COLLATE TREV_NOCASE, DATAMOVIMENTO");
        sqlite3_bind_int(rows, 1, balanceFirstDay);
        sqlite3_bind_int(rows, 2, balanceLastDay);
        bench::exec(work, "BEGIN IMMEDIATE");
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const QByteArray type(bench::columnText(rows, 3));
            const sqlite3_int64 quantity = sqlite3_column_int64(rows, 4);
            // Type E becomes 777 and counts as in, S becomes 888 and counts as out. Any other type
            // still writes a row, with operation 0 and both quantities 0.
            const int operation = type == "E" ? 777 : type == "S" ? 888 : 0;
            addRow(sqlite3_column_int(rows, 0), bench::columnText(rows, 1),
                   sqlite3_column_int(rows, 2), 0, 0, "", operation,
                   operation == 777 ? quantity : 0, operation == 888 ? quantity : 0);
        }
        bench::exec(work, "COMMIT");
        sqlite3_finalize(rows);
    }

    // Each day group's stock before on its first row only, its stock at the end moved to
    // its last row.
    void finish()
    {
        // Built only now, once all rows are in, and it serves the group order read below. The
        // updates touch neither an indexed column nor the position, so they can't move rows under
        // the open SELECT.
        bench::exec(work, "CREATE INDEX W3_1 ON W3(CODIGOFILIAL, CODIGOPRODUTO COLLATE "
                          "TREV_NOCASE, DATAMOVIMENTO)");
        sqlite3_stmt *rows = bench::prepared(
            work, "SELECT _position, CODIGOFILIAL, CODIGOPRODUTO, DATAMOVIMENTO, ESTOQUEATUAL "
                  "FROM W3 ORDER BY CODIGOFILIAL, CODIGOPRODUTO COLLATE TREV_NOCASE, "
                  "DATAMOVIMENTO");
        sqlite3_stmt *first =
            bench::prepared(work, "UPDATE W3 SET ESTOQUEATUAL = 0 WHERE _position = ?1");
        sqlite3_stmt *other = bench::prepared(
            work, "UPDATE W3 SET ESTOQUEANTERIOR = 0, ESTOQUEATUAL = 0 WHERE _position = ?1");
        sqlite3_stmt *last =
            bench::prepared(work, "UPDATE W3 SET ESTOQUEATUAL = ?2 WHERE _position = ?1");
        // Room -1 matches no row, so the first row read opens a group. A lastRow of 0 means that
        // no row has been seen, as positions start at 1.
        int room = -1, day = 0;
        QByteArray product;
        sqlite3_int64 stock = 0, lastRow = 0;
        bench::exec(work, "BEGIN IMMEDIATE");
        // A day group of three rows, each with 500 before and 800 at its day, ends as 500/0, 0/0
        // and 0/800. A group of one row has its 800 cleared by the first update and put back by
        // the last one, and so keeps 500/800.
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const int rowRoom = sqlite3_column_int(rows, 1);
            const auto *rowProduct = bench::columnText(rows, 2);
            const int rowDay = sqlite3_column_int(rows, 3);
            sqlite3_stmt *put = other;
            if (rowRoom != room || rowDay != day || product != rowProduct) {
                // A new key closes the group before it, so this has to happen while lastRow and
                // stock still hold the old group's values.
                if (lastRow) {
                    sqlite3_bind_int64(last, 1, lastRow);
                    sqlite3_bind_int64(last, 2, stock);
                    bench::stepOnce(last);
                }
                room = rowRoom;
                day = rowDay;
                product = rowProduct;
                // One row's stock is enough for the group: its rows share room, product and day,
                // so addRow looked up the same balance for each.
                stock = sqlite3_column_int64(rows, 4);
                put = first;
            }
            lastRow = sqlite3_column_int64(rows, 0);
            sqlite3_bind_int64(put, 1, lastRow);
            bench::stepOnce(put);
            writeDone();
        }
        // The final group has no following row to close it.
        if (lastRow) {
            sqlite3_bind_int64(last, 1, lastRow);
            sqlite3_bind_int64(last, 2, stock);
            bench::stepOnce(last);
        }
        bench::exec(work, "COMMIT");
        for (auto *s : {rows, first, other, last})
            sqlite3_finalize(s);
    }

    qint64 rows()
    {
        sqlite3_stmt *count = bench::prepared(work, "SELECT COUNT(*) FROM W3");
        sqlite3_step(count);
        const qint64 n = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        return n;
    }

    // The object owns both connections: db is only read, work takes all the writes. Keeping them
    // apart lets the batches commit without touching the statements that read the documents.
    sqlite3 *db = nullptr;
    sqlite3 *work = nullptr;
    sqlite3_stmt *at = nullptr;
    sqlite3_stmt *before = nullptr;
    sqlite3_stmt *add = nullptr;
    int pending = 0;
};

void BM_RawInventoryBalance(benchmark::State &state)
{
    const int64_t items = state.range(0);
    prepareBalanceFolder(items);
    qint64 rows = 0;
    for (auto _ : state) {
        // A new folder for each iteration, since W3 is created without IF NOT EXISTS. It is
        // declared before the RawBalance so that it is destroyed after it, when the work database
        // is already closed.
        QTemporaryDir workFolder;
        RawBalance raw(balanceFolder(items), workFolder.path());
        raw.gather("SELECT CODIGOFILIAL, FORNECE, NUMERONOTAF, SERIE, DATAMOVIMENTO, DATAEMISSAO "
                   "FROM COMPRAS WHERE CODIGOFILIAL BETWEEN 1 AND 1 AND DATAEMISSAO BETWEEN ?1 "
                   "AND ?2 AND CANCELADA = '' ORDER BY CODIGOFILIAL, DATAEMISSAO",
                   "SELECT CODIGOPRODUTO, QUANTIDADE, CANCELADA FROM MOVENTRA WHERE "
                   "CODIGOFILIAL = ?1 AND FORNECEDOR = ?2 AND NUMERONOTAF = ?3 AND SERIE = ?4 "
                   "COLLATE TREV_NOCASE AND (CODIGOFILIAL <> 0 OR FORNECEDOR <> 0 OR "
                   "NUMERONOTAF <> 0 OR SERIE <> '')",
                   1);
        raw.gather("SELECT CODIGOFILIAL, CODIGOCLIENTE, NUMERONOTAF, SERIE, DATAMOVIMENTO, "
                   "DATAEMISSAO FROM VENDAS WHERE CODIGOFILIAL BETWEEN 1 AND 1 AND DATAEMISSAO "
                   "BETWEEN ?1 AND ?2 AND CANCELADA = '' ORDER BY CODIGOFILIAL, DATAEMISSAO",
                   "SELECT CODIGOPRODUTO, QUANTIDADE, CANCELADA FROM MOVVENDA WHERE "
                   "CODIGOFILIAL = ?1 AND CODIGOCLIENTE = ?2 AND NUMERONOTAF = ?3 AND SERIE = ?4 "
                   "COLLATE TREV_NOCASE AND (CODIGOFILIAL <> 0 OR CODIGOCLIENTE <> 0 OR "
                   "NUMERONOTAF <> 0 OR SERIE <> '')",
                   2);
        raw.gatherAdjustments();
        // Has to follow all three gatherings: a row added later would keep its own stock figures
        // and break the rule of one before and one after per day group.
        raw.finish();
        rows = raw.rows();
    }
    state.counters["rows"] = double(rows);
    state.counters["rows/s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench::peakMegabytes();
}

} // namespace

// Real time makes rows/s a rate over wall time, so waits for the disk count as well as processor
// time.
BENCHMARK(BM_InventoryBalance)->Apply([](auto *b) {
                                  bench::sizes(b, {100000, 1000000}, 2000);
                              }) -> Unit(benchmark::kSecond) -> Iterations(1) -> UseRealTime();
BENCHMARK(BM_RawInventoryBalance)->Apply([](auto *b) {
                                     bench::sizes(b, {100000, 1000000}, 2000);
                                 }) -> Unit(benchmark::kSecond) -> Iterations(1) -> UseRealTime();

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, which is when Qt chooses its platform plugin. It
    // replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // no screen: the progress windows draw nowhere
    QApplication app(argc, argv);
    shell::bindProgramGlobals();
    return bench::runBenchmarks(argc, argv);
}
