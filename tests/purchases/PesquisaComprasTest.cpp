/*
 * Drives the purchase browse PesquisaCompras through simulated keys, clicks and list selections,
 * and checks what its three dependent lists show. The stock room chosen in the parent list decides
 * the purchases, and the purchase highlighted decides the items in the detail list. SetUp stores
 * the rows before a test calls open, which starts the procedure and returns its RelatedBrowse.
 * Since the lists refill after a choice, tests wait with harness.waitFor for the expected contents
 * before they assert more. In the purchase list, column 2 is the purchase number and column 6 its
 * status mark.
 */
#include "NfeText.h"
#include "PurchaseEntryFixture.h"

#include "purchases/CadastraCompras.h"
#include "purchases/NfeImport.h"

#include "platform/files/DataFile.h"
#include "purchases/PesquisaCompras.h"

#include "documents/RelatedBrowse.h"
#include "shell/ProcedureWindow.h"
#include "shell/WindowProcedure.h"

#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/rt/Picture.h"
#include "platform/win/browse/BrowseModel.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/DependentList.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTest>

class PesquisaComprasTest : public PurchaseEntryFixture
{
protected:
    // Room 1 gets purchases 100 and 101, three days and one day old; room 2 gets 200, two days
    // old. The tests count on those ages for the order and for the date locator. Item GONE names a
    // product that is not added, and its series is written "a" where the purchase has "A".
    // Purchase 101 is the cancelled one, marked "C".
    void SetUp() override
    {
        PurchaseEntryFixture::SetUp();
        addRoom(2, QStringLiteral("Oficina"));
        addProduct(1, QStringLiteral("P1"), QStringLiteral("Parafuso"), "0", "20.00");
        addPurchase(1, 7, 100, QStringLiteral("A"), rt::today() - 3);
        addPurchaseItem(1, 7, 100, QStringLiteral("A"), QStringLiteral("P1"), "20");
        addPurchaseItem(1, 7, 100, QStringLiteral("a"), QStringLiteral("GONE"), "3");
        addPurchase(1, 7, 101, QStringLiteral("1"), rt::today() - 1, QStringLiteral("C"));
        addPurchaseItem(1, 7, 101, QStringLiteral("1"), QStringLiteral("P1"), "8");
        addPurchase(2, 7, 200, QStringLiteral("1"), rt::today() - 2);
    }
    // Starts the browse and finds its object by climbing from the main list through the parent
    // widgets to the ProcedureWindow. Returns null when the window is not found or its procedure
    // is of another type, so callers assert the result first. The wait for a first fill of the
    // detail list lets a test read items at once.
    documents::RelatedBrowse *open()
    {
        harness.start(purchases::PesquisaCompras);
        auto *main = harness.find<QTableView>(QStringLiteral("?Browse:1"));
        shell::ProcedureWindow *window = nullptr;
        for (QWidget *w = main; w && !window; w = w->parentWidget())
            window = qobject_cast<shell::ProcedureWindow *>(w);
        auto *browse =
            window ? dynamic_cast<documents::RelatedBrowse *>(&window->procedure()) : nullptr;
        if (browse)
            harness.waitFor([&] { return browse->detailList()->fills() > 0; });
        return browse;
    }
    // Texts of one column from top to bottom, trimmed so that padding does not matter in
    // comparisons; an empty list gives an empty result.
    static QStringList column(win::BrowseModel &model, int column)
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.textAt(row, column).trimmed();
        return texts;
    }
    // Goes through the view's current index, so the browse learns of the choice as it does when a
    // user moves the highlight.
    static void choose(QTableView *list, int row)
    {
        list->setCurrentIndex(list->model()->index(row, 0));
    }
};

