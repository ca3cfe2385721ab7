/*
 * Opens a window of three linked lists, stock rooms above purchases above items, and checks which
 * of them are read again when a row is chosen. The declaration built here says which fields each
 * list follows; the fixture stores rooms, purchases and items to match, then opens the window
 * through the harness. Counts of records read and of fills tell a list that was truly left alone
 * from one reloaded with the same rows. Further tests cover a list on a hidden tab and the strip
 * of 36 locator tabs, and a last one saves pictures on request.
 */
#include "DocumentsFixture.h"

#include "documents/RelatedBrowse.h"

#include "shell/ProcedureWindow.h"

#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVENTRA.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/DependentList.h"
#include "platform/win/browse/FormPanel.h"

#include <QDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using data::COMPRAS;
using data::FILIAIS;
using data::MOVENTRA;

namespace {

// The field name serves both as the column header and as the key for finding the field's index, so
// a renamed field has to be renamed in the calls too.
win::BrowseColumn relatedColumn(files::DataFile &file, const char *field, int width = 80)
{
    win::BrowseColumn c;
    c.header = QString::fromLatin1(field);
    c.field = file.fieldIndex(QString::fromLatin1(field));
    c.width = width;
    return c;
}

// The stock rooms, their purchases and the items of the highlighted purchase; the
// purchases and the items have the 36-tab strip.
const documents::RelatedBrowseDeclaration &threeLists()
{
    // Built once, on first use, and kept for the rest of the program, so the reference returned
    // stays valid while the coroutine that uses it is suspended.
    static const documents::RelatedBrowseDeclaration d = [] {
        documents::RelatedBrowseDeclaration d;
        d.main.procedure = QStringLiteral("DemoTresListas");
        d.main.file = &COMPRAS;
        d.main.iniNumber = 10;
        d.main.rows = 4;
        d.main.alphabetTab = 0;
        d.main.digitTabs = true;
        win::BrowseTab purchases;
        purchases.text = QStringLiteral("&Fornecedor");
        purchases.key = COMPRAS.layout().keyIndex(u"CHAVE_01");
        // Limits the purchases to one room, the one named by the field in mainFollows. With room 2
        // chosen, only purchase 200 is left.
        purchases.rangeField = QStringLiteral("COM:CODIGOFILIAL");
        d.main.tabs = {purchases};
        d.main.columns = {relatedColumn(COMPRAS, "FORNECE"), relatedColumn(COMPRAS, "NUMERONOTAF")};
        d.mainFollows = {QStringLiteral("FIL:CODIGOFILIAL")};

        documents::RelatedListDeclaration items;
        items.list.procedure = d.main.procedure;
        items.list.iniNumber = 10;
        items.list.file = &MOVENTRA;
        items.list.listName = QStringLiteral("List");
        items.list.letterSheet = QStringLiteral("LocatorSheet:2");
        items.list.alphabetTab = 0;
        items.list.digitTabs = true;
        items.list.rows = 4;
        win::BrowseTab byProduct;
        byProduct.key = MOVENTRA.layout().keyIndex(u"CHAVE_02");
        byProduct.rangeField = QStringLiteral("MOVE:CODIGOFILIAL");
        // The range field narrows the items to a room and no further; the filter then matches
        // supplier, number and series with the highlighted purchase. In room 1 the range alone
        // would give P1, P2, Q3 and X1, while with purchase 101 the filter leaves X1.
        byProduct.filter = QStringLiteral(
            "MOVE:FORNECEDOR = BRW2::Sort1:Reset:COM:FORNECE AND MOVE:NUMERONOTAF = "
            "BRW2::Sort1:Reset:COM:NUMERONOTAF AND MOVE:SERIE = BRW2::Sort1:Reset:COM:SERIE");
        items.list.tabs = {byProduct};
        items.list.columns = {relatedColumn(MOVENTRA, "CODIGOPRODUTO", 120)};
        items.sheet = QStringLiteral("SHEET1");
        // The items sit on the first tab. The second exists so that the list can be hidden, which
        // the test of the hidden list needs.
        items.sheetTabs = {QStringLiteral("Itens"), QStringLiteral("Outros")};
        d.detail = items;
        // The fields that identify a purchase: when the highlighted row changes one of them, the
        // items on show no longer belong to it and have to be read again.
        d.detailFollows = {QStringLiteral("COM:CODIGOFILIAL"), QStringLiteral("COM:FORNECE"),
                           QStringLiteral("COM:NUMERONOTAF"), QStringLiteral("COM:SERIE")};

        // The rooms have no range field and no fields to follow, so choosing in the other lists
        // gives no reason to read them again.
        documents::RelatedListDeclaration rooms;
        rooms.list.procedure = d.main.procedure;
        rooms.list.iniNumber = 10;
        rooms.list.file = &FILIAIS;
        rooms.list.listName = QStringLiteral("List:2");
        rooms.list.rows = 4;
        win::BrowseTab byCode;
        byCode.key = FILIAIS.layout().keyIndex(u"CHAVE_01");
        rooms.list.tabs = {byCode};
        rooms.list.columns = {relatedColumn(FILIAIS, "CODIGOFILIAL"),
                              relatedColumn(FILIAIS, "NOMEFILIAL", 160)};
        rooms.sheet = QStringLiteral("SHEET2");
        d.parent = rooms;
        return d;
    }();
    return d;
}

// Wraps the call because the harness starts a function that takes no arguments and returns a task.
QCoro::Task<> runThreeLists()
{
    co_await documents::runRelatedBrowse(threeLists());
}

} // namespace

