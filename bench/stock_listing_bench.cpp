// The stock position listing recorded headless over 100,000 products in 10 stock rooms (its
// products read by key through the run-time index, every record's group bands and detail laid
// out on pages recorded in memory, as the report runner does), the same products read by key
// alone and through the runner's view (the road not taken: it sorts again for every batch);
// beside them one raw SQL statement that reads the same rows in the listing's order. Each counts
// the products it took.
#include "BenchSupport.h"
#include "listings/ListingDeclaration.h"
#include "listings/RunListing.h"
#include "listings/StockPositionListing.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ReportSink.h"

#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/PRODUTO.h"
#include "platform/files/Transaction.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"
#include "platform/report/PageRecorder.h"
#include "platform/rt/Context.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace data;

// The first figures make 10 x 10000 = 100,000 products, the second ones 2 x 200 = 400.
const int stockRooms = bench::sized(10, 2);
const int productsPerRoom = bench::sized(10000, 200);
constexpr int stockGroups = 20;
constexpr int stockSuppliers = 50;

// One list serves to prepare the folder and to open and close the files in each engine benchmark,
// so a file the listing comes to read must be added here.
std::vector<files::DataFile *> stockFiles()
{
    return {&FILIAIS, &FORNECE, &GRUPO, &PRODUTO};
}

QString stockFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_stock_listing_bench");
}

void prepareStock()
{
    // Each benchmark calls this first, since a command-line filter may leave out the others; only
    // the first call in the process does the work.
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::prepareDataFolder(stockFolder(), stockFiles(), [] {
        {
            // Suppliers and groups are committed before the rooms, so the codes the products refer
            // to already exist.
            files::Transaction tx({&FORNECE, &GRUPO}, 5);
            for (int s = 1; s <= stockSuppliers; ++s) {
                FORNECE.rec().clear();
                FORNECE.rec().CODIGOFORNE = s;
                FORNECE.rec().NOMEFORNE = QStringLiteral("Fornecedor de materiais %1").arg(s);
                FORNECE.rec().TELEFONES = QStringLiteral("(63) 3215-%1").arg(s, 4, 10, QChar(u'0'));
                FORNECE.add();
            }
            for (int g = 1; g <= stockGroups; ++g) {
                GRUPO.rec().clear();
                GRUPO.rec().CODIGOGRUPO = g;
                GRUPO.rec().NOMEGRUPO = QStringLiteral("Grupo %1").arg(g);
                GRUPO.add();
            }
            tx.commit();
        }
        for (int room = 1; room <= stockRooms; ++room) {
            // One transaction per room keeps each commit to one room record and its products.
            files::Transaction tx({&FILIAIS, &PRODUTO}, 5);
            FILIAIS.rec().clear();
            FILIAIS.rec().CODIGOFILIAL = room;
            FILIAIS.rec().NOMEFILIAL = QStringLiteral("Almoxarifado %1").arg(room);
            FILIAIS.add();
            // The step 7919 is a prime that divides neither 10000 nor 200, so n takes each value
            // below productsPerRoom exactly once and the codes stay unique within a room. With
            // 10000 products, p = 1 gives 7919 and p = 2 gives 15838 % 10000 = 5838. Another room
            // size must share no factor with the step.
            for (int p = 0; p < productsPerRoom; ++p) {
                auto &pro = PRODUTO.rec();
                pro.clear();
                pro.CODIGOFILIAL = room;
                // Codes out of order against their groups and suppliers, some in lower case.
                const int n = (p * 7919) % productsPerRoom;
                // A number divisible by three gets the lower-case letter: 5838 becomes p005838,
                // while 7919 becomes P007919.
                pro.CODIGOPRODUTO = QStringLiteral("%1%2")
                                        .arg(n % 3 == 0 ? u'p' : u'P')
                                        .arg(n, 6, 10, QLatin1Char('0'));
                pro.NOMEPRODUTO = QStringLiteral("Parafuso sextavado de aço inox %1 mm").arg(n);
                // The supplier moves on only after a full round of groups, so the two codes vary
                // independently: n = 7919 gives group 20 and supplier 395 % 50 + 1 = 46. With
                // 10000 products each of the 1000 pairs gets ten; with 200, only suppliers 1 to 10
                // occur.
                pro.CODIGOGRUPO = n % stockGroups + 1;
                pro.CODIGOFORNE = (n / stockGroups) % stockSuppliers + 1;
                pro.EMBALAGEM = QStringLiteral("CX");
                pro.QUANTEMBALAGEM = 100;
                // Units are ten-thousandths, so 10000 of them make 1. Stock runs from 0 to 49
                // against a critical point of 10, which leaves one product in five below it.
                pro.ESTOQUEATUAL = rt::Decimal::fromUnits((n % 50) * 10000, 4);
                pro.PONTOCRITICO = rt::Decimal::fromUnits(10 * 10000, 4);
                PRODUTO.add();
            }
            tx.commit();
        }
    });
}