TEST_F(PesquisaComprasTest, ListsThePurchasesOfTheChosenStockRoomByDate)
{
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    win::BrowseModel &purchases = browse->panel()->model();
    EXPECT_EQ(column(purchases, 2), (QStringList{QStringLiteral("100"), QStringLiteral("101")}));
    EXPECT_EQ(column(purchases, 6), (QStringList{QString(), QStringLiteral("C")}));
    // Row 1 of the parent list is room 2, whose only purchase is 200. Going back to row 0 must
    // bring both purchases of room 1 back.
    choose(browse->parentList()->list(), 1);
    ASSERT_TRUE(harness.waitFor([&] { return column(purchases, 2) == QStringList{"200"}; }))
        << qPrintable(column(purchases, 2).join(u','));
    choose(browse->parentList()->list(), 0);
    ASSERT_TRUE(harness.waitFor([&] { return purchases.rowCount() == 2; }));
}

TEST_F(PesquisaComprasTest, ItemsFollowThePurchaseWhateverTheSeriesCase)
{
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    win::BrowseModel &items = browse->detailList()->model();
    // The item in lower case is listed; a product gone from the catalogue has no name.
    EXPECT_EQ(column(items, 0), (QStringList{QStringLiteral("P1"), QStringLiteral("GONE")}));
    EXPECT_EQ(column(items, 1), (QStringList{QStringLiteral("Parafuso"), QString()}));
    // The cancelled purchase keeps its items listed.
    choose(browse->panel()->list(), 1);
    ASSERT_TRUE(harness.waitFor([&] { return column(items, 0) == QStringList{"P1"}; }));
    // The quantity was given as "8" and is shown with a comma and two decimals.
    EXPECT_EQ(column(items, 4), QStringList{QStringLiteral("8,00")});
}

// Down, Up, Page Down, Page Up, Home and End move the purchases from anywhere in the
// window: the item list and the stock-room list with the keyboard too.
TEST_F(PesquisaComprasTest, TheArrowsMoveThePurchasesFromEveryList)
{
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    win::BrowseModel &purchases = browse->panel()->model();
    const auto highlighted = [&] { return purchases.textAt(purchases.highlighted(), 2).trimmed(); };
    // With two purchases in the room, every step must land on the other one from the step before,
    // so a key that does nothing fails. The last step ends on 100, which leaves the second list to
    // start where the first did.
    const std::pair<int, const char *> steps[] = {
        {Qt::Key_Down, "101"}, {Qt::Key_Up, "100"},       {Qt::Key_End, "101"},
        {Qt::Key_Home, "100"}, {Qt::Key_PageDown, "101"}, {Qt::Key_PageUp, "100"}};
    for (win::DependentList *list : {browse->detailList(), browse->parentList()}) {
        // The room highlighted before the keys; arrows pressed in the room list must move the
        // purchases and leave it alone.
        const int room = browse->parentList()->model().highlighted();
        for (const auto &[key, purchase] : steps) {
            list->list()->setFocus();
            ASSERT_TRUE(harness.waitFor([&] { return list->list()->hasFocus(); }));
            QTest::keyClick(list->list(), Qt::Key(key));
            EXPECT_TRUE(harness.waitFor([&] { return highlighted() == purchase; }, 20000))
                << key << ": " << qPrintable(highlighted());
            ASSERT_TRUE(harness.delivered());
        }
        EXPECT_EQ(browse->parentList()->model().highlighted(), room);
    }
}