class RelatedBrowseTest : public DocumentsFixture
{
protected:
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        // The suppliers 1, 5 and 9 leave gaps for the locator test, where 6 must land on 9 and 2
        // on 5. Purchase 102 has no items, to show an emptied list, and room 2 has a single
        // purchase so that changing rooms changes the other two lists.
        addRoom(1, QStringLiteral("Central"));
        addRoom(2, QStringLiteral("Oficina"));
        addSupplierPurchase(1, 1, 100, {"P1", "P2", "Q3"});
        addSupplierPurchase(1, 5, 101, {"X1"});
        addSupplierPurchase(1, 9, 102, {});
        addSupplierPurchase(2, 3, 200, {"Z1", "Z2"});
    }
    static void addSupplierPurchase(quint32 room, quint32 supplier, quint32 number,
                                    std::initializer_list<const char *> products)
    {
        // Writes through a context of its own, so the buffers filled here are not the ones the
        // window works with. Both files are closed again before the window is opened.
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(COMPRAS.open() && MOVENTRA.open());
        auto &com = COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = room;
        com.FORNECE = supplier;
        com.NUMERONOTAF = number;
        com.SERIE = QStringLiteral("1");
        ASSERT_TRUE(COMPRAS.add());
        for (const char *product : products) {
            auto &item = MOVENTRA.rec();
            // Clears the buffer for each item, so that no value from the one before is stored with
            // it.
            item.clear();
            item.CODIGOFILIAL = room;
            item.FORNECEDOR = supplier;
            item.NUMERONOTAF = number;
            item.SERIE = QStringLiteral("1");
            item.CODIGOPRODUTO = QString::fromLatin1(product);
            ASSERT_TRUE(MOVENTRA.add());
        }
        COMPRAS.close();
        MOVENTRA.close();
    }
    // Returns null when the list, its window or the expected procedure is not found, so tests
    // assert on the result first. It also waits for the items to have been filled once, so that
    // counts taken afterwards start from a loaded window.
    documents::RelatedBrowse *open()
    {
        harness.start(runThreeLists);
        auto *main = harness.find<QTableView>(QStringLiteral("?Browse:1"));
        if (!main)
            return nullptr;
        auto *window = qobject_cast<shell::ProcedureWindow *>(
            main->window()->findChild<shell::ProcedureWindow *>());
        // Climbs from the list through its parents, since the search among the top-level window's
        // children cannot find that window itself.
        if (!window) // the window is the MDI child itself or the top level
            for (QWidget *w = main; w && !window; w = w->parentWidget())
                window = qobject_cast<shell::ProcedureWindow *>(w);
        auto *browse =
            window ? dynamic_cast<documents::RelatedBrowse *>(&window->procedure()) : nullptr;
        if (browse)
            harness.waitFor([&] { return browse->detailList()->fills() > 0; });
        return browse;
    }
    static QStringList column(win::BrowseModel &model, int column = 0)
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.textAt(row, column).trimmed();
        return texts;
    }
    // Moves the current index as a selection by the user would, so the lists below react through
    // the view's own signals.
    static void choose(QTableView *list, int row)
    {
        list->setCurrentIndex(list->model()->index(row, 0));
    }
    // Records each list has read so far.
    struct ReadCounts
    {
        qint64 main, detail, parent;
        // Compares the three counts together, so a single EXPECT_EQ shows that none of the lists
        // has read anything.
        bool operator==(const ReadCounts &) const = default;
    };
    static ReadCounts reads(documents::RelatedBrowse *b)
    {
        return {b->panel()->model().recordsRead(), b->detailList()->model().recordsRead(),
                b->parentList()->model().recordsRead()};
    }
};

