#include "GridsFixture.h"

#include "grids/GridFilters.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/HISTORIC.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/win/MessageBox.h"
#include "platform/win/NamedProcedures.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using grids::GridKind;
using shell::SelectionRanges;

namespace {

// SetUp registers and TearDown removes by this one list, so a name added here is handled in both.
const char *const gridLookupNames[] = {"PesquisaTrevolandimes", "PesquisaDepartamentos",
                                       "PesquisaConsumidores", "PesquisaFornecedor"};

// What the stand-in lists saw; `choose` (when set) puts the chosen record into the
// buffer and the list answers 1, else it is left without a choice.
struct GridLookupSeen
{
    QStringList calls;
    int consumerDepartment = -1; // HIS:GRUPOHISTORICO when the consumer list was called
    std::function<void()> choose;
};
GridLookupSeen *gridLookupSeen = nullptr;

win::Procedure gridStandInLookup(const QString &name)
{
    return [name]() -> QCoro::Task<> {
        gridLookupSeen->calls << name;
        // The window hands the department to the consumer list in HISTORIC's buffer. It is noted
        // before choose() runs, because a choice may overwrite the same field.
        if (name == QStringLiteral("PesquisaConsumidores"))
            gridLookupSeen->consumerDepartment = data::HISTORIC.rec().GRUPOHISTORICO.value();
        if (gridLookupSeen->choose) {
            gridLookupSeen->choose();
            rt::Context::current().resposta = 1;
        }
        // Makes the lambda a coroutine, although it awaits nothing.
        co_return;
    };
}

class GridFiltersTest : public GridsFixture
{
protected:
    void SetUp() override
    {
        GridsFixture::SetUp();
        gridLookupSeen = &seen;
        for (const char *name : gridLookupNames)
            win::NamedProcedures::add(QString::fromLatin1(name),
                                      gridStandInLookup(QString::fromLatin1(name)));
        addGridParties();
        // This name has 32 characters, more than the 25 the window shows. The cut falls just after
        // a blank, so the shown text ends in one.
        addDepartment(3, QStringLiteral("Manutenção e Conservação Predial"));
        // Consumer codes count within a department: this is consumer 1 of department 3.
        addConsumer(3, 1, QStringLiteral("Davi"));
        // Values with which OK goes through in each filter, so a test only has to spoil the entry
        // it is about.
        SelectionRanges::Numero1 = 1;
        SelectionRanges::Numero3 = 1;
        SelectionRanges::Numero4 = 1;
        SelectionRanges::Data1 = rt::makeDate(1, 1, 2024);
        SelectionRanges::Data2 = rt::makeDate(3, 31, 2024);
    }
    void TearDown() override
    {
        GridsFixture::TearDown();
        for (const char *name : gridLookupNames)
            win::NamedProcedures::remove(QString::fromLatin1(name));
        gridLookupSeen = nullptr;
    }

    // Starts the filter and returns once its OK button is there, with the window still open. The
    // answer stays at -1 until the window closes, then becomes 1 for OK or 2 for Cancel.
    void open(GridKind kind)
    {
        answer = -1;
        h.start([this, kind]() -> QCoro::Task<> {
            co_await shell::runSelection(grids::gridFilter(kind));
            // Taken straight after the selection ends, since resposta belongs to the shared
            // context and a later call may change it.
            answer = rt::Context::current().resposta;
        });
        auto *ok = h.find<QPushButton>(QStringLiteral("?OkButton"));
        ASSERT_TRUE(ok);
        ok->activateWindow();
    }
    // What OK leads to is awaited by each test.
    void pressOk() { h.find<QPushButton>(QStringLiteral("?OkButton"))->click(); }
    // Types into an entry and leaves it, as a user does; the result is awaited by the test.
    void enter(const QString &control, const QString &text)
    {
        auto *entry = h.find<QLineEdit>(control);
        ASSERT_TRUE(entry);
        entry->activateWindow();
        entry->setFocus();
        // With the old text selected, the keys replace it instead of adding to it.
        entry->selectAll();
        QTest::keyClicks(entry, text);
        // Return leaves the entry, which makes the window take the value and look up its name.
        QTest::keyClick(entry, Qt::Key_Return);
    }
    QString name(const QString &control) { return h.find<QLabel>(control)->text(); }
    bool shows(const QString &control, const QString &text)
    {
        return h.waitFor([&] { return name(control) == text; });
    }
    // Looks without waiting, so that it can serve as the condition of waitFor(). A control that
    // isn't there counts as not focused.
    bool focused(const QString &control)
    {
        // The window's own focus: an offscreen window may not be the active one.
        QWidget *shown = h.find(control, 0);
        QWidget *now = shown ? shown->window()->focusWidget() : nullptr;
        return now && now->objectName() == control;
    }

