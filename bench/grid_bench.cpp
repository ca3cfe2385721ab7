// The product grid over 1,000,000 exit items (10 stock rooms, 24 months, 20 departments;
// GRID_BENCH_ROOMS=1 puts all of them in the one stock room): the builder fills a run's
// work file with the items of one stock room and the load reads it into the cross-tab
// model. Beside it a twin that follows the builder's algorithm by hand on connections set
// up as the engine's (the same run-time index, the same keyed reads with the partial
// indexes' terms: a document's items by one equality query, each product's and each
// department's name once a run; the same work-file rows 25 documents a transaction; the same load
// into the model), and one GROUP BY that sums the same items (not the same work). All three check
// their cells against each other. The twins work on a copy of the data folder of their own,
// so nothing they build is ever read by the engine; the builder's case fails when the
// engine's file holds an index the program does not make. The builder and its twin each
// make one untimed run first: a process's first run grows the heap and the page caches,
// and whichever case ran second found them grown by the first.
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
#include "grids/GridCells.h"
#include "platform/files/Connection.h"
#include "platform/files/CreateRoots.h"
#include "platform/files/TableSchema.h"
#include "platform/files/Transaction.h"
#include "platform/gridlib/CrossTab.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <array>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>

namespace {

using namespace data;

int gridRooms()
{
    const int rooms = qEnvironmentVariableIntValue("GRID_BENCH_ROOMS");
    return rooms > 0 ? rooms : bench::sized(10, 2);
}
constexpr int gridMonths = 24;
int exitsPerMonth() // per stock room: 1,008,000 items in all, whatever the rooms
{
    return bench::sized(4200, 20) / gridRooms();
}
constexpr int gridItemsPerExit = 10;
constexpr int gridProducts = 500;
constexpr int gridDepartments = 20;

std::vector<files::DataFile *> gridFiles()
{
    return {&VENDAS, &MOVVENDA, &PRODUTO, &CLIENTES};
}

QString gridFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_grid_bench_%1").arg(gridRooms());
}

// The twins' copy of the data folder, made anew from the engine's once a run.
QString twinDataFolder()
{
    static const QString folder = [] {
        const QString copy = gridFolder() + QStringLiteral("_twin");
        QDir(copy).removeRecursively();
        QDir().mkpath(copy);
        const QString name = QStringLiteral("/trevolandime.db3");
        if (!QFile::copy(gridFolder() + name, copy + name))
            qFatal("twin: the data folder could not be copied to %s", qPrintable(copy));
        return copy;
    }();
    return folder;
}

