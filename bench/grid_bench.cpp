// The product grid over 1,000,000 exit items (10 stock rooms, 24 months, 20 departments):
// the builder fills a run's work file with the items of one stock room and the load
// reads it into the cross-tab model; beside it one raw SQL statement that sums the same
// items by row text and month. Both check their cells against each other once.
#include "BenchSupport.h"
#include "grids/GridBuilders.h"
#include "grids/GridLoad.h"
#include "grids/GridWork.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ProcessDeclaration.h"
#include "shell/run/ProcessWindow.h"

#include "data/files/CLIENTES.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_6.h"
#include "platform/files/Transaction.h"
#include "platform/gridlib/CrossTab.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>

namespace {

using namespace data;

constexpr int gridRooms = 10;
constexpr int gridMonths = 24;
constexpr int exitsPerMonth = 420; // per stock room
constexpr int gridItemsPerExit = 10;
constexpr int gridProducts = 500;
constexpr int gridDepartments = 20;

std::vector<files::DataFile *> gridFiles()
{
    return {&VENDAS, &MOVVENDA, &PRODUTO, &CLIENTES};
}

QString gridFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_grid_bench");
}

int32_t gridDay(int month, int k)
{
    return rt::makeDate(month % 12 + 1, k % 28 + 1, 2023 + month / 12);
}

void prepareGridData()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::prepareDataFolder(gridFolder(), gridFiles(), [] {
        {
            files::Transaction tx({&CLIENTES, &PRODUTO}, 5);
            for (int d = 1; d <= gridDepartments; ++d) {
                CLIENTES.rec().clear();
                CLIENTES.rec().CODIGOCLIENTE = d;
                CLIENTES.rec().NOMECLIENTE = QStringLiteral("Departamento %1").arg(d);
                CLIENTES.add();
            }
            for (int room = 1; room <= gridRooms; ++room)
                for (int p = 0; p < gridProducts; ++p) {
                    auto &pro = PRODUTO.rec();
                    pro.clear();
                    pro.CODIGOFILIAL = room;
                    pro.CODIGOPRODUTO = QStringLiteral("P%1").arg(p, 5, 10, QLatin1Char('0'));
                    pro.NOMEPRODUTO = QStringLiteral("Parafuso sextavado inox %1 mm").arg(p);
                    PRODUTO.add();
                }
            tx.commit();
        }
        for (int room = 1; room <= gridRooms; ++room)
            for (int month = 0; month < gridMonths; ++month) {
                files::Transaction tx({&VENDAS, &MOVVENDA}, 5);
                for (int k = 0; k < exitsPerMonth; ++k) {
                    const int number = month * exitsPerMonth + k;
                    auto &ven = VENDAS.rec();
                    ven.clear();
                    ven.CODIGOFILIAL = room;
                    ven.CODIGOCLIENTE = k % gridDepartments + 1;
                    ven.NUMERONOTAF = number;
                    ven.SERIE = QStringLiteral("1");
                    ven.DATAMOVIMENTO = gridDay(month, k);
                    if (number % 97 == 3)
                        ven.CANCELADA = QStringLiteral("C");
                    VENDAS.add();
                    for (int i = 0; i < gridItemsPerExit; ++i) {
                        auto &movv = MOVVENDA.rec();
                        movv.clear();
                        movv.CODIGOFILIAL = room;
                        movv.CODIGOCLIENTE = ven.CODIGOCLIENTE;
                        movv.NUMERONOTAF = number;
                        movv.SERIE = QStringLiteral("1");
                        movv.CODIGOPRODUTO = QStringLiteral("P%1").arg((number * 7 + i) % 40, 5, 10,
                                                                       QLatin1Char('0'));
                        movv.QUANTIDADE = rt::Decimal::fromUnits(10000 + i * 55 + number % 7, 4);
                        if (i == 9 && number % 10 == 0)
                            movv.CANCELADA = QStringLiteral("C");
                        MOVVENDA.add();
                    }
                }
                tx.commit();
            }
    });
}

void setGridRanges()
{
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Data1 = gridDay(0, 0);
    shell::SelectionRanges::Data2 = gridDay(gridMonths - 1, 27);
}

// Cents by (row text, month).
using GridCells = std::map<std::pair<QString, QString>, long long>;