    GridLookupSeen seen;
    int answer = -1;
};

struct RequiredCase
{
    GridKind kind;
    // A pointer, so that each case can name the global it spoils.
    int32_t *global; // set to 0
    int32_t *also;   // another required one set to 0, or none
    const char *focus;
};

TEST_F(GridFiltersTest, ARequiredEntryLeftAtZeroStopsOkWithTheFocusOnIt)
{
    const RequiredCase cases[] = {
        {GridKind::Compras, &SelectionRanges::Numero4, nullptr, "?Numero4"},
        {GridKind::Compras, &SelectionRanges::Data2, nullptr, "?Data2"},
        {GridKind::Produto, &SelectionRanges::Data2, nullptr, "?Data2"},
        {GridKind::Departamento, &SelectionRanges::Numero3, nullptr, "?Numero3"},
        {GridKind::Consumidor, &SelectionRanges::Numero4, nullptr, "?Numero4"},
        // The first one left at 0, in the order of the controls.
        {GridKind::Consumidor, &SelectionRanges::Data2, &SelectionRanges::Numero3, "?Numero3"},
    };
    for (const RequiredCase &c : cases) {
        SCOPED_TRACE(c.focus);
        // The case before left zeros behind, so each one starts again from valid values.
        SelectionRanges::Numero3 = SelectionRanges::Numero4 = 1;
        SelectionRanges::Data2 = rt::makeDate(3, 31, 2024);
        *c.global = 0;
        if (c.also)
            *c.also = 0;
        open(c.kind);
        pressOk();
        EXPECT_TRUE(h.waitFor([&] { return focused(QString::fromLatin1(c.focus)); }));
        EXPECT_EQ(answer, -1); // still open
        // A required entry at 0 is stopped before a lookup: no list opens for it.
        EXPECT_TRUE(seen.calls.isEmpty()) << qPrintable(seen.calls.join(u','));
        // OK left the window open. It has to be closed before the next case opens its own.
        h.find<QPushButton>(QStringLiteral("?CancelButton"))->click();
        ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
        EXPECT_EQ(answer, 2);
    }
}

TEST_F(GridFiltersTest, OkAcceptsEntriesThatAreNotRequiredAtZeroWithoutALookup)
{
    // Only the last supplier and the last date are required in the purchase filter; the room, the
    // first supplier and the first date may all be 0.
    SelectionRanges::Numero1 = 0;
    SelectionRanges::Numero3 = 0; // every supplier up to the last
    SelectionRanges::Data1 = 0;
    SelectionRanges::Data2 = rt::makeDate(1, 1, 2024);
    SelectionRanges::Numero4 = 2;
    open(GridKind::Compras);
    pressOk();
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(seen.calls.isEmpty());
    // Neither the order of the dates nor of the suppliers is checked.
    SelectionRanges::Data1 = rt::makeDate(5, 1, 2024);
    // Suppliers 2 to 1 and May to January are both accepted here. It is the builder that finds
    // nothing in such a supplier range and answers 2.
    SelectionRanges::Numero3 = 2;
    SelectionRanges::Numero4 = 1;
    open(GridKind::Compras);
    pressOk();
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 1);
}