// Indexes in the engine's data file that no declaration of the program makes: none of
// its files' keys, nor a run-time index of one of its INDEX keys.
QStringList foreignIndexes()
{
    QStringList made, runTime;
    for (files::DataFile *file : gridFiles()) {
        const auto schema = files::TableSchema::of(file->layout(), file->label());
        const auto &keys = file->layout().keys;
        for (size_t k = 0; k < keys.size(); ++k) {
            const QString name = QString::fromUtf8(schema->keys()[k].indexName).remove(u'"');
            if (!name.isEmpty())
                made << name;
            if (keys[k].flags & files::Index) // components given when built
                runTime << file->label() + QStringLiteral("__") + keys[k].name + u'_';
        }
    }
    sqlite3 *db = nullptr;
    sqlite3_open_v2(qPrintable(gridFolder() + QStringLiteral("/trevolandime.db3")), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL",
                       -1, &s, nullptr);
    QStringList foreign;
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        const bool ours = made.contains(name) ||
                          std::any_of(runTime.begin(), runTime.end(), [&](const QString &prefix) {
                              return name.startsWith(prefix);
                          });
        if (!ours)
            foreign << name;
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return foreign;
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
            for (int room = 1; room <= gridRooms(); ++room)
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
        for (int room = 1; room <= gridRooms(); ++room)
            for (int month = 0; month < gridMonths; ++month) {
                files::Transaction tx({&VENDAS, &MOVVENDA}, 5);
                for (int k = 0; k < exitsPerMonth(); ++k) {
                    const int number = month * exitsPerMonth() + k;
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
    sqlite3_open_v2(qPrintable(twinDataFolder() + QStringLiteral("/trevolandime.db3")), &db,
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
        "AND (v.CODIGOFILIAL<>0 OR v.DATAMOVIMENTO<>0) "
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

// ---- the builder's algorithm by hand ----

QString columnText(sqlite3_stmt *s, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, column)),
                             sqlite3_column_bytes(s, column));
}

// Every column of the row, as the engine decodes a whole record.
void readRow(sqlite3_stmt *s)
{
    for (int c = 0; c < sqlite3_column_count(s); ++c)
        benchmark::DoNotOptimize(sqlite3_column_text(s, c));
}

// A keyed look-up's whole row read, its name column taken; blank when nothing is found.
QString lookedUpName(sqlite3_stmt *lookup, int nameColumn)
{
    QString name;
    if (sqlite3_step(lookup) == SQLITE_ROW) {
        readRow(lookup);
        name = columnText(lookup, nameColumn);
    }
    sqlite3_reset(lookup);
    return name;
}

// The product grid's work file and load, written out: the exits of the stock room in
// the run-time index's order under the filter; per exit its department (read by key the
// first time the run meets it) and its items equal to its key (CHAVE_01, NOCASE, its
// partial term); per item not cancelled its product's name, read by key (CHAVE_01,
// partial) the first time the run meets it, and one WORK_6 row, the rows of 25 exits in
// one transaction of the work file's (the exits' statement, stepped throughout, keeps
// every read in one read transaction); then the work file in record order into the model.
void twinGrid(gridlib::CrossTab &tab, const QString &workFolder)
{
    QDir(workFolder).removeRecursively();
    QDir().mkpath(workFolder);
    const auto data =
        files::Connection::open(twinDataFolder() + QStringLiteral("/trevolandime.db3"), false);
    const auto work =
        files::Connection::open(workFolder + QStringLiteral("/trevolandime.db3"), true);
    if (!data || !work)
        qFatal("twin: no connection");
    work->exec(files::TableSchema::of(WORK_6.layout(), QStringLiteral("WORK_6"))
                   ->createTable()
                   .constData());
    // The run-time index the builder builds (kept in the file once built): records blank
    // in both fields are left out of it.
    data->exec("CREATE INDEX IF NOT EXISTS twin_VENDAS_rt ON VENDAS(CODIGOFILIAL,DATAMOVIMENTO) "
               "WHERE (CODIGOFILIAL<>0 OR DATAMOVIMENTO<>0)");
    sqlite3_stmt *count = data->prepare("SELECT COUNT(*) FROM VENDAS");
    sqlite3_step(count);
    benchmark::DoNotOptimize(sqlite3_column_int64(count, 0));
    sqlite3_reset(count);
    sqlite3_stmt *exits = data->prepare(
        "SELECT * FROM VENDAS WHERE CODIGOFILIAL=?1 AND DATAMOVIMENTO>=?2 AND DATAMOVIMENTO<=?3 "
        "AND CANCELADA='' AND (CODIGOFILIAL<>0 OR DATAMOVIMENTO<>0) "
        "ORDER BY CODIGOFILIAL,DATAMOVIMENTO,_position");
    sqlite3_stmt *department =
        data->prepare("SELECT * FROM CLIENTES WHERE CODIGOCLIENTE=?1 AND (CODIGOCLIENTE<>0) "
                      "ORDER BY CODIGOCLIENTE,_position LIMIT 1");
    sqlite3_stmt *items = data->prepare(
        "SELECT * FROM MOVVENDA WHERE CODIGOFILIAL=?1 AND CODIGOCLIENTE=?2 AND NUMERONOTAF=?3 "
        "AND SERIE COLLATE TREV_NOCASE=?4 AND _position>0 AND (CODIGOFILIAL<>0 OR "
        "CODIGOCLIENTE<>0 OR NUMERONOTAF<>0 OR SERIE<>'') ORDER BY CODIGOFILIAL,CODIGOCLIENTE,"
        "NUMERONOTAF,SERIE COLLATE TREV_NOCASE,_position");
    sqlite3_stmt *product = data->prepare(
        "SELECT * FROM PRODUTO WHERE CODIGOFILIAL=?1 AND CODIGOPRODUTO=?2 AND "
        "(CODIGOFILIAL<>0 OR CODIGOPRODUTO<>'') ORDER BY CODIGOFILIAL,CODIGOPRODUTO,_position "
        "LIMIT 1");
    sqlite3_stmt *add = work->prepare(
        "INSERT INTO WORK_6(NOMEGRUPO,CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,NOMEFABRICANTE,"
        "EMBALAGEM,PRECOVENDA,PROMOCAO,ULTIMA_COMPRA,NOMEFORNE) "
        "VALUES(?1,0,'',?2,'','',?3,0,0,'')");
    if (!exits || !department || !items || !product || !add)
        qFatal("twin: %s", sqlite3_errmsg(data->db()));
    sqlite3_bind_int(exits, 1, shell::SelectionRanges::Numero1);
    sqlite3_bind_int(exits, 2, shell::SelectionRanges::Data1);
    sqlite3_bind_int(exits, 3, shell::SelectionRanges::Data2);
    const auto column = [](sqlite3_stmt *s, const char *name) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            if (qstrcmp(sqlite3_column_name(s, c), name) == 0)
                return c;
        qFatal("twin: no column %s", name);
        return -1;
    };
    const int exitRoom = column(exits, "CODIGOFILIAL"), exitClient = column(exits, "CODIGOCLIENTE"),
              exitNumber = column(exits, "NUMERONOTAF"), exitSeries = column(exits, "SERIE"),
              exitDate = column(exits, "DATAMOVIMENTO");
    const int departmentName = column(department, "NOMECLIENTE");
    const int itemCode = column(items, "CODIGOPRODUTO"), itemQuantity = column(items, "QUANTIDADE"),
              itemCancelled = column(items, "CANCELADA");
    const int productName = column(product, "NOMEPRODUTO");
    int inSlice = 0;
    std::map<std::pair<int, QByteArray>, QString> names;
    std::map<qint64, QString> departments;
    work->exec("BEGIN IMMEDIATE");
    while (sqlite3_step(exits) == SQLITE_ROW) {
        readRow(exits);
        if (inSlice == 25) {
            work->exec("COMMIT");
            work->exec("BEGIN IMMEDIATE");
            inSlice = 0;
        }
        ++inSlice;
        const int date = sqlite3_column_int(exits, exitDate);
        const qint64 client = sqlite3_column_int64(exits, exitClient);
        auto knownDepartment = departments.find(client);
        if (knownDepartment == departments.end()) {
            sqlite3_bind_int64(department, 1, client);
            knownDepartment =
                departments.emplace(client, lookedUpName(department, departmentName)).first;
        }
        const QString &second = knownDepartment->second;
        for (int p : {0, 1, 2, 3})
            sqlite3_bind_value(items, p + 1,
                               sqlite3_column_value(exits, std::array{exitRoom, exitClient,
                                                                      exitNumber, exitSeries}[p]));
        while (sqlite3_step(items) == SQLITE_ROW) {
            readRow(items);
            if (!columnText(items, itemCancelled).trimmed().isEmpty())
                continue;
            const std::pair<int, QByteArray> key{
                sqlite3_column_int(exits, exitRoom),
                QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(items, itemCode)),
                           sqlite3_column_bytes(items, itemCode))};
            auto known = names.find(key);
            if (known == names.end()) {
                sqlite3_bind_value(product, 1, sqlite3_column_value(exits, exitRoom));
                sqlite3_bind_value(product, 2, sqlite3_column_value(items, itemCode));
                known = names.emplace(key, lookedUpName(product, productName)).first;
            }
            const QString &name = known->second;
            const QString row = grids::gridRowText(name, u'-', second);
            const QByteArray month = grids::gridColumnKey(date).toUtf8();
            const QByteArray rowBytes = row.toUtf8();
            const rt::Decimal quantity =
                rt::Decimal::fromUnits(sqlite3_column_int64(items, itemQuantity), 4).rounded(2);
            sqlite3_bind_text(add, 1, month.constData(), int(month.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(add, 2, rowBytes.constData(), int(rowBytes.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(add, 3, sqlite3_int64(quantity.units()));
            if (sqlite3_step(add) != SQLITE_DONE)
                qFatal("twin: %s", sqlite3_errmsg(work->db()));
            sqlite3_reset(add);
        }
        sqlite3_reset(items);
    }
    sqlite3_reset(exits);
    work->exec("COMMIT");
    // The load: the work file in record order, every column, into the model.
    sqlite3_stmt *load = work->prepare("SELECT * FROM WORK_6 ORDER BY _position");
    const int loadGroup = column(load, "NOMEGRUPO"), loadRow = column(load, "NOMEPRODUTO"),
              loadValue = column(load, "PRECOVENDA");
    while (sqlite3_step(load) == SQLITE_ROW) {
        readRow(load);
        const QString row = columnText(load, loadRow);
        if (!row.trimmed().isEmpty())
            tab.loadCell(rt::Decimal::fromUnits(sqlite3_column_int64(load, loadValue), 2),
                         rt::Decimal(), row, columnText(load, loadGroup));
    }
    sqlite3_reset(load);
}

GridCells modelCells(const gridlib::CrossTab &tab)
{
    GridCells cells;
    for (const gridlib::CrossTabCell &cell : tab.cells())
        cells[{cell.row.trimmed(), cell.column.trimmed()}] = cell.total1.rounded(2).units();
    return cells;
}

// Runs a coroutine to its end, letting the event loop turn meanwhile. Between two of the
// run's timer events the loop sleeps, as the program's own does, instead of spinning
// (which counted as the engine's CPU time).
template <class T> void gridFinish(QCoro::Task<T> task)
{
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        co_await task;
        done = true;
    };
    QCoro::Task<> running = runner();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The builder's run and the load into the model, as the grid window makes them.
void engineGrid(gridlib::CrossTab &tab)
{
    rt::Context context;
    rt::ContextScope in(context);
    grids::GridWork work;
    gridFinish(grids::fillGridWork(grids::GridKind::Produto));
    shell::run::ProcessWindow::Look look;
    look.cancelButton = false;
    shell::run::ProcessWindow progress(QStringLiteral("Lendo Arquivo"), look);
    gridFinish(grids::loadGridCells(tab, progress));
    progress.close();
}

void BM_ProductGridBuildAndLoad(benchmark::State &state)
{
    prepareGridData();
    setGridRanges();
    if (const QStringList foreign = foreignIndexes(); !foreign.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("the data file has indexes the program "
                                                      "does not make: ") +
                                       foreign.join(u", ")));
        return;
    }
    shell::run::processTickInterval = 1;
    GridCells model;
    state.counters["peak_before_MB"] = bench::peakMegabytes();
    {
        gridlib::CrossTab warmUp;
        engineGrid(warmUp);
    }
    for (auto _ : state) {
        gridlib::CrossTab tab;
        engineGrid(tab);
        tab.scanCells();
        tab.sort();
        state.counters["records"] = double(tab.grandCount());
        state.counters["cells"] = double(tab.cells().size());
        model = modelCells(tab);
    }
    long long items = 0;
    const GridCells raw = rawGridCells(nullptr, &items);
    state.counters["cells_agree"] = model == raw;
    state.counters["peak_MB"] = bench::peakMegabytes();
    if (model != raw && !model.empty() && !raw.empty())
        qWarning("model %s %s %lld, raw %s %s %lld", qPrintable(model.begin()->first.first),
                 qPrintable(model.begin()->first.second), model.begin()->second,
                 qPrintable(raw.begin()->first.first), qPrintable(raw.begin()->first.second),
                 raw.begin()->second);
    if (model != raw) // a figure of other cells measures other work
        state.SkipWithError("the grid's cells differ from the grouped statement's");
}

