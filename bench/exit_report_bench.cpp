// The exits-by-date report (its exits read by key) recorded headless over 1,000,000 items (100,000
// exits, 10 stock rooms, 100 days) in the runner's slices, its pages written to temporary page
// files as a long run keeps them; beside it one raw SQL statement that joins the exits and their
// items in the report's order and sums each day. Both check their day sums against each other once.
#include "BenchSupport.h"
#include "reports/ExitReport.h"
#include "reports/ExitRows.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ReportSink.h"
#include "shell/run/RunEngine.h"

#include "data/files/FILIAIS.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "platform/files/Transaction.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/report/PageRecorder.h"
#include "platform/rt/Context.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>

namespace {

using namespace data;

// The first number of each pair gives the full size: 10 rooms * 100 days * 100 exits a day are
// 100,000 exits, and with itemsPerExit 1,000,000 items. The second gives a small run of 2 * 5 * 5
// = 50 exits and 500 items.
const int exitRooms = bench::sized(10, 2);
const int exitDays = bench::sized(100, 5);
const int exitsPerDay = bench::sized(100, 5); // per stock room
// Must stay at 10 or more: the fill cancels the item with index 9 of some exits.
constexpr int itemsPerExit = 10;
// Item codes are taken modulo this number, so each item finds its product in its own room.
constexpr int productsPerRoom = 500;
constexpr int32_t firstDay = 80000;

// The same list serves to prepare the folder and to open and close the files around the report.
std::vector<files::DataFile *> exitFiles()
{
    return {&VENDAS, &MOVVENDA, &PRODUTO, &FILIAIS, &USUARIO};
}

QString exitFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_exit_report_bench");
}

// Day sums in cents by (stock room, day).
using DaySums = std::map<std::pair<int, int>, long long>;

// Both benchmarks call this first; the static flag lets only the first call in a process do the
// work.
void prepareExits()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::prepareDataFolder(exitFolder(), exitFiles(), [] {
        USUARIO.rec().clear();
        USUARIO.rec().EMITE_ZEBRAS = 1;
        USUARIO.add();
        for (int room = 1; room <= exitRooms; ++room) {
            // One transaction holds a room together with its 500 products.
            files::Transaction tx({&FILIAIS, &PRODUTO}, 5);
            FILIAIS.rec().clear();
            FILIAIS.rec().CODIGOFILIAL = room;
            FILIAIS.rec().NOMEFILIAL = QStringLiteral("Almoxarifado %1").arg(room);
            FILIAIS.add();
            for (int p = 0; p < productsPerRoom; ++p) {
                auto &pro = PRODUTO.rec();
                pro.clear();
                pro.CODIGOFILIAL = room;
                // Padded to five digits, so product 7 is P00007. The items below build their codes
                // with the same pattern, and the join on CODIGOPRODUTO depends on that.
                pro.CODIGOPRODUTO = QStringLiteral("P%1").arg(p, 5, 10, QLatin1Char('0'));
                pro.NOMEPRODUTO = QStringLiteral("Parafuso sextavado de aço inox %1 mm").arg(p);
                pro.EMBALAGEM = QStringLiteral("CX");
                pro.QUANTEMBALAGEM = 100;
                PRODUTO.add();
            }
            tx.commit();
        }
        for (int room = 1; room <= exitRooms; ++room)
            for (int day = 0; day < exitDays; ++day) {
                // One transaction for each room and day: at full size 100 exits and their 1,000
                // items.
                files::Transaction tx({&VENDAS, &MOVVENDA}, 5);
                for (int k = 0; k < exitsPerDay; ++k) {
                    // Numbers run on through the days of a room: day 2, k 5 gives 205. Each room
                    // starts again at 0, so an exit is identified only together with its
                    // CODIGOFILIAL.
                    const int number = day * exitsPerDay + k;
                    auto &ven = VENDAS.rec();
                    ven.clear();
                    ven.CODIGOFILIAL = room;
                    ven.CODIGOCLIENTE = k % 20 + 1;
                    ven.NUMERONOTAF = number;
                    ven.SERIE = QStringLiteral("1");
                    ven.DATAMOVIMENTO = firstDay + day;
                    ven.DATAEMISSAO = firstDay + day;
                    ven.CODIGOVENDED = k % 50;
                    // Number 205 gives 2055 units, or 20.55. This value is independent of the
                    // items' totals, and the raw day sums don't use it.
                    ven.VALORNOTAFISCAL = rt::Decimal::fromUnits(number * 10 + 5, 2);
                    // Numbers 3, 100, 197 and so on are cancelled. Even the small run has one in
                    // each room, number 3, so the filter on cancelled exits is exercised at both
                    // sizes.
                    if (number % 97 == 3)
                        ven.CANCELADA = QStringLiteral("C");
                    VENDAS.add();
                    for (int i = 0; i < itemsPerExit; ++i) {
                        auto &movv = MOVVENDA.rec();
                        movv.clear();
                        movv.CODIGOFILIAL = room;
                        // Room, client, number and series together link an item to its exit, so
                        // they must equal the values written to VENDAS above.
                        movv.CODIGOCLIENTE = ven.CODIGOCLIENTE;
                        movv.NUMERONOTAF = number;
                        movv.SERIE = QStringLiteral("1");
                        movv.CODIGOPRODUTO = QStringLiteral("P%1").arg(
                            (number * 7 + i) % productsPerRoom, 5, 10, QLatin1Char('0'));
                        movv.QUANTIDADE = rt::Decimal::fromUnits(10000 + i, 4);
                        movv.PRECO = rt::Decimal::fromUnits(100 + i, 2);
                        // Not quantity times price, but a spread of values below 1000.00: number
                        // 205, item 3 gives 2665 + 21 = 2686, or 26.86. The modulo wraps from
                        // number 7692 on, where item 1 gives 100003 and so 0.03.
                        movv.VALORTOTAL = rt::Decimal::fromUnits((number * 13 + i * 7) % 100000, 2);
                        // Exits whose number ends in 0 lose their last item but remain in the
                        // report's range, so item cancellation is tested apart from exit
                        // cancellation.
                        if (i == 9 && number % 10 == 0)
                            movv.CANCELADA = QStringLiteral("C");
                        MOVVENDA.add();
                    }
                }
                tx.commit();
            }
    });
}

