/*
 * Writes the records the grid tests start from, and runs a grid builder through its filter window
 * to collect what it left in the work file. Each writer here opens its data file through a
 * GridStore, which gives it a context of its own and closes the file on the way out. A build has
 * two halves sharing one Built: startBuild launches the coroutine that fills it, and confirmBuild
 * presses OK and waits for it to finish. Tests needing the window in between can call the halves
 * themselves; build does both.
 */
#include "GridsFixture.h"

#include "grids/GridBuilders.h"
#include "grids/GridWork.h"

#include "data/files/COMPRAS.h"
#include "data/files/FORNECE.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/WORK_6.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"
#include "shell/run/ProcessDeclaration.h"

#include "platform/win/MessageBox.h"

#include <QPushButton>

using namespace data;

namespace {

// A context of its own that holds a file open while it writes.
struct GridStore
{
    // The order of members matters: the context is made and becomes current before the file opens,
    // and the destructor closes the file while that context is still current.
    rt::Context context;
    rt::ContextScope scope{context};
    files::DataFile &file;
    explicit GridStore(files::DataFile &f) : file(f) { EXPECT_TRUE(file.open()); }
    ~GridStore() { file.close(); }
};

// A work file that does not open gives an empty list, the same as one without records.
std::vector<GridsFixture::Cell> gridWorkCells()
{
    std::vector<GridsFixture::Cell> cells;
    if (!WORK_6.open())
        return cells;
    WORK_6.setRecordOrder();
    while (WORK_6.next()) {
        const auto &wk = WORK_6.rec();
        // Cell is filled by position, so these three values must keep the order of its fields.
        cells.push_back(
            {wk.NOMEGRUPO.text(), wk.NOMEPRODUTO.clipped(), wk.PRECOVENDA.value().toString(2)});
    }
    WORK_6.close();
    return cells;
}

} // namespace

void GridsFixture::SetUp()
{
    ReportsFixture::SetUp();
    // The interval is shared by the whole process; TearDown sets it to 50, whatever a test left
    // there.
    shell::run::processTickInterval = 1;
}

void GridsFixture::TearDown()
{
    shell::run::processTickInterval = 50;
    ReportsFixture::TearDown();
}

void GridsFixture::addSupplier(uint32_t code, const QString &name)
{
    GridStore store(FORNECE);
    FORNECE.rec().clear();
    FORNECE.rec().CODIGOFORNE = code;
    FORNECE.rec().NOMEFORNE = name;
    // A failed ASSERT only returns from this method; the store still closes the file.
    ASSERT_TRUE(FORNECE.add()) << qPrintable(files::error());
}

void GridsFixture::addGridParties()
{
    addRoom(1, QStringLiteral("Central"));
    addRoom(2, QStringLiteral("Oficina"));
    addDepartment(1, QStringLiteral("Manutenção"));
    addDepartment(2, QStringLiteral("Almoxarifado"));
    addConsumer(1, 1, QStringLiteral("Ana"));
    addConsumer(1, 2, QStringLiteral("Bruno"));
    addConsumer(2, 5, QStringLiteral("Carla"));
    addSupplier(1, QStringLiteral("ALFA"));
    addSupplier(2, QStringLiteral("BETA"));
}

// Writes the exit without items, then adds count equal items between one logout and one commit.
// With 2500 items of quantity "1" the product's total is 2500.
void GridsFixture::addLongExit(const Exit &exit, const char *product, int count,
                               const char *quantity)
{
    addExit(exit, {});
    GridStore store(MOVVENDA);
    ASSERT_TRUE(files::logout(2, {&MOVVENDA}));
    for (int i = 0; i < count; ++i) {
        auto &movv = MOVVENDA.rec();
        movv.clear();
        movv.CODIGOFILIAL = exit.room;
        movv.CODIGOCLIENTE = exit.department;
        movv.NUMERONOTAF = exit.number;
        movv.SERIE = QStringLiteral("1");
        movv.CODIGOPRODUTO = QString::fromLatin1(product);
        movv.QUANTIDADE = rt::Decimal::parse(QString::fromLatin1(quantity)).value();
        ASSERT_TRUE(MOVVENDA.add()) << qPrintable(files::error());
    }
    ASSERT_TRUE(files::commit());
}

// An item takes the purchase's series unless itemSeries is set, which lets a test store items
// whose series differs from their purchase's.
void GridsFixture::addPurchase(const Purchase &purchase, const std::vector<PurchaseItem> &items)
{
    {
        // The inner block ends this store, closing COMPRAS and leaving its context, before the one
        // for MOVENTRA begins.
        GridStore store(COMPRAS);
        auto &com = COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = purchase.room;
        com.FORNECE = purchase.supplier;
        com.NUMERONOTAF = purchase.number;
        com.SERIE = QString::fromLatin1(purchase.series);
        com.DATAMOVIMENTO = purchase.date;
        if (purchase.cancelled)
            com.CANCELADA = QStringLiteral("C");
        ASSERT_TRUE(COMPRAS.add()) << qPrintable(files::error());
    }
    GridStore store(MOVENTRA);
    for (const PurchaseItem &item : items) {
        auto &move = MOVENTRA.rec();
        move.clear();
        move.CODIGOFILIAL = purchase.room;
        move.FORNECEDOR = purchase.supplier;
        move.NUMERONOTAF = purchase.number;
        move.SERIE =
            QString::fromLatin1(purchase.itemSeries ? purchase.itemSeries : purchase.series);
        move.CODIGOPRODUTO = QString::fromLatin1(item.product);
        move.QUANTIDADE = rt::Decimal::parse(QString::fromLatin1(item.quantity)).value();
        if (item.cancelled)
            move.CANCELADA = QStringLiteral("C");
        ASSERT_TRUE(MOVENTRA.add()) << qPrintable(files::error());
    }
}

// The coroutine writes to built by reference after this method has returned, so built must outlive
// it.
void GridsFixture::startBuild(grids::GridKind kind, Built &built)
{
    h.start([&built, kind]() -> QCoro::Task<> {
        // Stays alive until the cells have been copied out of the work file.
        grids::GridWork work;
        co_await grids::buildGrid(kind);
        built.answer = rt::Context::current().resposta;
        built.workFile = WORK_6.name();
        built.cells = gridWorkCells();
        // Set last, so whoever waits on done finds the answer, file name and cells already filled.
        built.done = true;
    });
}

void GridsFixture::confirmBuild(Built &built)
{
    auto *ok = h.find<QPushButton>(QStringLiteral("?OkButton"));
    ASSERT_TRUE(ok);
    ok->click();
    // A message box would keep the build from finishing, so it also ends the wait, and its text
    // becomes the failure.
    ASSERT_TRUE(h.waitFor([&] { return built.done || h.messageBox(0); }));
    if (win::MessageBox *box = h.messageBox(0))
        FAIL() << qPrintable(box->message().text);
}

// A failure in confirmBuild does not stop this method: the test then gets a Built that may be
// incomplete.
GridsFixture::Built GridsFixture::build(grids::GridKind kind)
{
    Built built;
    startBuild(kind, built);
    confirmBuild(built);
    return built;
}

QStringList GridsFixture::rowsOf(const Built &built)
{
    QStringList rows;
    // The three texts go into one arg call, so a "%1" inside a name is not taken for a
    // placeholder.
    for (const Cell &cell : built.cells)
        rows << QStringLiteral("%1 %2 %3").arg(cell.column.trimmed(), cell.row, cell.quantity);
    return rows;
}