// Opens the ranges to all the rooms, suppliers and groups that prepareStock() writes. The engine
// benchmarks call it before they make their SelectionCopy.
void setStockRanges()
{
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Numero2 = stockRooms;
    shell::SelectionRanges::Numero3 = 1;
    shell::SelectionRanges::Numero4 = stockSuppliers;
    shell::SelectionRanges::Numero5 = 1;
    shell::SelectionRanges::Numero6 = stockGroups;
    shell::SelectionRanges::Numero14 = 1;
    shell::SelectionRanges::Produto1.clear();
    // Fifteen letters Z sort after any code that begins with P.
    shell::SelectionRanges::Produto2 = QString(15, u'Z');
}

// Each pass times the whole job: declaring the listing, building its index, reading the rows and
// recording the pages. Preparing the data and opening the files stay outside the loop.
void BM_StockPositionListing(benchmark::State &state)
{
    prepareStock();
    setStockRanges();
    rt::Context context;
    rt::ContextScope in(context);
    for (auto *file : stockFiles())
        file->open();
    for (auto _ : state) {
        files::expr::BindScope names;
        const shell::SelectionCopy ranges;
        const listings::ListingDeclaration listing = listings::stockPositionListing(ranges);
        listings::ListingRun run(listing);
        const shell::run::ReportDeclaration declaration = run.declaration();
        // An empty text means success. The index has to be built before rows() is read; on failure
        // the break leaves only the loop, so the files are still closed below.
        const QString indexError = declaration.buildIndex();
        if (!indexError.isEmpty()) {
            state.SkipWithError(qPrintable(indexError));
            break;
        }
        const std::unique_ptr<shell::run::RowSource> rows = listing.rows();
        report::PageRecorder pages; // in memory, as the report runner records them
        shell::run::ReportSink sink(pages, declaration);
        // The run is given the sink before the first record, and the bands of record() and end()
        // then go to that same sink through print.
        run.opened(sink);
        auto print = [&sink](const report::Band &band) { sink.print(band); };
        long long taken = 0;
        while (rows->next() == shell::run::RowSource::Read::Row) {
            run.record(print);
            ++taken;
        }
        // The closing bands must be printed before the sink is finished, and the pages are counted
        // only after that.
        run.end(print);
        sink.finish();
        state.counters["products"] = double(taken);
        state.counters["pages"] = double(pages.pageCount());
    }
    for (auto *file : stockFiles())
        file->close();
}

// The same products read by key alone, nothing laid out: what the reading costs.
void BM_StockRowsByKey(benchmark::State &state)
{
    prepareStock();
    setStockRanges();
    rt::Context context;
    rt::ContextScope in(context);
    for (auto *file : stockFiles())
        file->open();
    for (auto _ : state) {
        const shell::SelectionCopy ranges;
        const listings::ListingDeclaration listing = listings::stockPositionListing(ranges);
        // Index building is timed here as in the full listing, so the gap between the two figures
        // is mainly the cost of the bands and pages.
        const QString indexError = listing.buildIndex();
        if (!indexError.isEmpty()) {
            state.SkipWithError(qPrintable(indexError));
            break;
        }
        const std::unique_ptr<shell::run::RowSource> rows = listing.rows();
        long long taken = 0;
        while (rows->next() == shell::run::RowSource::Read::Row)
            ++taken;
        state.counters["products"] = double(taken);
    }
    for (auto *file : stockFiles())
        file->close();
}

