// The rebuild of one stock room's positions and stocks for a year, on the process runner
// without a screen, beside raw sqlite3 prepared statements doing the same reads and writes
// row by row, and one window-function statement that computes the day balances (for
// information). The year: 10,000 products, purchase and exit items (ten a document, half
// each, priced, some cancelled a day later), one delivery of protective equipment a
// document (one in ten an older one found by its CA, one in seven cancelled), and openings
// of their own. Before each run every position and stock of the room is made wrong. Both
// sides gather the movements, openings and a mark for each position of the period, then
// product by product (a savepoint each, commits now and then) recompute its days by the day
// rule, rewrite the positions that differ with their day sums, and put the product's stock
// and average with its compressed audit entry; each checks that the folder's positions and
// products come out as the engine's first rebuild left them. Arg: the
// number of items (100,000 or 1,000,000); run one size a process for its peak memory
// ("peak_MB"). A folder kept from earlier runs drifts (deleted rows leave free pages
// behind) and either side's time with it, by up to half: for figures to compare, give
// TREV_BENCH_FRESH=1 so that each process writes the folder anew (its peak memory then
// includes the writing).
#include "BenchSupport.h"
#include "StockYear.h"
#include "stock/BalanceRebuild.h"

#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/COMPRAS.h"
#include "data/files/EPI.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/triggers/FileTriggers.h"
#include "platform/files/Connection.h"
#include "platform/files/ProcessRegistry.h"
#include "platform/rt/Context.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace data;

constexpr int32_t firstDay = bench::stockYearFirstDay;
constexpr int32_t lastDay = bench::stockYearLastDay;

QString rebuildFolder(int64_t items)
{
    return bench::sizedDataFolder(QStringLiteral("trev_rebuild_bench"), items);
}

std::vector<files::DataFile *> rebuildBenchFiles()
{
    return {&PRODUTO,  &POSESTOK, &LASTLANC, &COMPRAS, &MOVENTRA, &VENDAS,
            &MOVVENDA, &ACERTBAL, &EPI,      &Audit,   &ABERTURA};
}

void nameFiles(int64_t items)
{
    bench::nameDataFiles(rebuildFolder(items), rebuildBenchFiles());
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

int64_t documentsOf(int64_t items)
{
    return items / bench::stockYearItemsPerDocument / 2;
}

// What the year's writer leaves out and the rebuild must deal with: prices, cancelled
// items, deliveries (by product, or older ones by their CA) and openings.
void writeRebuildWork(sqlite3 *db, int64_t items)
{
    const int64_t documents = documentsOf(items);
    // A cancellation the day after the document (as late as the year's last day).
    const QByteArray cancelDay = QStringLiteral("min(%1 + (NUMERONOTAF - 1) * 365 / %2 + 1, %3)")
                                     .arg(firstDay)
                                     .arg(documents)
                                     .arg(lastDay)
                                     .toUtf8();
    // Outside the year's transaction and in slices: inside it, after a million items, these
    // updates fail with "database or disk is full" on a disk with room to spare.
    for (int64_t from = 0; from <= items; from += 50000) {
        const QByteArray slice = " WHERE _position BETWEEN " + QByteArray::number(from) + " AND " +
                                 QByteArray::number(from + 49999);
        bench::exec(db, "UPDATE MOVENTRA SET PRECOCUSTO = 60000 + (_position % 7) * 10000" + slice);
        bench::exec(db, "UPDATE MOVVENDA SET PRECO = 450 + (_position % 5) * 100" + slice);
        bench::exec(db, "UPDATE MOVENTRA SET CANCELADA = 'S', DATACANCELA = " + cancelDay + slice +
                            " AND _position % 97 = 0");
        bench::exec(db, "UPDATE MOVVENDA SET CANCELADA = 'C', DATACANCELA = " + cancelDay + slice +
                            " AND _position % 89 = 0");
    }
    // Products ending in 7 hold a CA of their own: older deliveries name only that.
    bench::exec(db, "UPDATE PRODUTO SET CA = 100000 + CAST(substr(CODIGOPRODUTO, 2) AS INTEGER) "
                    "WHERE CAST(substr(CODIGOPRODUTO, 2) AS INTEGER) % 10 = 7");
    // Products ending in 3 from P02000 on open the year with 10 at 5,00, before they move.
    const QString openers = QStringLiteral(" FROM PRODUTO WHERE CAST(substr(CODIGOPRODUTO, 2) AS "
                                           "INTEGER) % 10 = 3 AND CAST(substr(CODIGOPRODUTO, 2) "
                                           "AS INTEGER) >= 2000");
    bench::exec(db, QStringLiteral("INSERT INTO ABERTURA(CODIGOFILIAL, CODIGOPRODUTO, DATA, "
                                   "QUANTIDADE, PRECOCUSTO, PRECOCUSTOMEDIO) SELECT 1, "
                                   "CODIGOPRODUTO, %1, 100000, 500, 500")
                            .arg(firstDay)
                            .toUtf8() +
                        openers.toUtf8());
    bench::exec(db, QStringLiteral("INSERT INTO POSESTOK(CODIGOFILIAL, CODIGOPRODUTO, "
                                   "ULTIMAATUALIZACAO, SALDO, PRECOCUSTO, PRECOCUSTOMEDIO, "
                                   "VALORENTRADAS, VALORSAIDAS) SELECT 1, CODIGOPRODUTO, %1, "
                                   "100000, 500, 500, '0.00000000', '0.00000000'")
                            .arg(firstDay)
                            .toUtf8() +
                        openers.toUtf8());
    bench::exec(db, "BEGIN");
    sqlite3_stmt *delivery = bench::prepared(
        db, "INSERT INTO EPI(CODIGOEMPRESA, MATRICULA, DATAENTREGA, QUANTIDADE, CA, CANCELADA, "
            "DATACANCELA, CODIGOFILIAL, CODIGOPRODUTO) VALUES(1, ?1, ?2, 1, ?3, ?4, ?5, ?6, ?7)");
    // One a document, of one of its products, on its day.
    for (int64_t d = 0; d < documents; ++d) {
        const int day = int(firstDay + d * 365 / documents);
        const int64_t product =
            (d * bench::stockYearItemsPerDocument + d % 10) % bench::stockYearProducts;
        const bool older = product % 10 == 7;
        const bool cancelled = d % 7 == 0;
        const QByteArray code = older ? QByteArray() : bench::stockYearProductCode(product);
        sqlite3_bind_int64(delivery, 1, d % 500 + 1);
        sqlite3_bind_int(delivery, 2, day);
        sqlite3_bind_int64(delivery, 3, (older ? 100000 : 300000) + product);
        sqlite3_bind_text(delivery, 4, cancelled ? "S" : "", -1, SQLITE_STATIC);
        sqlite3_bind_int(delivery, 5, cancelled ? std::min(day + 1, lastDay) : 0);
        sqlite3_bind_int(delivery, 6, older ? 0 : 1);
        sqlite3_bind_text(delivery, 7, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        bench::stepOnce(delivery);
    }
    sqlite3_finalize(delivery);
    bench::exec(db, "COMMIT");
}

// The room's positions and its products' stocks and averages, as one digest: what both
// sides must leave as the engine's rebuild left it.
QByteArray folderDigest(sqlite3 *db)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    sqlite3_stmt *positions = bench::prepared(
        db, "SELECT CODIGOPRODUTO, ULTIMAATUALIZACAO, SALDO, PRECOCUSTO, PRECOCUSTOMEDIO, "
            "ENTRADAS, SAIDAS, SAIDASMEDIO, VALORENTRADAS, VALORSAIDAS FROM POSESTOK WHERE "
            "CODIGOFILIAL = 1 ORDER BY CODIGOPRODUTO, ULTIMAATUALIZACAO");
    sqlite3_stmt *products = bench::prepared(
        db, "SELECT CODIGOPRODUTO, ESTOQUEATUAL, PRECOCUSTOMEDIO FROM PRODUTO WHERE "
            "CODIGOFILIAL = 1 ORDER BY CODIGOPRODUTO");
    for (sqlite3_stmt *s : {positions, products}) {
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                hash.addData(
                    QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                   sqlite3_column_bytes(s, c)));
                hash.addData("|");
            }
        sqlite3_finalize(s);
    }
    return hash.result().toHex();
}