void BM_ProductGridTwin(benchmark::State &state)
{
    prepareGridData();
    setGridRanges();
    GridCells model;
    state.counters["peak_before_MB"] = bench::peakMegabytes();
    const QString workFolder = QDir::tempPath() + QStringLiteral("/trev_grid_bench_twin_work");
    // Set up as a run's work folder is: nobody else opens its database.
    const files::CreateRoot scratch(workFolder, files::CreateRoots::Use::Scratch);
    {
        gridlib::CrossTab warmUp;
        twinGrid(warmUp, workFolder);
    }
    for (auto _ : state) {
        gridlib::CrossTab tab;
        twinGrid(tab, workFolder);
        tab.scanCells();
        tab.sort();
        state.counters["records"] = double(tab.grandCount());
        model = modelCells(tab);
    }
    QDir(workFolder).removeRecursively();
    long long items = 0;
    const bool agree = model == rawGridCells(nullptr, &items);
    state.counters["cells_agree"] = agree;
    state.counters["peak_MB"] = bench::peakMegabytes();
    if (!agree)
        state.SkipWithError("the twin's cells differ from the grouped statement's");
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
BENCHMARK(BM_ProductGridTwin)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawGroupedGridCells)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = bench::runBenchmarks(argc, argv);
    QDir(gridFolder() + QStringLiteral("_twin")).removeRecursively();
    return result;
}
