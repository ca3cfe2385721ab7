// The rebuild of one stock room's positions and stocks for a year, on the process runner
// without a screen, beside raw sqlite3 prepared statements doing the same reads and writes
// row by row, and one window-function statement that computes the day balances (for
// information). The year: 10,000 products, purchase and exit items (ten a document, half
// each, priced, some cancelled a day later), one delivery of protective equipment a
// document (one in ten an older one found by its CA, one in seven cancelled), and openings:
// positions with no movement on their day. Both sides keep each position's cost and average
// before deleting it, count deliveries as exits, run the value rule of the average cost,
// and put each changed day into its product with its compressed audit entry; each checks
// that the folder's positions and products come out as the engine left them. Arg: the
// number of items (100,000 or 1,000,000); run one size a process for its peak memory
// ("peak_MB"). A folder kept from earlier runs drifts (deleted rows leave free pages
// behind) and either side's time with it, by up to half: for figures to compare, give
// TREV_BENCH_FRESH=1 so that each process writes the folder anew (its peak memory then
// includes the writing).
#include "BenchSupport.h"
#include "StockYear.h"
#include "stock/BalanceRebuild.h"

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
#include "platform/files/CreateRoots.h"
#include "platform/files/NoCaseCollation.h"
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
    return QDir::tempPath() + QStringLiteral("/trev_rebuild_bench_%1").arg(items);
}