// These ranges are shared state and must be set before the report's SelectionCopy is made. Both
// ends are included: 100 days from 80000 end at 80099. rawDaySums binds the same limits by hand,
// so change them together.
void setExitRanges()
{
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Numero2 = exitRooms;
    shell::SelectionRanges::Data1 = firstDay;
    shell::SelectionRanges::Data2 = firstDay + exitDays - 1;
}

// The "Total Data:" values of recorded pages, in order.
std::vector<long long> recordedDaySums(const report::PageRecorder &pages)
{
    std::vector<long long> sums;
    for (int p = 0; p < pages.pageCount(); ++p) {
        const QStringList texts = pages.page(p)->texts();
        // Starts at 1 because the value is read from the text before the label.
        for (qsizetype i = 1; i < texts.size(); ++i)
            if (texts[i] == u"Total Data:") { // drawn after its value
                QString value = texts[i - 1];
                // The thousands points go first, and only then does the comma become the decimal
                // point: "1.234,56" turns into "1234.56", which is 123456 cents. In the other
                // order the decimal point would be removed too.
                value.remove(u'.').replace(u',', u'.');
                sums.push_back((long long)rt::Decimal::parse(value.trimmed())->rounded(2).units());
            }
    }
    return sums;
}

// Returns one sum in cents for each room and day that has rows, in that order. A null state means
// that a failed prepare is reported only by the empty result; *rows is then left as it was.
std::vector<long long> rawDaySums(benchmark::State *state, long long *rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(qPrintable(exitFolder() + QStringLiteral("/trevolandime.db3")), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    // The filters drop cancelled exits and cancelled items. The LEFT JOIN keeps an item whose
    // product is absent, so its value still counts. Room and day must lead the ORDER BY, since the
    // loop below starts a new sum whenever either changes.
    const char *sql =
        "SELECT v.CODIGOFILIAL, v.DATAMOVIMENTO, v.NUMERONOTAF, m.CODIGOPRODUTO, m.QUANTIDADE, "
        "m.PRECO, m.VALORTOTAL, p.NOMEPRODUTO, p.EMBALAGEM, p.QUANTEMBALAGEM "
        "FROM VENDAS v JOIN MOVVENDA m ON m.CODIGOFILIAL = v.CODIGOFILIAL AND "
        "m.CODIGOCLIENTE = v.CODIGOCLIENTE AND m.NUMERONOTAF = v.NUMERONOTAF AND m.SERIE = "
        "v.SERIE LEFT JOIN PRODUTO p ON p.CODIGOFILIAL = m.CODIGOFILIAL AND p.CODIGOPRODUTO = "
        "m.CODIGOPRODUTO WHERE v.CODIGOFILIAL BETWEEN ?1 AND ?2 AND v.DATAMOVIMENTO BETWEEN ?3 "
        "AND ?4 AND v.CANCELADA = '' AND m.CANCELADA = '' ORDER BY v.CODIGOFILIAL, "
        "v.DATAMOVIMENTO, v.NUMERONOTAF, v._position, m._position";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        if (state)
            state->SkipWithError(sqlite3_errmsg(db));
        // The message belongs to the connection, so it is passed on before the close.
        sqlite3_close(db);
        return {};
    }
    sqlite3_bind_int(statement, 1, 1);
    sqlite3_bind_int(statement, 2, exitRooms);
    sqlite3_bind_int(statement, 3, firstDay);
    sqlite3_bind_int(statement, 4, firstDay + exitDays - 1);
    std::vector<long long> sums;
    // No row has room or day -1, so the first row opens a sum and sums.back() has an element to
    // add to.
    int room = -1, day = -1;
    *rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int r = sqlite3_column_int(statement, 0), d = sqlite3_column_int(statement, 1);
        if (r != room || d != day) {
            sums.push_back(0);
            room = r;
            day = d;
        }
        // Fetches the columns from the product code on, so that the statement pays for reading
        // what a report line would need, not just for the sum.
        for (int c = 3; c < sqlite3_column_count(statement); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        // Column 6 is VALORTOTAL, stored as whole cents, so the sum is exact.
        sums.back() += sqlite3_column_int64(statement, 6);
        ++*rows;
    }
    // sqlite3_close refuses a connection that still has unfinalized statements.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return sums;
}