TEST_F(RelatedBrowseTest, ChoosingARowReadsOnlyTheListsThatFollowIt)
{
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    win::BrowseModel &main = browse->panel()->model();
    win::BrowseModel &items = browse->detailList()->model();
    EXPECT_EQ(column(browse->parentList()->model()), (QStringList{"1", "2"}));
    EXPECT_EQ(column(main, 1), (QStringList{"100", "101", "102"}));
    EXPECT_EQ(column(items), (QStringList{"P1", "P2", "Q3"}));

    // Another purchase: only its items are read, from their start.
    const int parentFills = browse->parentList()->fills();
    const ReadCounts before = reads(browse);
    choose(browse->panel()->list(), 1);
    ASSERT_TRUE(harness.waitFor([&] { return column(items) == QStringList{"X1"}; }));
    // Both counts are needed: a reload from the file raises the records read, while one that reads
    // no records would still raise the fills.
    EXPECT_EQ(reads(browse).parent, before.parent);
    EXPECT_EQ(browse->parentList()->fills(), parentFills);
    EXPECT_EQ(items.highlighted(), 0);
    choose(browse->panel()->list(), 2);
    ASSERT_TRUE(harness.waitFor([&] { return items.rowCount() == 0; }));

    // Another stock room: its purchases from the start, and the first one's items.
    const qint64 parentReads = reads(browse).parent;
    choose(browse->parentList()->list(), 1);
    ASSERT_TRUE(harness.waitFor([&] { return column(main, 1) == QStringList{"200"}; }));
    EXPECT_EQ(main.highlighted(), 0);
    // Only the purchases are awaited. The items are checked right after, so both lists must be
    // refilled in the same turn, with items belonging to purchase 200.
    EXPECT_EQ(column(items), (QStringList{"Z1", "Z2"}));
    EXPECT_EQ(items.highlighted(), 0);
    EXPECT_EQ(reads(browse).parent, parentReads) << "the stock-room list is not read again";

    // Nothing chosen anew: a refresh that is not forced reads nothing.
    const ReadCounts settled = reads(browse);
    // Nothing has changed since the last read, so this must cost no reading at all; it would show
    // a refresh that ignores the followed values.
    browse->refreshLists(false);
    EXPECT_EQ(reads(browse), settled);
}

TEST_F(RelatedBrowseTest, AHiddenListIsReadOnlyOnceShown)
{
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    win::BrowseModel &items = browse->detailList()->model();
    browse->detailSheet()->setCurrentIndex(1); // "Outros": the items are hidden
    const qint64 hiddenReads = items.recordsRead();
    choose(browse->panel()->list(), 1);
    ASSERT_TRUE(harness.delivered());
    // Even a forced refresh leaves a hidden list unread. The choice of purchase 101 is still
    // remembered, which is why X1 appears as soon as the tab comes back.
    browse->refreshLists(true);
    EXPECT_EQ(items.recordsRead(), hiddenReads) << "nothing read while hidden";
    EXPECT_EQ(column(items), (QStringList{"P1", "P2", "Q3"})) << "still the old page";
    browse->detailSheet()->setCurrentIndex(0);
    ASSERT_TRUE(harness.waitFor([&] { return column(items) == QStringList{"X1"}; }));
    EXPECT_GT(items.recordsRead(), hiddenReads);
}