// An NF-e item "p1" of the product "P1" is stored as "P1": its row has the name.
TEST_F(PesquisaComprasTest, AnImportedItemSpelledInAnotherCaseShowsItsProductsName)
{
    QString text = nfeText();
    text.replace(QStringLiteral("<cProd>A1</cProd>"), QStringLiteral("<cProd>p1</cProd>"));
    // Today's date makes the note newer than purchases 100 and 101, and the test then expects 123
    // in the last of the three rows.
    text.replace(QStringLiteral("2024-03-15"),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const QString xml = pathOf(QStringLiteral("nota.xml"));
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    {
        // The import runs in a context of its own, with the files of dataFiles() open for its
        // duration. They are closed and the context is gone before the browse starts, so the list
        // shows what was stored and no buffer left by the import.
        rt::Context context;
        rt::ContextScope scope(context);
        for (files::DataFile *file : purchases::NfeImport::dataFiles())
            ASSERT_TRUE(file->open()) << file->label().toStdString();
        const auto result = purchases::NfeImport::importFile(xml, 1);
        EXPECT_TRUE(result.imported()) << result.message.toStdString();
        for (files::DataFile *file : purchases::NfeImport::dataFiles())
            file->close();
    }
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    win::BrowseModel &purchases = browse->panel()->model();
    ASSERT_TRUE(harness.waitFor([&] { return purchases.rowCount() == 3; }));
    EXPECT_EQ(column(purchases, 2).last(), QStringLiteral("123"));
    choose(browse->panel()->list(), 2);
    win::BrowseModel &items = browse->detailList()->model();
    ASSERT_TRUE(harness.waitFor([&] { return column(items, 0).contains(QStringLiteral("P1")); }))
        << qPrintable(column(items, 0).join(u','));
    // The item p1 was turned into the catalogue's P1, which brings the name Parafuso rather than
    // the PARAFUSO of the note. B2 is not among the products set up here, and its name is the one
    // in the note.
    EXPECT_EQ(column(items, 0), (QStringList{QStringLiteral("P1"), QStringLiteral("B2")}));
    EXPECT_EQ(column(items, 1), (QStringList{QStringLiteral("Parafuso"), QStringLiteral("PORCA")}));
}

TEST_F(PesquisaComprasTest, ACancelledPurchaseIsMarkedRedAndStripesSkipThatColumn)
{
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    QAbstractItemModel *model = browse->panel()->list()->model();
    choose(browse->parentList()->list(), 0);
    ASSERT_TRUE(harness.waitFor([&] { return model->rowCount() >= 2; }));
    const auto background = [&](int row, int column) {
        return model->data(model->index(row, column), Qt::BackgroundRole).value<QBrush>().color();
    };
    // Row 2 (the cancelled one) is not highlighted once the first row is.
    choose(browse->panel()->list(), 0);
    ASSERT_TRUE(harness.waitFor([&] { return browse->panel()->model().highlighted() == 0; }));
    EXPECT_EQ(background(1, 6), QColor(255, 0, 0));
    // The red belongs to the status cell: column 0 of the same row keeps another background.
    EXPECT_NE(background(1, 0), QColor(255, 0, 0));
}

TEST_F(PesquisaComprasTest, TheDateLocatorGoesToTheFirstPurchaseFromThatDate)
{
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    auto *date = harness.find<QLineEdit>(QStringLiteral("?COM:DATAMOVIMENTO"));
    ASSERT_TRUE(date);
    // No purchase of room 1 is two days old: 100 is three days old and 101 one day, so the first
    // from that date on is 101. Purchase 200 has that very date but belongs to room 2.
    ASSERT_TRUE(harness.type(date, rt::Picture::parse(u"@d06").format(rt::today() - 2)));
    QTest::keyClick(date, Qt::Key_Return);
    win::BrowseModel &purchases = browse->panel()->model();
    EXPECT_TRUE(harness.waitFor([&] {
        return purchases.highlighted() >= 0 &&
               purchases.textAt(purchases.highlighted(), 2).trimmed() == u"101";
    }));
}

// The stock-room strip reopens at the tab chosen last, and closing keeps it.
TEST_F(PesquisaComprasTest, TheStockRoomStripReopensAtTheTabChosenLast)
{
    const QString key = QStringLiteral("ktSelectedTab10_PesquisaCompras_LocatorSheet");
    // Written before the browse starts, because the strip takes its tab from here on opening. The
    // stored number counts from 1 and currentIndex from 0, so "3" is index 2.
    rt::putIni(QStringLiteral("Preferences"), key, QStringLiteral("3"),
               QStringLiteral("GALVERO.INI")); // tab "2"
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    win::BrowseModel &purchases = browse->panel()->model();
    ASSERT_TRUE(harness.waitFor([&] { return column(purchases, 2) == QStringList{"200"}; }))
        << qPrintable(column(purchases, 2).join(u','));
    EXPECT_EQ(browse->parentList()->letters()->currentIndex(), 2);
    browse->window()->close();
    // The setting is read only after the procedure has ended, so the check covers what closing did
    // to it.
    ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaCompras")));
    EXPECT_EQ(
        rt::getIni(QStringLiteral("Preferences"), key, QString(), QStringLiteral("GALVERO.INI")),
        QStringLiteral("3"));
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb purchases_tests --gtest_filter=*Screenshot*
TEST_F(PesquisaComprasTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    harness.settle(300);
    EXPECT_TRUE(browse->window()->window()->grab().save(
        QDir(dir).filePath(QStringLiteral("PesquisaCompras.png"))));
    // Added after the first picture, which therefore shows just the purchases of SetUp. The new
    // purchase gives the form three items, with whole and broken quantities and one marked "C".
    addPurchase(1, 7, 300, QStringLiteral("1"), rt::today());
    addPurchaseItem(1, 7, 300, QStringLiteral("1"), QStringLiteral("P1"), "20");
    addPurchaseItem(1, 7, 300, QStringLiteral("1"), QStringLiteral("P2"), "7.5",
                    QStringLiteral("C"));
    addPurchaseItem(1, 7, 300, QStringLiteral("1"), QStringLiteral("P3"), "1250.4");
    int answer = -1;
    startForm(purchases::CadastraCompras, 2, 300, &answer);
    win::FormPanel *form = formPanel(QStringLiteral("CadastraCompras"));
    ASSERT_TRUE(form);
    harness.settle(300);
    EXPECT_TRUE(
        form->window()->grab().save(QDir(dir).filePath(QStringLiteral("CadastraCompras.png"))));
    form->sheet()->setCurrentIndex(1);
    harness.settle(300);
    EXPECT_TRUE(form->window()->grab().save(
        QDir(dir).filePath(QStringLiteral("CadastraComprasItens1.png"))));
    ASSERT_TRUE(
        harness.click(form->window()->findChild<QPushButton *>(QStringLiteral("?Change:2"))));
    win::FormPanel *item = formPanel(QStringLiteral("CadastraComprasItens"));
    ASSERT_TRUE(item);
    harness.settle(300);
    EXPECT_TRUE(item->window()->grab().save(QDir(dir).filePath(QStringLiteral("ItemForm.png"))));
}

// The date locator reads "Data do Movimento:"; the purchase's stock room is shown in an
// entry that every load of the list leaves disabled, whichever room is chosen.
TEST_F(PesquisaComprasTest, TheDateLocatorHasItsPromptAndTheRoomEntryStaysDisabled)
{
    addRoom(3, QStringLiteral("Vazio"));
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    win::BrowsePanel *panel = browse->panel();
    auto *date = panel->findChild<QLineEdit *>(QStringLiteral("?COM:DATAMOVIMENTO"));
    ASSERT_TRUE(date);
    QLabel *prompt = nullptr;
    // The prompt is found by its buddy and not by its text, so a wrong text fails the check below
    // instead of hiding the label.
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (label->buddy() == date)
            prompt = label;
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->text(), QStringLiteral("Data do Movimento:"));
    EXPECT_TRUE(prompt->isVisibleTo(panel) && date->isVisibleTo(panel));

    auto *room = panel->findChild<QLineEdit *>(QStringLiteral("?COM:CODIGOFILIAL"));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->toolTip(), QStringLiteral("Código numérico da filial"));
    // Row 0 comes last, since the browse opens on it: each step then has to change the text.
    const struct
    {
        int row;
        const char *shown;
    } rooms[] = {{1, "002"}, {2, "000"}, {0, "001"}}; // an empty list: a cleared buffer
    for (const auto &r : rooms) {
        choose(browse->parentList()->list(), r.row);
        ASSERT_TRUE(harness.waitFor([&] { return room->text() == QString::fromLatin1(r.shown); }))
            << r.row << ": " << qPrintable(room->text());
        EXPECT_FALSE(room->isEnabled()) << r.row;
    }
}