void BM_ExitsByDateReport(benchmark::State &state)
{
    prepareExits();
    setExitRanges();
    rt::Context context;
    rt::ContextScope in(context);
    for (auto *file : exitFiles())
        file->open();
    // Declared outside the loop so that the recorded pages survive it for the check after the
    // timing.
    std::unique_ptr<report::PageRecorder> pages;
    // Taken once the data is prepared and the files are open, so the rise to peak_MB belongs to
    // the report.
    state.counters["peak_before_MB"] = bench::peakMegabytes();
    for (auto _ : state) {
        files::expr::BindScope names;
        shell::SelectionCopy ranges;
        ranges.bindInCurrentScope();
        reports::ExitReport exits(reports::ExitGrouping::ByDate, ranges);
        const shell::run::ReportDeclaration declaration = exits.declaration();
        // The index is built before the rows are made. An error text ends the loop with pages
        // still null, which also skips the comparison below.
        const QString indexError = declaration.buildIndex();
        if (!indexError.isEmpty()) {
            state.SkipWithError(qPrintable(indexError));
            break;
        }
        // Grouping and ranges must be those given to ExitReport, or the rows would not fit the
        // report's day breaks.
        const std::unique_ptr<reports::KeyRows> rows =
            reports::exitRows(reports::ExitGrouping::ByDate, ranges);
        shell::run::RowSource &source = *rows;
        pages =
            std::make_unique<report::PageRecorder>(report::PageRecorder::Storage::TemporaryFiles);
        shell::run::ReportSink sink(*pages, declaration);
        // The sink sees a fixed order: opened, one document call for each exit, end, then finish
        // before the pages are counted.
        exits.opened(sink);
        long long taken = 0;
        // In the runner's slices, as a run reads them between timer ticks.
        shell::run::RunEngine engine(source, 0);
        auto step = [&] {
            exits.document(sink);
            ++taken;
            return shell::run::RowStep::Next;
        };
        // Each tick handles a slice and the next follows at once, so no timer wait is measured. If
        // start() returns anything but Running, no row is taken.
        if (engine.start() == shell::run::Outcome::Running)
            while (engine.tick(step) == shell::run::Outcome::Running) {
            }
        exits.end(sink);
        sink.finish();
        state.counters["exits"] = double(taken);
        state.counters["pages"] = double(pages->pageCount());
        state.counters["peak_MB"] = bench::peakMegabytes();
    }
    // After the timing: the day sums printed are those of the raw statement.
    long long rows = 0;
    if (pages) {
        // The sums carry no room or day and are compared by place, which works because both sides
        // run by room and then by day.
        const bool agree = recordedDaySums(*pages) == rawDaySums(nullptr, &rows);
        state.counters["sums_agree"] = agree;
        if (!agree)
            state.SkipWithError("the report's day sums differ from the raw statement's");
    }
    for (auto *file : exitFiles())
        file->close();
}

// Each pass times the whole of rawDaySums, including opening the connection and preparing the
// statement.
void BM_RawJoinedDaySums(benchmark::State &state)
{
    prepareExits();
    long long rows = 0;
    for (auto _ : state) {
        const std::vector<long long> sums = rawDaySums(&state, &rows);
        benchmark::DoNotOptimize(sums.data());
    }
    state.counters["items"] = double(rows);
}

} // namespace

BENCHMARK(BM_ExitsByDateReport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawJoinedDaySums)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin when QGuiApplication is constructed, so the variable must be
    // set before that. A value already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