TEST_F(RelatedBrowseTest, The36TabStripLocatesOnNumericAndTextKeys)
{
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    QTabBar *numeric = browse->panel()->letters();
    ASSERT_TRUE(numeric);
    ASSERT_EQ(numeric->count(), 36);
    EXPECT_EQ(numeric->tabText(0), QStringLiteral("0"));
    EXPECT_EQ(numeric->tabText(9), QStringLiteral("9"));
    EXPECT_EQ(numeric->tabText(10), QStringLiteral("A"));
    EXPECT_EQ(numeric->tabText(35), QStringLiteral("Z"));
    win::BrowseModel &main = browse->panel()->model();
    struct StripCase
    {
        const char *tab;
        const char *highlighted; // the supplier of the highlighted purchase
    };
    // A numeric key: a digit is its value, a letter 0 (the first record).
    for (const StripCase c : {StripCase{"5", "5"}, StripCase{"6", "9"}, StripCase{"C", "1"},
                              StripCase{"9", "9"}, StripCase{"2", "5"}}) {
        const int tab =
            QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ").indexOf(QLatin1String(c.tab));
        numeric->setCurrentIndex(tab);
        ASSERT_TRUE(harness.waitFor([&] {
            return main.highlighted() >= 0 &&
                   main.textAt(main.highlighted(), 0).trimmed() == QLatin1String(c.highlighted);
        })) << c.tab;
    }
    // A text key: the first product at or after the character.
    QTabBar *text = browse->detailList()->letters();
    ASSERT_TRUE(text);
    ASSERT_EQ(text->count(), 36);
    // The numeric rows end on supplier 5, whose purchase has the single item X1; going back to the
    // first purchase brings the three products needed below.
    choose(browse->panel()->list(), 0);
    win::BrowseModel &items = browse->detailList()->model();
    ASSERT_TRUE(harness.waitFor([&] { return column(items).size() == 3; }));
    for (const StripCase c :
         {StripCase{"Q", "Q3"}, StripCase{"P", "P1"}, StripCase{"0", "P1"}, StripCase{"R", "Q3"}}) {
        // The tab's index is its character's place in the string: Q is 26. R lies beyond the last
        // product, so the highlight ends on Q3, the final row, while 0 sorts before the letters
        // and gives P1.
        const int tab =
            QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ").indexOf(QLatin1String(c.tab));
        text->setCurrentIndex(tab);
        ASSERT_TRUE(harness.waitFor([&] {
            return items.highlighted() >= 0 &&
                   items.textAt(items.highlighted(), 0).trimmed() == QLatin1String(c.highlighted);
        })) << c.tab;
    }
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb documents_tests --gtest_filter=*Screenshot*
TEST_F(RelatedBrowseTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    // Gives the window time to finish loading and painting, because grab takes whatever is drawn
    // at that moment.
    harness.settle(300);
    EXPECT_TRUE(browse->window()->window()->grab().save(
        QDir(dir).filePath(QStringLiteral("ThreeLists.png"))));
    int answer = -1;
    rt::Context &context = startForm(documentForm(), 2, 100, &answer);
    documents::MovementForm *form = movementForm(&context);
    ASSERT_TRUE(form);
    form->panel()->sheet()->setCurrentIndex(1);
    harness.settle(300);
    EXPECT_TRUE(form->window()->window()->grab().save(
        QDir(dir).filePath(QStringLiteral("DocumentItems.png"))));
    // Started without waiting for its end, since the task goes on for as long as the date window
    // is open; the window is then found by its date entry.
    form->window()->run([form]() { return form->cancelKey(); });
    QWidget *date = harness.find(QStringLiteral("?DataMov"));
    ASSERT_TRUE(date);
    harness.settle(300);
    EXPECT_TRUE(date->window()->grab().save(QDir(dir).filePath(QStringLiteral("Cancel.png"))));
}