QByteArray folderDigest(int64_t items)
{
    sqlite3 *db = bench::openFolderDatabase(rebuildFolder(items));
    const QByteArray digest = folderDigest(db);
    sqlite3_close(db);
    return digest;
}

// The products and the year's documents, written with plain statements.
void fillRebuildFolder(int64_t items)
{
    sqlite3 *db = bench::openFolderDatabase(rebuildFolder(items), "PRAGMA synchronous=OFF; BEGIN");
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
    writeRebuildWork(db, items);
    sqlite3_close(db);
}

// Written once per size (kept between runs), with the positions and stocks every run must
// come to: the engine's first rebuild, kept as a digest.
void prepareRebuildFolder(int64_t items)
{
    const QString folder = rebuildFolder(items);
    bench::prepareDataFolder(
        folder, rebuildBenchFiles(), [&] { fillRebuildFolder(items); },
        [&] {
            if (!runRebuild(items))
                qFatal("the first rebuild failed");
            QFile expected(folder + QStringLiteral("/expected"));
            expected.open(QIODevice::WriteOnly);
            expected.write(folderDigest(items));
        });
}

// Every position and stock of the room wrong again, so that a run rewrites each position
// and puts each product, as after postings that went astray.
void unsettleRebuildFolder(int64_t items)
{
    sqlite3 *db = bench::openFolderDatabase(rebuildFolder(items));
    bench::exec(db, "UPDATE POSESTOK SET SALDO = 0, PRECOCUSTOMEDIO = 0, ENTRADAS = 0, SAIDAS = "
                    "0, SAIDASMEDIO = 0 WHERE CODIGOFILIAL = 1; UPDATE PRODUTO SET ESTOQUEATUAL "
                    "= 0 WHERE CODIGOFILIAL = 1");
    sqlite3_close(db);
    files::registry::bumpReadGeneration(); // rows the engine kept from before are stale
    bench::settleWrites();
}