GridCells rawGridCells(benchmark::State *state, long long *items)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(qPrintable(gridFolder() + QStringLiteral("/trevolandime.db3")), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    // Day 0 is 28 December 1800; each item is rounded to cents before it is summed.
    const char *sql =
        "SELECT substr(rtrim(coalesce(p.NOMEPRODUTO, '')) || '-' || "
        "rtrim(coalesce(c.NOMECLIENTE, '')), 1, 50) AS rowtext, "
        "strftime('%Y%m', '1800-12-28', '+' || v.DATAMOVIMENTO || ' days') AS month, "
        "SUM((m.QUANTIDADE + 50) / 100), COUNT(*) "
        "FROM VENDAS v JOIN MOVVENDA m ON m.CODIGOFILIAL = v.CODIGOFILIAL AND "
        "m.CODIGOCLIENTE = v.CODIGOCLIENTE AND m.NUMERONOTAF = v.NUMERONOTAF AND m.SERIE = "
        "v.SERIE LEFT JOIN PRODUTO p ON p.CODIGOFILIAL = m.CODIGOFILIAL AND p.CODIGOPRODUTO = "
        "m.CODIGOPRODUTO LEFT JOIN CLIENTES c ON c.CODIGOCLIENTE = v.CODIGOCLIENTE "
        "WHERE v.CODIGOFILIAL = ?1 AND v.DATAMOVIMENTO BETWEEN ?2 AND ?3 AND v.CANCELADA = '' "
        "AND m.CANCELADA = '' GROUP BY rowtext, month";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        if (state)
            state->SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return {};
    }
    sqlite3_bind_int(statement, 1, shell::SelectionRanges::Numero1);
    sqlite3_bind_int(statement, 2, shell::SelectionRanges::Data1);
    sqlite3_bind_int(statement, 3, shell::SelectionRanges::Data2);
    GridCells cells;
    *items = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const QString row =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        const QString month =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
        cells[{row, month}] = sqlite3_column_int64(statement, 2);
        *items += sqlite3_column_int64(statement, 3);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return cells;
}

GridCells modelCells(const gridlib::CrossTab &tab)
{
    GridCells cells;
    for (const gridlib::CrossTabCell &cell : tab.cells())
        cells[{cell.row.trimmed(), cell.column.trimmed()}] = cell.total1.rounded(2).units();
    return cells;
}

// Runs a coroutine to its end, letting the event loop turn meanwhile.
template <class T> void gridFinish(QCoro::Task<T> task)
{
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        co_await task;
        done = true;
    };
    QCoro::Task<> running = runner();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void BM_ProductGridBuildAndLoad(benchmark::State &state)
{
    prepareGridData();
    setGridRanges();
    shell::run::processTickInterval = 1;
    GridCells model;
    for (auto _ : state) {
        rt::Context context;
        rt::ContextScope in(context);
        grids::GridWork work;
        gridFinish(grids::fillGridWork(grids::GridKind::Produto));
        gridlib::CrossTab tab;
        {
            shell::run::ProcessWindow::Look look;
            look.cancelButton = false;
            shell::run::ProcessWindow progress(QStringLiteral("Lendo Arquivo"), look);
            gridFinish(grids::loadGridCells(tab, progress));
            progress.close();
        }
        tab.scanCells();
        tab.sort();
        state.counters["records"] = double(tab.grandCount());
        state.counters["cells"] = double(tab.cells().size());
        model = modelCells(tab);
    }
    long long items = 0;
    const GridCells raw = rawGridCells(nullptr, &items);
    state.counters["cells_agree"] = model == raw;
    if (model != raw && !model.empty() && !raw.empty())
        qWarning("model %s %s %lld, raw %s %s %lld", qPrintable(model.begin()->first.first),
                 qPrintable(model.begin()->first.second), model.begin()->second,
                 qPrintable(raw.begin()->first.first), qPrintable(raw.begin()->first.second),
                 raw.begin()->second);
}

void BM_RawGroupedGridCells(benchmark::State &state)
{
    prepareGridData();
    setGridRanges();
    long long items = 0;
    for (auto _ : state) {
        const GridCells cells = rawGridCells(&state, &items);
        benchmark::DoNotOptimize(cells.size());
    }
    state.counters["items"] = double(items);
}

} // namespace

BENCHMARK(BM_ProductGridBuildAndLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawGroupedGridCells)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