std::vector<files::DataFile *> rebuildBenchFiles()
{
    return {&PRODUTO, &POSESTOK, &LASTLANC, &COMPRAS, &MOVENTRA,
            &VENDAS,  &MOVVENDA, &ACERTBAL, &EPI,     &Audit};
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
    bench::exec(db, QStringLiteral("INSERT INTO POSESTOK(CODIGOFILIAL, CODIGOPRODUTO, "
                                   "ULTIMAATUALIZACAO, SALDO, PRECOCUSTO, PRECOCUSTOMEDIO) "
                                   "SELECT 1, CODIGOPRODUTO, %1, 100000, 500, 500 FROM PRODUTO "
                                   "WHERE CAST(substr(CODIGOPRODUTO, 2) AS INTEGER) % 10 = 3 "
                                   "AND CAST(substr(CODIGOPRODUTO, 2) AS INTEGER) >= 2000")
                        .arg(firstDay)
                        .toUtf8());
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
        db, "SELECT CODIGOPRODUTO, ULTIMAATUALIZACAO, SALDO, PRECOCUSTO, PRECOCUSTOMEDIO FROM "
            "POSESTOK WHERE CODIGOFILIAL = 1 ORDER BY CODIGOPRODUTO, ULTIMAATUALIZACAO");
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
    sqlite3 *db = nullptr;
    sqlite3_open(qPrintable(rebuildFolder(items) + QStringLiteral("/trevolandime.db3")), &db);
    files::registerNoCaseCollation(db);
    const QByteArray digest = folderDigest(db);
    sqlite3_close(db);
    return digest;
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
        const files::CreateRoot root(folder); // the bench's data folder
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
    writeRebuildWork(db, items);
    sqlite3_close(db);
    // The positions a rebuild deletes and writes again, with their costs and averages.
    if (!runRebuild(items))
        qFatal("the first rebuild failed");
    QFile marker(ready);
    marker.open(QIODevice::WriteOnly);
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
        expected = folderDigest(items);
    }
    void operator()(benchmark::State &state) const
    {
        state.PauseTiming();
        if (folderDigest(items) != expected)
            state.SkipWithError("positions or products differ from the engine's rebuild");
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

// One product's days as the engine's DayBalances runs them, on scaled integers: balances
// with 4 places, costs and averages with 2, values with 8. Package size 1: plain sums.
struct RawDays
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
        kept = 900
    };
    struct Day
    {
        int day = 0;
        sqlite3_int64 balance = 0, cost = 0, average = 0, replayed = 0, written = 0;
    };

    static bool damaged(sqlite3_int64 average, sqlite3_int64 balance)
    {
        return average < 0 || (average == 0 && balance > 0);
    }
    static bool entering(int operation)
    {
        return operation == purchase || operation == adjustmentEntry ||
               operation == cancelledExit || operation == cancelledDelivery;
    }

    void start(std::optional<Day> before, sqlite3_int64 storedCost, sqlite3_int64 storedAverage)
    {
        days.clear();
        hadBefore = before.has_value();
        first = before.value_or(Day{0, 0, storedCost, storedAverage});
        replayed = first.average < 0 ? std::max<sqlite3_int64>(storedAverage, 0) : first.average;
        dayStartBalance = first.balance;
        dayMoved = repaired = false;
        keptDay = openingDay = 0;
    }
    sqlite3_int64 balance() const { return days.empty() ? first.balance : days.back().balance; }
    sqlite3_int64 average(const Day &day) const { return repaired ? day.replayed : day.average; }
    bool hasStart() const { return hadBefore || openingDay != 0; }
    void checkDamage(const Day &day) { repaired = repaired || damaged(day.average, day.balance); }

    Day &openDay(int day)
    {
        if (!days.empty() && days.back().day == day)
            return days.back();
        const Day last = days.empty() ? first : days.back();
        if (!days.empty())
            checkDamage(days.back());
        Day next = last;
        next.day = day;
        next.replayed = replayed;
        next.written = 0;
        dayStartBalance = last.balance;
        dayMoved = false;
        days.push_back(next);
        return days.back();
    }

    void keep(int day, sqlite3_int64 balance, sqlite3_int64 cost, sqlite3_int64 average)
    {
        Day &p = openDay(day);
        p.cost = cost;
        p.average = average;
        if (dayMoved)
            return;
        if (days.size() == 1)
            openingDay = day;
        p.balance = balance;
        replayedBeforeOpening = replayed;
        keptDay = day;
        if (!damaged(average, balance))
            replayed = average;
        p.replayed = replayed;
    }

    // `price` with 4 places.
    void add(int day, int operation, sqlite3_int64 quantity, sqlite3_int64 price)
    {
        const bool in = entering(operation);
        const bool sameDay = !days.empty() && days.back().day == day;
        const sqlite3_int64 current = !sameDay   ? balance()
                                      : dayMoved ? days.back().balance
                                                 : dayStartBalance;
        const sqlite3_int64 next = in ? current + quantity : current - quantity;
        Day &p = openDay(day);
        if (keptDay == day && !dayMoved)
            replayed = replayedBeforeOpening;
        if (operation != delivery && operation != cancelledDelivery) {
            const __int128 value = __int128(quantity) * price;
            const __int128 after = __int128(current) * replayed * 100 + (in ? value : -value);
            if (next <= 0 || after < 0) {
                replayed = std::max<sqlite3_int64>(replayed, 0);
            } else { // rounded half away from zero to 2 places
                const __int128 divisor = __int128(next) * 100;
                replayed = sqlite3_int64((after * 2 + divisor) / (divisor * 2));
            }
        }
        dayMoved = true;
        if (openingDay == day)
            openingDay = 0;
        p.balance = next;
        p.replayed = replayed;
    }

    bool finish()
    {
        const bool was = repaired;
        if (!days.empty())
            checkDamage(days.back());
        return repaired != was;
    }

    Day first;
    std::vector<Day> days;
    sqlite3_int64 dayStartBalance = 0, replayed = 0, replayedBeforeOpening = 0;
    bool dayMoved = false, repaired = false, hadBefore = false;
    int keptDay = 0, openingDay = 0;
};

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

    void writeDone(sqlite3 *on)
    {
        int &pending = on == db ? pendingData : pendingWork;
        if (++pending < 1000)
            return;
        bench::exec(on, "COMMIT; BEGIN IMMEDIATE");
        pending = 0;
    }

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
        writeDone(work);
    }

    static const char *text(sqlite3_stmt *s, int column)
    {
        return reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    }

    // Each position of the period is kept in the work table before it goes.
    void deletePositions()
    {
        sqlite3_stmt *select = bench::prepared(
            db, "SELECT _position, CODIGOPRODUTO, ULTIMAATUALIZACAO, SALDO, PRECOCUSTO, "
                "PRECOCUSTOMEDIO FROM POSESTOK WHERE CODIGOFILIAL = 1 AND ULTIMAATUALIZACAO "
                "BETWEEN ?1 AND ?2 AND (CODIGOFILIAL <> 0 OR CODIGOPRODUTO <> '' OR "
                "ULTIMAATUALIZACAO <> 0) ORDER BY CODIGOFILIAL, CODIGOPRODUTO COLLATE TREV_NOCASE, "
                "ULTIMAATUALIZACAO");
        sqlite3_stmt *remove = bench::prepared(db, "DELETE FROM POSESTOK WHERE _position = ?1");
        sqlite3_bind_int(select, 1, firstDay);
        sqlite3_bind_int(select, 2, lastDay);
        bench::exec(db, "BEGIN IMMEDIATE");
        bench::exec(work, "BEGIN IMMEDIATE");
        while (sqlite3_step(select) == SQLITE_ROW) {
            addWork(sqlite3_column_int(select, 2), text(select, 1), RawDays::kept,
                    sqlite3_column_int64(select, 3), sqlite3_column_int64(select, 4),
                    sqlite3_column_int64(select, 5));
            sqlite3_bind_int64(remove, 1, sqlite3_column_int64(select, 0));
            bench::stepOnce(remove);
            writeDone(db);
        }
        bench::exec(db, "COMMIT");
        bench::exec(work, "COMMIT");
        sqlite3_finalize(select);
        sqlite3_finalize(remove);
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
        while (sqlite3_step(docs) == SQLITE_ROW) {
            const int day = sqlite3_column_int(docs, 3);
            const bool documentCancelled = sqlite3_column_bytes(docs, 4) != 0;
            const int documentCancelDay = sqlite3_column_int(docs, 5);
            sqlite3_bind_int64(lines, 1, sqlite3_column_int64(docs, 0));
            sqlite3_bind_int64(lines, 2, sqlite3_column_int64(docs, 1));
            sqlite3_bind_text(lines, 3, text(docs, 2), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(lines) == SQLITE_ROW) {
                const bool itemCancelled = sqlite3_column_bytes(lines, 3) != 0;
                const bool cancelled = itemCancelled || documentCancelled;
                const int cancelDay =
                    itemCancelled ? sqlite3_column_int(lines, 4) : documentCancelDay;
                if (cancelled && cancelDay < day)
                    continue;
                const sqlite3_int64 quantity = sqlite3_column_int64(lines, 1);
                const sqlite3_int64 price = sqlite3_column_int64(lines, 2) * priceScale;
                if (day >= firstDay)
                    addWork(day, text(lines, 0), operation, quantity, price);
                if (cancelled && cancelDay >= firstDay && cancelDay <= lastDay)
                    addWork(cancelDay, text(lines, 0), cancelOperation, quantity, price);
            }
            sqlite3_reset(lines);
        }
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
            const QByteArray type = QByteArray(text(adjustments, 2)).trimmed().toUpper();
            if (sqlite3_column_bytes(adjustments, 0) == 0 || (type != "E" && type != "S"))
                continue;
            addWork(sqlite3_column_int(adjustments, 1), text(adjustments, 0),
                    type == "E" ? RawDays::adjustmentEntry : RawDays::adjustmentExit,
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
            QByteArray product(text(deliveries, 6));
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
                                                      QByteArray(text(products, 2))));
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
                addWork(day, product.constData(), RawDays::delivery, quantity, 0);
            if (cancelled && cancelDay >= firstDay && cancelDay <= lastDay)
                addWork(cancelDay, product.constData(), RawDays::cancelledDelivery, quantity, 0);
        }
        bench::exec(work, "COMMIT");
        sqlite3_finalize(deliveries);
    }

    void consolidate()
    {
        bench::exec(work, "CREATE INDEX W1 ON W(FIL, CODE COLLATE TREV_NOCASE, DAY)");
        sqlite3_stmt *rows = bench::prepared(
            work, "SELECT CODE, DAY, OP, QTY, PRICE, AVERAGE FROM W ORDER BY FIL, CODE COLLATE "
                  "TREV_NOCASE, DAY, _position");
        sqlite3_stmt *before = bench::prepared(
            db, "SELECT ULTIMAATUALIZACAO, SALDO, PRECOCUSTO, PRECOCUSTOMEDIO FROM POSESTOK "
                "WHERE CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 COLLATE TREV_NOCASE AND "
                "ULTIMAATUALIZACAO < ?2 AND (CODIGOFILIAL <> 0 OR CODIGOPRODUTO <> '' OR "
                "ULTIMAATUALIZACAO <> 0) ORDER BY CODIGOFILIAL DESC, CODIGOPRODUTO COLLATE "
                "TREV_NOCASE DESC, ULTIMAATUALIZACAO DESC LIMIT 1");
        sqlite3_stmt *product = bench::prepared(
            db, "SELECT QUANTEMBALAGEM, PRECOCUSTO, PRECOCUSTOMEDIO FROM PRODUTO WHERE "
                "CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 AND (CODIGOFILIAL <> 0 OR "
                "CODIGOPRODUTO <> '')");
        sqlite3_stmt *add = bench::prepared(
            db, "INSERT INTO POSESTOK(CODIGOFILIAL, CODIGOPRODUTO, ULTIMAATUALIZACAO, SALDO, "
                "PRECOCUSTO, PRECOCUSTOMEDIO) VALUES(1, ?1, ?2, ?3, ?4, ?5)");
        sqlite3_stmt *put = bench::prepared(
            db, "UPDATE POSESTOK SET SALDO = ?2, PRECOCUSTO = ?3, PRECOCUSTOMEDIO = ?4, "
                "_changes = _changes + 1 WHERE _position = ?1");
        for (sqlite3_stmt *s : {rows})
            bench::printQueryPlan(work, s);
        for (sqlite3_stmt *s : {before, product})
            bench::printQueryPlan(db, s);
        QByteArray code;
        RawDays run;
        bool started = false;
        const auto finishProduct = [&] {
            if (!started)
                return;
            if (run.finish())
                rewriteAverages(run, put, false);
            if (run.repaired)
                repairedAverages.insert(code.toUpper(), run.replayed);
            if (!run.hasStart())
                unexplained.insert(code.toUpper(), run.balance());
        };
        bench::exec(db, "BEGIN IMMEDIATE");
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const char *rowCode = text(rows, 0);
            if (!started || qstricmp(rowCode, code.constData()) != 0) {
                finishProduct();
                started = true;
                code = rowCode;
                sqlite3_bind_text(before, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                sqlite3_bind_int(before, 2, firstDay);
                std::optional<RawDays::Day> last;
                if (sqlite3_step(before) == SQLITE_ROW)
                    last = RawDays::Day{
                        sqlite3_column_int(before, 0), sqlite3_column_int64(before, 1),
                        sqlite3_column_int64(before, 2), sqlite3_column_int64(before, 3),
                        sqlite3_column_int64(before, 3)};
                sqlite3_reset(before);
                sqlite3_bind_text(product, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                sqlite3_int64 cost = 0, average = 0;
                if (sqlite3_step(product) == SQLITE_ROW) {
                    cost = sqlite3_column_int64(product, 1);
                    average = sqlite3_column_int64(product, 2);
                }
                sqlite3_reset(product);
                run.start(last, cost, average);
            }
            const int day = sqlite3_column_int(rows, 1);
            const int operation = sqlite3_column_int(rows, 2);
            const bool wasRepaired = run.repaired;
            if (operation == RawDays::kept)
                run.keep(day, sqlite3_column_int64(rows, 3), sqlite3_column_int64(rows, 4),
                         sqlite3_column_int64(rows, 5));
            else
                run.add(day, operation, sqlite3_column_int64(rows, 3),
                        sqlite3_column_int64(rows, 4));
            if (!wasRepaired && run.repaired)
                rewriteAverages(run, put, true);
            RawDays::Day &position = run.days.back();
            if (position.written != 0) {
                sqlite3_bind_int64(put, 1, position.written);
            } else {
                sqlite3_bind_text(add, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                sqlite3_bind_int(add, 2, day);
            }
            sqlite3_stmt *write = position.written != 0 ? put : add;
            const int shift = write == put ? 0 : 1;
            sqlite3_bind_int64(write, 2 + shift, position.balance);
            sqlite3_bind_int64(write, 3 + shift, position.cost);
            sqlite3_bind_int64(write, 4 + shift, run.average(position));
            bench::stepOnce(write);
            if (position.written == 0)
                position.written = sqlite3_last_insert_rowid(db);
            writeDone(db);
        }
        finishProduct();
        bench::exec(db, "COMMIT");
        for (auto *s : {rows, before, product, add, put})
            sqlite3_finalize(s);
    }

    // Every day written so far takes its replayed average (the current one is written
    // after the call when `beforeCurrent`).
    void rewriteAverages(const RawDays &days, sqlite3_stmt *put, bool beforeCurrent)
    {
        for (const RawDays::Day &day : days.days) {
            if (day.written == 0 || (beforeCurrent && &day == &days.days.back()))
                continue;
            sqlite3_bind_int64(put, 1, day.written);
            sqlite3_bind_int64(put, 2, day.balance);
            sqlite3_bind_int64(put, 3, day.cost);
            sqlite3_bind_int64(put, 4, days.average(day));
            bench::stepOnce(put);
            writeDone(db);
        }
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
        sqlite3_stmt *product = bench::prepared(
            db, "SELECT _position, _changes, ESTOQUEATUAL, PRECOCUSTOMEDIO FROM PRODUTO WHERE "
                "CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 AND (CODIGOFILIAL <> 0 OR "
                "CODIGOPRODUTO <> '')");
        sqlite3_stmt *put = bench::prepared(
            db, "UPDATE PRODUTO SET ESTOQUEATUAL = ?2, PRECOCUSTOMEDIO = ?4, _changes = "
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
        for (sqlite3_stmt *s : {positions, later, product, lastAudit, latestAudit})
            bench::printQueryPlan(db, s);
        sqlite3_bind_int(positions, 1, firstDay);
        sqlite3_bind_int(positions, 2, lastDay);
        QByteArray code, key, searchKey;
        bool started = false, skipped = false;
        bench::exec(db, "BEGIN IMMEDIATE");
        while (sqlite3_step(positions) == SQLITE_ROW) {
            const char *rowCode = text(positions, 0);
            const bool first = !started || qstricmp(rowCode, code.constData()) != 0;
            if (first) {
                started = true;
                code = rowCode;
                key = code.toUpper();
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
            const sqlite3_int64 balance = sqlite3_column_int64(positions, 1);
            const sqlite3_int64 stock = sqlite3_column_int64(product, 2);
            sqlite3_int64 average = sqlite3_column_int64(product, 3);
            if (first) { // more stock than its movements give: kept, listed by the engine
                const auto found = unexplained.constFind(key);
                if (found != unexplained.cend() && stock > *found) {
                    skipped = true;
                    sqlite3_reset(product);
                    continue;
                }
            }
            const auto repaired = repairedAverages.constFind(key);
            const bool newAverage = repaired != repairedAverages.cend() && *repaired != average;
            if (!newAverage && stock == balance) {
                sqlite3_reset(product);
                continue; // nothing to change: no write, no audit entry
            }
            if (newAverage)
                average = *repaired;
            sqlite3_bind_int64(put, 1, sqlite3_column_int64(product, 0));
            sqlite3_bind_int64(put, 2, balance);
            sqlite3_bind_int64(put, 3, sqlite3_column_int64(product, 1));
            sqlite3_bind_int64(put, 4, average);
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
    sqlite3_stmt *addRow = nullptr;
    int pendingData = 0, pendingWork = 0;
    QHash<QByteArray, sqlite3_int64> repairedAverages; // by the code in capitals
    QHash<QByteArray, sqlite3_int64> unexplained;
};

void BM_RawRebuild(benchmark::State &state)
{
    const int64_t items = state.range(0);
    prepareRebuildFolder(items);
    ProdutoRecord image; // a product's image, as the audit trail keeps it
    image.CODIGOFILIAL = 1;
    image.NOMEPRODUTO = "PRODUTO";
    const QByteArray bytes = image.image();
    const RunCheck check(items);
    for (auto _ : state) {
        QTemporaryDir workFolder;
        RawRebuild raw(rebuildFolder(items), workFolder.path());
        raw.deletePositions();
        raw.gather(
            "SELECT FORNECE, NUMERONOTAF, SERIE, DATAMOVIMENTO, CANCELADA, DATACANCELA FROM "
            "COMPRAS WHERE CODIGOFILIAL = 1 AND DATAMOVIMENTO BETWEEN 0 AND ?1 AND "
            "(CODIGOFILIAL <> 0 OR DATAMOVIMENTO <> 0) ORDER BY CODIGOFILIAL, DATAMOVIMENTO",
            "SELECT CODIGOPRODUTO, QUANTIDADE, PRECOCUSTO, CANCELADA, DATACANCELA FROM MOVENTRA "
            "WHERE CODIGOFILIAL = 1 AND FORNECEDOR = ?1 AND NUMERONOTAF = ?2 AND SERIE = ?3 "
            "COLLATE TREV_NOCASE AND (CODIGOFILIAL <> 0 OR FORNECEDOR <> 0 OR NUMERONOTAF <> 0 "
            "OR SERIE <> '')",
            RawDays::purchase, RawDays::cancelledPurchase, 1);
        raw.gather(
            "SELECT CODIGOCLIENTE, NUMERONOTAF, SERIE, DATAMOVIMENTO, CANCELADA, DATACANCELA "
            "FROM VENDAS WHERE CODIGOFILIAL = 1 AND DATAMOVIMENTO BETWEEN 0 AND ?1 AND "
            "(CODIGOFILIAL <> 0 OR CODIGOVENDED <> 0 OR DATAMOVIMENTO <> 0) "
            "ORDER BY CODIGOFILIAL, CODIGOVENDED, DATAMOVIMENTO",
            "SELECT CODIGOPRODUTO, QUANTIDADE, PRECO, CANCELADA, DATACANCELA FROM MOVVENDA "
            "WHERE CODIGOFILIAL = 1 AND CODIGOCLIENTE = ?1 AND NUMERONOTAF = ?2 AND SERIE = ?3 "
            "COLLATE TREV_NOCASE AND (CODIGOFILIAL <> 0 OR CODIGOCLIENTE <> 0 OR "
            "NUMERONOTAF <> 0 OR SERIE <> '')",
            RawDays::exit, RawDays::cancelledExit, 100);
        raw.gatherAdjustments();
        raw.gatherDeliveries();
        raw.consolidate();
        raw.updateProducts(bytes);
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