TEST_F(GridFiltersTest, AConsumerIsReadWithinTheDepartmentEntered)
{
    open(GridKind::Consumidor);
    // The names start empty, whatever the globals hold.
    EXPECT_EQ(name(QStringLiteral("?LOC:FORNECE_2")), QString());
    enter(QStringLiteral("?Numero3"), QStringLiteral("3"));
    // The department's name, cut to 25 characters.
    EXPECT_TRUE(
        shows(QStringLiteral("?LOC:FORNECE_1"), QStringLiteral("Manutenção e Conservação ")));
    enter(QStringLiteral("?Numero4"), QStringLiteral("1"));
    EXPECT_TRUE(shows(QStringLiteral("?LOC:FORNECE_2"), QStringLiteral("Davi")));
    EXPECT_TRUE(seen.calls.isEmpty());

    // Consumer 5 belongs to department 2: the list opens, on department 3.
    enter(QStringLiteral("?Numero4"), QStringLiteral("5"));
    EXPECT_TRUE(
        h.waitFor([&] { return !seen.calls.isEmpty() && focused(QStringLiteral("?Numero4")); }));
    EXPECT_EQ(seen.calls, QStringList{QStringLiteral("PesquisaConsumidores")});
    EXPECT_EQ(seen.consumerDepartment, 3);
    EXPECT_EQ(SelectionRanges::Numero4, 5); // kept as typed

    // Chosen through "...": a consumer of another department leaves the department alone.
    seen.choose = [] {
        data::HISTORIC.rec().GRUPOHISTORICO = 2;
        data::HISTORIC.rec().CODIGOHISTORICO = 5;
        data::HISTORIC.rec().NOMEHISTORICO = QStringLiteral("Carla");
    };
    // The "..." beside ?Numero4.
    h.find<QPushButton>(QStringLiteral("?LookupButton:4"))->click();
    EXPECT_TRUE(shows(QStringLiteral("?LOC:FORNECE_2"), QStringLiteral("Carla")));
    // Still 3, although the choice put department 2 into the buffer: the list was opened on the
    // department entered.
    EXPECT_EQ(seen.consumerDepartment, 3);
    EXPECT_EQ(SelectionRanges::Numero4, 5);
    EXPECT_EQ(SelectionRanges::Numero3, 3);

    // OK reads consumer 5 within department 3 again: the list, cancelled, stops the pass.
    seen.choose = nullptr;
    // Without choose the list closes with no choice. The old calls are cleared so that only the
    // lookup made by OK is counted.
    seen.calls.clear();
    pressOk();
    // The list cancelled hands the focus back to the consumer's entry.
    EXPECT_TRUE(
        h.waitFor([&] { return !seen.calls.isEmpty() && focused(QStringLiteral("?Numero4")); }));
    EXPECT_EQ(seen.calls, QStringList{QStringLiteral("PesquisaConsumidores")});
    // OK doesn't close the window as long as a code in it can't be found.
    EXPECT_EQ(answer, -1);
    h.find<QPushButton>(QStringLiteral("?CancelButton"))->click();
    ASSERT_TRUE(h.waitFor([&] { return answer == 2; }));
}

TEST_F(GridFiltersTest, AStockRoomFoundShowsItsNameAndOneMissingOpensTheList)
{
    open(GridKind::Produto);
    enter(QStringLiteral("?Numero1"), QStringLiteral("2"));
    EXPECT_TRUE(shows(QStringLiteral("?LOC:FILIAL_1"), QStringLiteral("Oficina")));
    EXPECT_TRUE(seen.calls.isEmpty());

    seen.choose = [] {
        // Room 9 isn't on file, so the list opens and this choice takes the place of the typed 9.
        data::FILIAIS.rec().CODIGOFILIAL = 1;
        data::FILIAIS.rec().NOMEFILIAL = QStringLiteral("Central");
    };
    enter(QStringLiteral("?Numero1"), QStringLiteral("9"));
    EXPECT_TRUE(shows(QStringLiteral("?LOC:FILIAL_1"), QStringLiteral("Central")));
    EXPECT_EQ(seen.calls, QStringList{QStringLiteral("PesquisaTrevolandimes")});
    EXPECT_EQ(SelectionRanges::Numero1, 1); // the choice replaces the typed code
    // The entry shows the code with three digits, so 1 reads "001".
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("?Numero1"))->text(), QStringLiteral("001"));
    pressOk();
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 1);
}

// A zero is no supplier: no name beside it, not the one the other entry read last.
TEST_F(GridFiltersTest, AFirstSupplierOfZeroShowsNoName)
{
    open(GridKind::Compras);
    // Reads supplier 2 first, so that BETA is the last supplier read when the other entry is set
    // to 0.
    enter(QStringLiteral("?Numero4"), QStringLiteral("2"));
    EXPECT_TRUE(shows(QStringLiteral("?LOC:FORNECE_2"), QStringLiteral("BETA")));
    enter(QStringLiteral("?Numero3"), QStringLiteral("0"));
    // The first supplier's name was empty before as well, so waiting for an empty label would
    // prove nothing. The stored zero shows that the entry has been taken.
    ASSERT_TRUE(h.waitFor([] { return SelectionRanges::Numero3 == 0; }));
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(name(QStringLiteral("?LOC:FORNECE_1")), QString());
    EXPECT_EQ(name(QStringLiteral("?LOC:FORNECE_2")), QStringLiteral("BETA"));
    EXPECT_TRUE(seen.calls.isEmpty());
}