// Each run adds its audit entries: they go again after it, so that every run, ours or
// the raw one, starts from the same folder. Before they go, they are counted and the
// folder is compared with the one the engine's rebuild left.
struct RunCheck
{
    // Through the engine's own connection: the first in the process configures SQLite.
    explicit RunCheck(int64_t items)
        : items(items), database(rebuildFolder(items) + QStringLiteral("/trevolandime.db3"))
    {
        const auto connection = files::Connection::open(database, false);
        sqlite3_stmt *s = connection->prepare("SELECT coalesce(max(_position), 0) FROM Audit");
        sqlite3_step(s);
        last = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        QFile digest(rebuildFolder(items) + QStringLiteral("/expected"));
        digest.open(QIODevice::ReadOnly);
        expected = digest.readAll();
    }
    void operator()(benchmark::State &state) const
    {
        state.PauseTiming();
        if (folderDigest(items) != expected)
            state.SkipWithError("positions or products differ from the engine's rebuild");
        unsettleRebuildFolder(items);
        const auto connection = files::Connection::open(database, false);
        sqlite3_stmt *count = connection->prepare(qPrintable(
            QStringLiteral("SELECT count(*) FROM Audit WHERE _position > %1").arg(last)));
        sqlite3_step(count);
        state.counters["audit_entries"] = double(sqlite3_column_int64(count, 0));
        sqlite3_reset(count);
        connection->exec(
            qPrintable(QStringLiteral("DELETE FROM Audit WHERE _position > %1").arg(last)));
        state.ResumeTiming();
    }
    int64_t items;
    QString database;
    sqlite3_int64 last = 0;
    QByteArray expected;
};