// The same products through the runner's view over the run-time index's components and the
// listing's filter: the road the listing does not take.
void BM_StockRowsByView(benchmark::State &state)
{
    prepareStock();
    setStockRanges();
    rt::Context context;
    rt::ContextScope in(context);
    for (auto *file : stockFiles())
        file->open();
    for (auto _ : state) {
        files::expr::BindScope names;
        shell::SelectionCopy ranges;
        // The filter below names Numero1 to Numero6, Produto1 and Produto2 as text, so they must
        // be bound before the view is read.
        ranges.bindInCurrentScope();
        files::DataFileViewTable table(PRODUTO);
        files::View view(table);
        // UPPER in the last component lets p005838 sort before P007919; by plain character order
        // every lower-case code would follow the upper-case ones.
        view.setOrder(QStringLiteral(
            "+PRO:CODIGOFILIAL,+PRO:CODIGOGRUPO,+PRO:CODIGOFORNE,+UPPER(PRO:CODIGOPRODUTO)"));
        view.setStart({files::expr::Value::number(ranges.Numero1)});
        // Both sides are raised to upper case because a lower-case p sorts after Z: compared as
        // they stand, a third of the codes would fall outside the upper bound.
        view.setFilter(QStringLiteral(
            "PRO:CODIGOFILIAL >= Numero1 AND PRO:CODIGOFILIAL <= Numero2 AND PRO:CODIGOFORNE >= "
            "Numero3 AND PRO:CODIGOFORNE <= Numero4 AND PRO:CODIGOGRUPO >= Numero5 AND "
            "PRO:CODIGOGRUPO <= Numero6 AND UPPER(PRO:CODIGOPRODUTO) >= UPPER(Produto1) AND "
            "UPPER(PRO:CODIGOPRODUTO) <= UPPER(Produto2)"));
        bench::readEveryRecord(state, view);
    }
    for (auto *file : stockFiles())
        file->close();
}

// Opens its own read-only connection on every pass, so opening the database and preparing the
// statement are part of the time.
void BM_RawStockRows(benchmark::State &state)
{
    prepareStock();
    long long rows = 0;
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(qPrintable(stockFolder() + QStringLiteral("/trevolandime.db3")), &db,
                        SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        // Only the room is restricted, as the seeded suppliers, groups and codes all lie within
        // the listing's ranges. NOCASE folds ASCII letters, which orders these codes as UPPER does
        // in the view.
        const char *sql =
            "SELECT CODIGOFILIAL, CODIGOGRUPO, CODIGOFORNE, CODIGOPRODUTO, NOMEPRODUTO, EMBALAGEM, "
            "QUANTEMBALAGEM, PONTOCRITICO, ESTOQUEATUAL FROM PRODUTO WHERE CODIGOFILIAL BETWEEN 1 "
            "AND ?1 ORDER BY CODIGOFILIAL, CODIGOGRUPO, CODIGOFORNE, CODIGOPRODUTO COLLATE NOCASE";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            // The message belongs to the connection, so it is handed over before the close.
            state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
            break;
        }
        sqlite3_bind_int(statement, 1, stockRooms);
        rows = bench::readEveryColumn(statement);
        sqlite3_close(db);
    }
    state.counters["products"] = double(rows);
}

} // namespace

// Fixed counts keep the library from repeating these long passes to reach its minimum time; the
// raw figure is the mean of two passes.
BENCHMARK(BM_StockPositionListing)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StockRowsByKey)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StockRowsByView)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawStockRows)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    // The platform is chosen when QGuiApplication is constructed, so the variable must be set
    // before it. A value already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