// The headings of a list are drawn the same with a row highlighted as with none: the
// toolkit's bold headings over a selected row are wider than the width each column was
// given for its heading, and lose their last letters ("Preço de Custo:" -> "Preço de Cus").
TEST_F(PesquisaComprasTest, AHighlightedRowLeavesTheHeadingsAsTheyAreWithoutOne)
{
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    // Picture first, then highlight off: both pictures are of the same header, so a bold or cut
    // heading shows as a difference.
    for (QTableView *list : {browse->panel()->list(), browse->detailList()->list()}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_TRUE(harness.waitFor([&] { return list->selectionModel()->hasSelection(); }));
        const QImage highlighted = list->horizontalHeader()->grab().toImage();
        // Ctrl+click takes the highlight off the row, as a clerk can.
        const QRect row = list->visualRect(list->selectionModel()->selectedIndexes().front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
        ASSERT_TRUE(harness.waitFor([&] { return !list->selectionModel()->hasSelection(); }));
        EXPECT_TRUE(list->horizontalHeader()->grab().toImage() == highlighted);
    }
}

// A stock room without purchases: both lists empty (the item list never shows the items
// of the purchase highlighted before), Change and Delete disabled, the date locator
// disabled; back on a room with purchases, its first purchase's items again.
TEST_F(PesquisaComprasTest, AStockRoomWithoutPurchasesEmptiesBothLists)
{
    addRoom(3, QStringLiteral("Vazio"));
    documents::RelatedBrowse *browse = open();
    ASSERT_TRUE(browse);
    win::BrowsePanel *panel = browse->panel();
    win::BrowseModel &items = browse->detailList()->model();
    ASSERT_TRUE(harness.waitFor([&] { return items.rowCount() == 2; }));
    auto *change = panel->findChild<QPushButton *>(QStringLiteral("?Change"));
    auto *remove = panel->findChild<QPushButton *>(QStringLiteral("?Delete"));
    auto *date = panel->findChild<QLineEdit *>(QStringLiteral("?COM:DATAMOVIMENTO"));
    ASSERT_TRUE(change && remove && date);
    // Repeated, because the later passes leave a room that was itself reached by a choice, not by
    // the opening of the window.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        choose(browse->parentList()->list(), 2);
        ASSERT_TRUE(harness.waitFor([&] { return panel->model().rowCount() == 0; }));
        // The items follow the purchases, so they may empty a moment later and get a wait of their
        // own.
        EXPECT_TRUE(harness.waitFor([&] { return items.rowCount() == 0; }))
            << qPrintable(column(items, 0).join(u','));
        EXPECT_FALSE(change->isEnabled());
        EXPECT_FALSE(remove->isEnabled());
        EXPECT_FALSE(date->isEnabled());
        // Taken on the first pass only, on xcb, and from the whole screen (window 0), so frames
        // drawn by the window manager are in it.
        if (pass == 0) // under a window manager: the screen as the clerk sees it
            if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
                !dir.isEmpty() && QGuiApplication::platformName() == u"xcb") {
                harness.settle(500);
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QDir(dir).filePath(QStringLiteral("PesquisaCompras-sem-compras.png")));
            }
        choose(browse->parentList()->list(), 0);
        // Two items mean purchase 100 is highlighted again; 101 has just one.
        ASSERT_TRUE(harness.waitFor([&] { return items.rowCount() == 2; }))
            << qPrintable(column(items, 0).join(u','));
        EXPECT_TRUE(change->isEnabled());
    }
}