void BM_BalanceRebuild(benchmark::State &state)
{
    const int64_t items = state.range(0);
    prepareRebuildFolder(items);
    unsettleRebuildFolder(items);
    const RunCheck check(items);
    for (auto _ : state) {
        if (!runRebuild(items))
            state.SkipWithError("rebuild failed");
        check(state);
    }
    state.counters["items/s"] =
        benchmark::Counter(double(items) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench::peakMegabytes();
}

// One product's period as the engine recomputes it, on scaled integers: quantities with
// 4 places, costs and averages with 2, values with 8. Package size 1: plain sums.
struct RawProduct
{
    enum Operation
    {
        purchase = 1,
        exit = 2,
        delivery = 3,
        cancelledPurchase = 11,
        cancelledExit = 12,
        cancelledDelivery = 13,
        adjustmentEntry = 777,
        adjustmentExit = 888,
        kept = 900,
        opening = 950
    };
    struct Sums
    {
        sqlite3_int64 entered = 0, left = 0, atAverage = 0, enteredValue = 0, leftValue = 0;
    };
    struct Day
    {
        int day = 0;
        Sums sums;
        bool moved = false, opened = false, hasCost = false;
        sqlite3_int64 openBalance = 0, openAverage = 0, openCost = 0, cost = 0;
    };
    struct Position
    {
        int day = 0;
        sqlite3_int64 balance = 0, cost = 0, average = 0;
        Sums sums;
    };

    Day &dayOf(int day)
    {
        if (days.empty() || days.back().day != day) {
            days.emplace_back();
            days.back().day = day;
        }
        return days.back();
    }

    // `price` with 4 places.
    void add(int day, int operation, sqlite3_int64 quantity, sqlite3_int64 price,
             sqlite3_int64 average)
    {
        Day &d = dayOf(day);
        const sqlite3_int64 value = quantity * price;
        switch (operation) {
        case opening:
            d.opened = true;
            d.openBalance = quantity;
            d.openAverage = average;
            d.openCost = price / 100;
            return;
        case kept:
            d.hasCost = true;
            d.cost = price / 100;
            return;
        case purchase:
        case cancelledExit:
        case adjustmentEntry:
            d.sums.entered += quantity;
            d.sums.enteredValue += value;
            break;
        case exit:
        case cancelledPurchase:
        case adjustmentExit:
            d.sums.left += quantity;
            d.sums.leftValue += value;
            break;
        case delivery:
            d.sums.atAverage += quantity;
            break;
        case cancelledDelivery:
            d.sums.atAverage -= quantity;
            break;
        }
        d.moved = true;
    }

    // The day rule, from the start through every day.
    void close(sqlite3_int64 balance, sqlite3_int64 average, sqlite3_int64 cost)
    {
        positions.clear();
        for (const Day &d : days) {
            if (d.opened) {
                balance = d.openBalance;
                average = d.openAverage;
                cost = d.openCost;
            }
            if (d.hasCost)
                cost = d.cost;
            if (!d.moved && !d.opened)
                continue;
            // The priced movements make the average; the deliveries go at it.
            const sqlite3_int64 start = std::max<sqlite3_int64>(average, 0);
            const sqlite3_int64 priced = balance + d.sums.entered - d.sums.left;
            const __int128 value =
                __int128(balance) * start * 100 + d.sums.enteredValue - d.sums.leftValue;
            if (priced <= 0 || value < 0) {
                average = start;
            } else { // rounded half away from zero to 2 places
                const __int128 divisor = __int128(priced) * 100;
                average = sqlite3_int64((value * 2 + divisor) / (divisor * 2));
            }
            balance = priced - d.sums.atAverage;
            positions.push_back(Position{d.day, balance, cost, average, d.sums});
        }
        endBalance = balance;
    }

    bool opens() const
    {
        return std::any_of(days.begin(), days.end(), [](const Day &d) { return d.opened; });
    }

    std::vector<Day> days;
    std::vector<Position> positions;
    sqlite3_int64 endBalance = 0;
};

// The same steps with prepared statements: each product in a savepoint of its own, a
// commit every thousand writes, at a product's end.
struct RawRebuild
{
    explicit RawRebuild(const QString &folder, const QString &workFolder)
    {
        db =
            bench::openFolderDatabase(folder, "PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;");
        work = bench::openRawDatabase(workFolder + QStringLiteral("/work.db3"));
        bench::exec(work, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; CREATE TABLE "
                          "W(_position INTEGER PRIMARY KEY, "
                          "FIL INTEGER, DAY INTEGER, CODE TEXT, OP INTEGER, QTY INTEGER, "
                          "PRICE INTEGER, AVERAGE INTEGER)");
        addRow = bench::prepared(work, "INSERT INTO W(FIL, DAY, CODE, OP, QTY, PRICE, AVERAGE) "
                                       "VALUES(1, ?1, ?2, ?3, ?4, ?5, ?6)");
    }
    ~RawRebuild()
    {
        sqlite3_finalize(addRow);
        sqlite3_close(db);
        sqlite3_close(work);
    }

    void workDone() { bench::writtenInBatches(work, pendingWork); }

    void addWork(int day, const char *code, int operation, sqlite3_int64 quantity,
                 sqlite3_int64 price, sqlite3_int64 average = 0)
    {
        sqlite3_bind_int(addRow, 1, day);
        sqlite3_bind_text(addRow, 2, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(addRow, 3, operation);
        sqlite3_bind_int64(addRow, 4, quantity);
        sqlite3_bind_int64(addRow, 5, price);
        sqlite3_bind_int64(addRow, 6, average);
        bench::stepOnce(addRow);
        workDone();
    }

    // Each position of the period leaves its cost price; nothing is deleted.
    void markPositions()
    {
        sqlite3_stmt *select = bench::prepared(
            db, "SELECT CODIGOPRODUTO, ULTIMAATUALIZACAO, PRECOCUSTO FROM POSESTOK WHERE "
                "CODIGOFILIAL = 1 AND ULTIMAATUALIZACAO BETWEEN ?1 AND ?2 AND (CODIGOFILIAL <> 0 "
                "OR CODIGOPRODUTO <> '' OR ULTIMAATUALIZACAO <> 0) ORDER BY CODIGOFILIAL, "
                "CODIGOPRODUTO COLLATE TREV_NOCASE, ULTIMAATUALIZACAO");
        sqlite3_bind_int(select, 1, firstDay);
        sqlite3_bind_int(select, 2, lastDay);
        bench::exec(work, "BEGIN IMMEDIATE");
        while (sqlite3_step(select) == SQLITE_ROW)
            addWork(sqlite3_column_int(select, 1), bench::columnText(select, 0), RawProduct::kept,
                    0, sqlite3_column_int64(select, 2) * 100);
        bench::exec(work, "COMMIT");
        sqlite3_finalize(select);
    }

    void gatherOpenings()
    {
        sqlite3_stmt *select = bench::prepared(
            db, "SELECT CODIGOPRODUTO, DATA, QUANTIDADE, PRECOCUSTO, PRECOCUSTOMEDIO FROM "
                "ABERTURA WHERE CODIGOFILIAL = 1 AND DATA BETWEEN ?1 AND ?2 AND (CODIGOFILIAL "
                "<> 0 OR CODIGOPRODUTO <> '' OR DATA <> 0) ORDER BY CODIGOFILIAL, CODIGOPRODUTO "
                "COLLATE TREV_NOCASE, DATA");
        sqlite3_bind_int(select, 1, firstDay);
        sqlite3_bind_int(select, 2, lastDay);
        bench::exec(work, "BEGIN IMMEDIATE");
        while (sqlite3_step(select) == SQLITE_ROW)
            addWork(sqlite3_column_int(select, 1), bench::columnText(select, 0),
                    RawProduct::opening, sqlite3_column_int64(select, 2),
                    sqlite3_column_int64(select, 3) * 100, sqlite3_column_int64(select, 4));
        bench::exec(work, "COMMIT");
        sqlite3_finalize(select);
    }

    // Every document up to the period's end: an item dated in it counts on its day, a
    // cancelled one comes back on its cancellation day. `priceScale` brings the unit
    // price to 4 places.
    void gather(const char *documents, const char *itemsOf, int operation, int cancelOperation,
                sqlite3_int64 priceScale)
    {
        sqlite3_stmt *docs = bench::prepared(db, documents);
        sqlite3_stmt *lines = bench::prepared(db, itemsOf);
        sqlite3_bind_int(docs, 1, lastDay);
        bench::exec(work, "BEGIN IMMEDIATE");
        bench::forEachDocumentItem(docs, lines, 3, [&] {
            const int day = sqlite3_column_int(docs, 3);
            const bool itemCancelled = sqlite3_column_bytes(lines, 3) != 0;
            const bool cancelled = itemCancelled || sqlite3_column_bytes(docs, 4) != 0;
            const int cancelDay =
                sqlite3_column_int(itemCancelled ? lines : docs, itemCancelled ? 4 : 5);
            if (cancelled && cancelDay < day)
                return;
            const sqlite3_int64 quantity = sqlite3_column_int64(lines, 1);
            const sqlite3_int64 price = sqlite3_column_int64(lines, 2) * priceScale;
            if (day >= firstDay)
                addWork(day, bench::columnText(lines, 0), operation, quantity, price);
            if (cancelled && cancelDay >= firstDay && cancelDay <= lastDay)
                addWork(cancelDay, bench::columnText(lines, 0), cancelOperation, quantity, price);
        });
        bench::exec(work, "COMMIT");
        for (auto *s : {docs, lines})
            sqlite3_finalize(s);
    }

    // The period's balance adjustments: entries and exits.
    void gatherAdjustments()
    {
        sqlite3_stmt *adjustments = bench::prepared(
            db, "SELECT CODIGOPRODUTO, DATAMOVIMENTO, TIPOMOVIMENTO, QUANTIDADE, PRECOCUSTO "
                "FROM ACERTBAL WHERE CODIGOFILIAL = 1 AND DATAMOVIMENTO BETWEEN ?1 AND ?2 AND "
                "(CODIGOFILIAL <> 0 OR CODIGOPRODUTO <> '' OR DATAMOVIMENTO <> 0) ORDER BY "
                "CODIGOFILIAL, CODIGOPRODUTO COLLATE TREV_NOCASE, DATAMOVIMENTO");
        sqlite3_bind_int(adjustments, 1, firstDay);
        sqlite3_bind_int(adjustments, 2, lastDay);
        bench::exec(work, "BEGIN IMMEDIATE");
        while (sqlite3_step(adjustments) == SQLITE_ROW) {
            const QByteArray type =
                QByteArray(bench::columnText(adjustments, 2)).trimmed().toUpper();
            if (sqlite3_column_bytes(adjustments, 0) == 0 || (type != "E" && type != "S"))
                continue;
            addWork(sqlite3_column_int(adjustments, 1), bench::columnText(adjustments, 0),
                    type == "E" ? RawProduct::adjustmentEntry : RawProduct::adjustmentExit,
                    sqlite3_column_int64(adjustments, 3),
                    sqlite3_column_int64(adjustments, 4) * 100);
        }
        bench::exec(work, "COMMIT");
        sqlite3_finalize(adjustments);
    }

    // Every delivery: its own room and product, or for an older one the single product
    // its CA names.
    void gatherDeliveries()
    {
        sqlite3_stmt *deliveries = bench::prepared(
            db, "SELECT DATAENTREGA, QUANTIDADE, CA, CANCELADA, DATACANCELA, CODIGOFILIAL, "
                "CODIGOPRODUTO FROM EPI WHERE (CODIGOEMPRESA <> 0 OR MATRICULA <> 0 OR "
                "DATAENTREGA <> 0 OR CA <> 0) ORDER BY CODIGOEMPRESA, MATRICULA, DATAENTREGA, CA");
        bool loaded = false;
        QHash<qint64, std::optional<std::pair<int, QByteArray>>> byCa;
        bench::exec(work, "BEGIN IMMEDIATE");
        while (sqlite3_step(deliveries) == SQLITE_ROW) {
            const int day = sqlite3_column_int(deliveries, 0);
            const bool cancelled = sqlite3_column_bytes(deliveries, 3) != 0;
            const int cancelDay = sqlite3_column_int(deliveries, 4);
            if (day > lastDay || (cancelled && cancelDay < day))
                continue;
            if (day < firstDay && (!cancelled || cancelDay < firstDay || cancelDay > lastDay))
                continue;
            int room = sqlite3_column_int(deliveries, 5);
            QByteArray product(bench::columnText(deliveries, 6));
            if (product.isEmpty()) {
                if (!loaded) {
                    loaded = true;
                    sqlite3_stmt *products = bench::prepared(
                        db, "SELECT CA, CODIGOFILIAL, CODIGOPRODUTO FROM PRODUTO WHERE "
                            "(CODIGOFILIAL <> 0 OR CODIGOPRODUTO <> '') ORDER BY CODIGOFILIAL, "
                            "CODIGOPRODUTO");
                    while (sqlite3_step(products) == SQLITE_ROW) {
                        const qint64 ca = sqlite3_column_int64(products, 0);
                        if (ca == 0)
                            continue;
                        const auto found = byCa.find(ca);
                        if (found == byCa.end())
                            byCa.insert(ca, std::pair(sqlite3_column_int(products, 1),
                                                      QByteArray(bench::columnText(products, 2))));
                        else
                            *found = std::nullopt;
                    }
                    sqlite3_finalize(products);
                }
                const auto found = byCa.constFind(sqlite3_column_int64(deliveries, 2));
                if (found == byCa.cend() || !*found)
                    continue; // listed by the engine, counted nowhere
                room = (*found)->first;
                product = (*found)->second;
            }
            if (room != 1)
                continue;
            const sqlite3_int64 quantity = sqlite3_column_int64(deliveries, 1) * 10000;
            if (day >= firstDay)
                addWork(day, product.constData(), RawProduct::delivery, quantity, 0);
            if (cancelled && cancelDay >= firstDay && cancelDay <= lastDay)
                addWork(cancelDay, product.constData(), RawProduct::cancelledDelivery, quantity, 0);
        }
        bench::exec(work, "COMMIT");
        sqlite3_finalize(deliveries);
    }

    void consolidate(const QByteArray &image)
    {
        bench::exec(work, "CREATE INDEX W1 ON W(FIL, CODE COLLATE TREV_NOCASE, DAY)");
        rows = bench::prepared(
            work, "SELECT CODE, DAY, OP, QTY, PRICE, AVERAGE FROM W ORDER BY FIL, CODE COLLATE "
                  "TREV_NOCASE, DAY, _position");
        const char *where = "CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 COLLATE TREV_NOCASE AND "
                            "(CODIGOFILIAL <> 0 OR CODIGOPRODUTO <> '' OR ULTIMAATUALIZACAO <> 0)";
        const auto positionQuery = [&](const char *head, const char *tail) {
            return bench::prepared(db, QByteArray(head) + " FROM POSESTOK WHERE " + where + tail);
        };
        before = positionQuery("SELECT SALDO, PRECOCUSTO, PRECOCUSTOMEDIO",
                               " AND ULTIMAATUALIZACAO < ?2 ORDER BY CODIGOFILIAL DESC, "
                               "CODIGOPRODUTO COLLATE TREV_NOCASE DESC, ULTIMAATUALIZACAO "
                               "DESC LIMIT 1");
        later = positionQuery("SELECT _position, SALDO, PRECOCUSTOMEDIO, ENTRADAS, SAIDAS, "
                              "SAIDASMEDIO, VALORENTRADAS, VALORSAIDAS",
                              " AND ULTIMAATUALIZACAO > ?2 ORDER BY CODIGOFILIAL, CODIGOPRODUTO "
                              "COLLATE TREV_NOCASE, ULTIMAATUALIZACAO");
        stored = positionQuery("SELECT _position, ULTIMAATUALIZACAO, SALDO, PRECOCUSTO, "
                               "PRECOCUSTOMEDIO, ENTRADAS, SAIDAS, SAIDASMEDIO, VALORENTRADAS, "
                               "VALORSAIDAS",
                               " AND ULTIMAATUALIZACAO BETWEEN ?2 AND ?3 ORDER BY CODIGOFILIAL, "
                               "CODIGOPRODUTO COLLATE TREV_NOCASE, ULTIMAATUALIZACAO");
        latest = positionQuery("SELECT SALDO, PRECOCUSTOMEDIO",
                               " ORDER BY CODIGOFILIAL DESC, CODIGOPRODUTO COLLATE TREV_NOCASE "
                               "DESC, ULTIMAATUALIZACAO DESC LIMIT 1");
        product = bench::prepared(
            db, "SELECT _position, _changes, ESTOQUEATUAL, PRECOCUSTO, PRECOCUSTOMEDIO FROM "
                "PRODUTO WHERE CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 AND (CODIGOFILIAL <> 0 OR "
                "CODIGOPRODUTO <> '')");
        add = bench::prepared(
            db, "INSERT INTO POSESTOK(CODIGOFILIAL, CODIGOPRODUTO, ULTIMAATUALIZACAO, SALDO, "
                "PRECOCUSTO, PRECOCUSTOMEDIO, ENTRADAS, SAIDAS, SAIDASMEDIO, VALORENTRADAS, "
                "VALORSAIDAS) VALUES(1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        put = bench::prepared(
            db, "UPDATE POSESTOK SET SALDO = ?3, PRECOCUSTO = ?4, PRECOCUSTOMEDIO = ?5, "
                "ENTRADAS = ?6, SAIDAS = ?7, SAIDASMEDIO = ?8, VALORENTRADAS = ?9, VALORSAIDAS = "
                "?10, _changes = _changes + 1 WHERE _position = ?1");
        remove = bench::prepared(db, "DELETE FROM POSESTOK WHERE _position = ?1");
        putProduct = bench::prepared(
            db, "UPDATE PRODUTO SET ESTOQUEATUAL = ?2, PRECOCUSTOMEDIO = ?4, _changes = "
                "_changes + 1 WHERE _position = ?1 AND _changes = ?3");
        lastAudit = bench::prepared(
            db, "SELECT InternalNumber FROM Audit ORDER BY InternalNumber DESC LIMIT 1");
        // The product's latest entry: none, and the row as read goes in first ("LE").
        latestAudit = bench::prepared(
            db, "SELECT Operation FROM Audit WHERE SearchKey = ?1 AND FileName = 'PRODUTO' "
                "ORDER BY InternalNumber DESC LIMIT 1");
        addAudit = bench::prepared(
            db, "INSERT INTO Audit(InternalNumber, COMPRESSIONFLAG, FileName, Date, Time, User, "
                "STATION, Operation, SearchKey, StoredRecord) VALUES(?1, 1, 'PRODUTO', 80007, 0, "
                "1, 'ESTACAO', ?4, ?2, ?3)");
        bench::printQueryPlan(work, rows);
        for (sqlite3_stmt *s : {before, later, stored, latest, product, lastAudit, latestAudit})
            bench::printQueryPlan(db, s);
        QByteArray code;
        RawProduct run;
        bench::exec(db, "BEGIN IMMEDIATE");
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const char *rowCode = bench::columnText(rows, 0);
            if (!code.isEmpty() && qstricmp(rowCode, code.constData()) != 0) {
                writeProduct(code, run, image);
                run = RawProduct();
            }
            code = rowCode;
            run.add(sqlite3_column_int(rows, 1), sqlite3_column_int(rows, 2),
                    sqlite3_column_int64(rows, 3), sqlite3_column_int64(rows, 4),
                    sqlite3_column_int64(rows, 5));
        }
        if (!code.isEmpty())
            writeProduct(code, run, image);
        bench::exec(db, "COMMIT");
        for (auto *s : {rows, before, later, stored, latest, product, add, put, remove, putProduct,
                        lastAudit, latestAudit, addAudit})
            sqlite3_finalize(s);
    }

    void bindCode(sqlite3_stmt *s, const QByteArray &code)
    {
        sqlite3_bind_text(s, 1, code.constData(), int(code.size()), SQLITE_STATIC);
    }

    // A value with 8 places as the engine keeps a field too wide for 64 bits: as text.
    static QByteArray valueText(sqlite3_int64 scaled)
    {
        const sqlite3_int64 whole = scaled < 0 ? -scaled : scaled;
        return (scaled < 0 ? "-" : "") + QByteArray::number(whole / 100000000) + '.' +
               QByteArray::number(whole % 100000000).rightJustified(8, '0');
    }
    // True when the row read at column `from` of `read` already holds the position.
    static bool same(sqlite3_stmt *read, int from, const RawProduct::Position &p)
    {
        const sqlite3_int64 values[] = {p.balance,      p.cost,      p.average,
                                        p.sums.entered, p.sums.left, p.sums.atAverage};
        for (int i = 0; i < 6; ++i)
            if (sqlite3_column_int64(read, from + i) != values[i])
                return false;
        return valueText(p.sums.enteredValue) == bench::columnText(read, from + 6) &&
               valueText(p.sums.leftValue) == bench::columnText(read, from + 7);
    }
    // Binds ?3.. to the position's values.
    static void bindValues(sqlite3_stmt *write, const RawProduct::Position &p)
    {
        const sqlite3_int64 values[] = {p.balance,      p.cost,      p.average,
                                        p.sums.entered, p.sums.left, p.sums.atAverage};
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_int64(write, 3 + i, values[i]);
        sqlite3_bind_text(write, 9, valueText(p.sums.enteredValue), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(write, 10, valueText(p.sums.leftValue), -1, SQLITE_TRANSIENT);
    }

    void written() { ++pendingData; }

    // One product in a savepoint: its positions of the period replaced where they differ,
    // the later ones carried, its stock and average set with the audit entry.
    void writeProduct(const QByteArray &code, RawProduct &run, const QByteArray &image)
    {
        bench::exec(db, "SAVEPOINT product");
        bindCode(before, code);
        sqlite3_bind_int(before, 2, firstDay);
        const bool hasBefore = sqlite3_step(before) == SQLITE_ROW;
        sqlite3_int64 balance = 0, cost = 0, average = 0;
        if (hasBefore) {
            balance = sqlite3_column_int64(before, 0);
            cost = sqlite3_column_int64(before, 1);
            average = sqlite3_column_int64(before, 2);
        }
        sqlite3_reset(before);
        bindCode(product, code);
        const bool known = sqlite3_step(product) == SQLITE_ROW;
        sqlite3_int64 productPosition = 0, changes = 0, stock = 0, storedAverage = 0;
        if (known) {
            productPosition = sqlite3_column_int64(product, 0);
            changes = sqlite3_column_int64(product, 1);
            stock = sqlite3_column_int64(product, 2);
            storedAverage = sqlite3_column_int64(product, 4);
            if (!hasBefore)
                cost = sqlite3_column_int64(product, 3);
        }
        sqlite3_reset(product);
        run.close(balance, average, cost);
        bindCode(later, code);
        sqlite3_bind_int(later, 2, lastDay);
        const bool hasLater = sqlite3_step(later) == SQLITE_ROW;
        if (!hasBefore && known && !run.opens() && !hasLater && stock > run.endBalance)
            run.close(stock - run.endBalance, storedAverage, cost); // kept, listed by the engine
        // The period's positions.
        bindCode(stored, code);
        sqlite3_bind_int(stored, 2, firstDay);
        sqlite3_bind_int(stored, 3, lastDay);
        auto next = run.positions.begin();
        int lastStoredDay = 0;
        const auto insert = [&](const RawProduct::Position &p) {
            bindCode(add, code);
            sqlite3_bind_int(add, 2, p.day);
            bindValues(add, p);
            bench::stepOnce(add);
            written();
        };
        while (sqlite3_step(stored) == SQLITE_ROW) {
            const int day = sqlite3_column_int(stored, 1);
            for (; next != run.positions.end() && next->day < day; ++next)
                insert(*next);
            const bool keep =
                next != run.positions.end() && next->day == day && day != lastStoredDay;
            lastStoredDay = day;
            if (!keep) {
                sqlite3_bind_int64(remove, 1, sqlite3_column_int64(stored, 0));
                bench::stepOnce(remove);
                written();
                continue;
            }
            if (!same(stored, 2, *next)) {
                sqlite3_bind_int64(put, 1, sqlite3_column_int64(stored, 0));
                bindValues(put, *next);
                bench::stepOnce(put);
                written();
            }
            ++next;
        }
        sqlite3_reset(stored);
        for (; next != run.positions.end(); ++next)
            insert(*next);
        // The later positions run on from the period's end (none in a year's rebuild).
        sqlite3_reset(later);
        // The product takes its latest position.
        bindCode(latest, code);
        if (known && sqlite3_step(latest) == SQLITE_ROW) {
            const sqlite3_int64 newStock = sqlite3_column_int64(latest, 0);
            const sqlite3_int64 newAverage = sqlite3_column_int64(latest, 1);
            if (newStock != stock || newAverage != storedAverage)
                putProductOf(code, productPosition, changes, newStock, newAverage, image);
        }
        sqlite3_reset(latest);
        bench::exec(db, "RELEASE product");
        if (pendingData >= 1000) {
            bench::exec(db, "COMMIT; BEGIN IMMEDIATE");
            pendingData = 0;
        }
    }

    void putProductOf(const QByteArray &code, sqlite3_int64 position, sqlite3_int64 changes,
                      sqlite3_int64 stock, sqlite3_int64 average, const QByteArray &image)
    {
        sqlite3_bind_int64(putProduct, 1, position);
        sqlite3_bind_int64(putProduct, 2, stock);
        sqlite3_bind_int64(putProduct, 3, changes);
        sqlite3_bind_int64(putProduct, 4, average);
        bench::stepOnce(putProduct);
        written();
        const QByteArray searchKey = " 001 " + code; // the trail's key: room, then the code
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
            sqlite3_bind_blob(addAudit, 3, packed.constData(), int(packed.size()), SQLITE_STATIC);
            sqlite3_bind_text(addAudit, 4, operation, 2, SQLITE_STATIC);
            bench::stepOnce(addAudit);
        }
    }

    sqlite3 *db = nullptr;
    sqlite3 *work = nullptr;
    sqlite3_stmt *addRow = nullptr;
    sqlite3_stmt *rows = nullptr, *before = nullptr, *later = nullptr, *stored = nullptr,
                 *latest = nullptr, *product = nullptr, *add = nullptr, *put = nullptr,
                 *remove = nullptr, *putProduct = nullptr, *lastAudit = nullptr,
                 *latestAudit = nullptr, *addAudit = nullptr;
    int pendingData = 0, pendingWork = 0;
};

void BM_RawRebuild(benchmark::State &state)
{
    const int64_t items = state.range(0);
    prepareRebuildFolder(items);
    ProdutoRecord image; // a product's image, as the audit trail keeps it
    image.CODIGOFILIAL = 1;
    image.NOMEPRODUTO = "PRODUTO";
    const QByteArray bytes = image.image();
    unsettleRebuildFolder(items);
    const RunCheck check(items);
    for (auto _ : state) {
        QTemporaryDir workFolder;
        RawRebuild raw(rebuildFolder(items), workFolder.path());
        raw.gather(
            "SELECT FORNECE, NUMERONOTAF, SERIE, DATAMOVIMENTO, CANCELADA, DATACANCELA FROM "
            "COMPRAS WHERE CODIGOFILIAL = 1 AND DATAMOVIMENTO BETWEEN 0 AND ?1 AND "
            "(CODIGOFILIAL <> 0 OR DATAMOVIMENTO <> 0) ORDER BY CODIGOFILIAL, DATAMOVIMENTO",
            "SELECT CODIGOPRODUTO, QUANTIDADE, PRECOCUSTO, CANCELADA, DATACANCELA FROM MOVENTRA "
            "WHERE CODIGOFILIAL = 1 AND FORNECEDOR = ?1 AND NUMERONOTAF = ?2 AND SERIE = ?3 "
            "COLLATE TREV_NOCASE AND (CODIGOFILIAL <> 0 OR FORNECEDOR <> 0 OR NUMERONOTAF <> 0 "
            "OR SERIE <> '')",
            RawProduct::purchase, RawProduct::cancelledPurchase, 1);
        raw.gather(
            "SELECT CODIGOCLIENTE, NUMERONOTAF, SERIE, DATAMOVIMENTO, CANCELADA, DATACANCELA "
            "FROM VENDAS WHERE CODIGOFILIAL = 1 AND DATAMOVIMENTO BETWEEN 0 AND ?1 AND "
            "(CODIGOFILIAL <> 0 OR CODIGOVENDED <> 0 OR DATAMOVIMENTO <> 0) "
            "ORDER BY CODIGOFILIAL, CODIGOVENDED, DATAMOVIMENTO",
            "SELECT CODIGOPRODUTO, QUANTIDADE, PRECO, CANCELADA, DATACANCELA FROM MOVVENDA "
            "WHERE CODIGOFILIAL = 1 AND CODIGOCLIENTE = ?1 AND NUMERONOTAF = ?2 AND SERIE = ?3 "
            "COLLATE TREV_NOCASE AND (CODIGOFILIAL <> 0 OR CODIGOCLIENTE <> 0 OR "
            "NUMERONOTAF <> 0 OR SERIE <> '')",
            RawProduct::exit, RawProduct::cancelledExit, 100);
        raw.gatherAdjustments();
        raw.gatherDeliveries();
        raw.gatherOpenings();
        raw.markPositions();
        raw.consolidate(bytes);
        check(state);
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
    sqlite3 *db = bench::openFolderDatabase(rebuildFolder(items));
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
    ->Apply([](auto *b) {
        bench::sizes(b, {100000, 1000000}, 2000);
    }) -> Unit(benchmark::kSecond) -> Iterations(1) -> MeasureProcessCPUTime() -> UseRealTime();
BENCHMARK(BM_RawRebuild)
    ->Apply([](auto *b) {
        bench::sizes(b, {100000, 1000000}, 2000);
    }) -> Unit(benchmark::kSecond) -> Iterations(1) -> MeasureProcessCPUTime() -> UseRealTime();
BENCHMARK(BM_WindowFunctionBalances)
    ->Apply([](auto *b) {
        bench::sizes(b, {100000, 1000000}, 2000);
    }) -> Unit(benchmark::kSecond) -> Iterations(1) -> MeasureProcessCPUTime() -> UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // no screen: the progress windows draw nowhere
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