TEST_F(GridFiltersTest, AnUnreadableDateIsRefusedWithTheFocusKept)
{
    const int32_t before = SelectionRanges::Data2;
    open(GridKind::Produto);
    // Entries take the day first: there is neither a day 45 nor a month 13.
    enter(QStringLiteral("?Data2"), QStringLiteral("45/13/2024"));
    // Refused: the entry shows the date it held again.
    EXPECT_TRUE(h.waitFor([&] {
        return h.find<QLineEdit>(QStringLiteral("?Data2"))->text() == QStringLiteral("31/03/2024");
    }));
    // The refusal is silent; the old date coming back is its only sign.
    EXPECT_EQ(h.messageBox(100), nullptr);
    EXPECT_TRUE(focused(QStringLiteral("?Data2")));
    EXPECT_EQ(SelectionRanges::Data2, before);
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("?Data2"))->text(), QStringLiteral("31/03/2024"));

    // The entry still works after a refusal: a valid date typed next is stored.
    enter(QStringLiteral("?Data2"), QStringLiteral("15/02/2024"));
    EXPECT_TRUE(h.waitFor([&] { return SelectionRanges::Data2 == rt::makeDate(2, 15, 2024); }));
}

struct FilterLookCase
{
    GridKind kind;
    const char *procedure;
    const char *title;
    QStringList tabOrder;
};

TEST_F(GridFiltersTest, EachWindowHasItsTitleEntriesAndTips)
{
    // The lookups' "..." take no Tab stop: the mouse reaches them.
    const FilterLookCase cases[] = {
        {GridKind::Compras,
         "RankingCompras",
         "Seleção da GRADE de COMPRAS",
         {"?Numero1", "?Numero3", "?Numero4", "?Data1", "?Data2", "?OkButton", "?CancelButton"}},
        {GridKind::Produto,
         "RankingSaidasProduto",
         "Seleção da GRADE de SAÍDAS",
         {"?Numero1", "?Data1", "?Data2", "?OkButton", "?CancelButton"}},
        {GridKind::Departamento,
         "RankingSaidasDepartamento",
         "Seleção da GRADE de SAÍDAS",
         {"?Numero1", "?Numero3", "?Data1", "?Data2", "?OkButton", "?CancelButton"}},
        {GridKind::Consumidor,
         "RankingSaidasConsumidor",
         "Seleção da GRADE de SAÍDAS",
         {"?Numero1", "?Numero3", "?Numero4", "?Data1", "?Data2", "?OkButton", "?CancelButton"}},
    };
    for (const FilterLookCase &c : cases) {
        SCOPED_TRACE(c.procedure);
        open(c.kind);
        QWidget *window = h.find(QString::fromLatin1(c.procedure));
        ASSERT_TRUE(window);
        // The titles hold accented letters and are read as UTF-8; the control and procedure names
        // are plain ASCII, for which Latin-1 will do.
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        QStringList order;
        QWidget *w = h.find(QStringLiteral("?Numero1"));
        for (int i = 0; i < c.tabOrder.size(); ++i) {
            order << w->objectName();
            // Steps on to the next named widget with a Tab stop. The focus chain also holds
            // labels, inner widgets and the "..." buttons, which Tab passes over, and it is a
            // ring, so the step after the last entry does no harm.
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty());
        }
        EXPECT_EQ(order.join(u' '), c.tabOrder.join(u' '));
        EXPECT_EQ(h.find(QStringLiteral("?Numero1"))->toolTip(), QStringLiteral("Limite menor"));
        // Only here is ?Numero4 the upper end of a range; in the consumer filter it is a single
        // code, and the product filter has no such entry.
        if (c.kind == GridKind::Compras) {
            EXPECT_EQ(h.find(QStringLiteral("?Numero4"))->toolTip(),
                      QStringLiteral("Limite superior"));
        }
        EXPECT_EQ(h.find<QPushButton>(QStringLiteral("?OkButton"))->text(), QStringLiteral("OK"));
        // Closes this window before the next one opens, because they use the same control names
        // and a lookup by name could find the wrong one.
        h.find<QPushButton>(QStringLiteral("?CancelButton"))->click();
        ASSERT_TRUE(h.waitFor([&] { return answer == 2; }));
    }
}

} // namespace
