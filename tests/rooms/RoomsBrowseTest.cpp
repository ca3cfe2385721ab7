/*
 * Drives the stock room browse and its product list with simulated keys, clicks and scroll bar
 * moves, and checks what is highlighted, stored and answered. Tests store their rows through the
 * fixture, open the window as a coroutine and then read the panel's model, the locator text, the
 * INI file or the answer. Effects that arrive through the event loop are waited for before they
 * are checked. Several tests run a table of cases with a new window for each, but chosen sheets
 * outlive a window, so those that depend on the order select it again every time.
 */
#include "RoomsFixture.h"

#include "rooms/PesquisaTrevolandimes.h"
#include "rooms/RoomsBrowse.h"

#include "shell/AuditKeys.h"
#include "shell/ProcedureWindow.h"

#include "data/FileUse.h"
#include "data/audit/AuditSearchKey.h"
#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Ini.h"

#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using data::FILIAIS;
using data::PRODUTO;

class RoomsBrowseTest : public RoomsFixture
{
protected:
    // Three stock rooms with products; names chosen so that case and order matter.
    void addThree()
    {
        // In name order these stand as AAA DEPOSITO, abrigo, Central, which holds only if case is
        // ignored: by character value the small "abrigo" would come last. The gaps between the
        // codes 1, 12 and 30 leave room for typed codes that no stock room has.
        addRoom(1, QStringLiteral("AAA DEPOSITO"));
        addRoom(12, QStringLiteral("abrigo"));
        addRoom(30, QStringLiteral("Central"));
        // The small "bucha" tells the two ways of sorting apart: with case it follows Chave,
        // without case it would stand between Broca and Chave.
        addProduct(1, QStringLiteral("P1"), QStringLiteral("Arruela"));
        addProduct(1, QStringLiteral("P2"), QStringLiteral("Broca"));
        addProduct(1, QStringLiteral("P3"), QStringLiteral("Chave"));
        addProduct(1, QStringLiteral("P4"), QStringLiteral("bucha"));
        addProduct(12, QStringLiteral("Q1"), QStringLiteral("Luva"));
        addProduct(12, QStringLiteral("Q2"), QStringLiteral("Mascara"));
        addProduct(30, QStringLiteral("R1"), QStringLiteral("Parafuso"));
    }
    void selectOrder(win::BrowsePanel *panel, int tab)
    {
        // The model takes the new order after the tab bar has changed, hence the wait. A failed
        // ASSERT leaves only this helper, not the test that called it.
        panel->findChild<QTabBar *>(QStringLiteral("?CurrentTab"))->setCurrentIndex(tab);
        ASSERT_TRUE(harness.waitFor([&] { return panel->model().tab() == tab; }));
    }
    QStringList productNames(win::DependentList *list)
    {
        QStringList names;
        // Reads just the rows the list holds at the moment, which in a long list is a part of the
        // room's products. Column 1 is the name.
        for (int row = 0; row < list->model().rowCount(); ++row)
            names << list->model().textAt(row, 1).trimmed();
        return names;
    }
    static QString iniValue(const QString &key)
    {
        // The default is an empty text, so a missing key and an empty value look the same to the
        // callers.
        return rt::getIni(QStringLiteral("Preferences"), key, QString(),
                          QStringLiteral("GALVERO.INI"));
    }
};

struct RoomLocatorCase
{
    int order;           // 0 name, 1 code
    const char *typed;   // '\b' is Backspace
    const char *locator; // the locator text after typing
    const char *room;    // the highlighted stock room
};

TEST_F(RoomsBrowseTest, TheIncrementalLocatorsFollowTheTypedText)
{
    addThree();
    // A search takes the first row at or after the typed text. "aaad" passes AAA DEPOSITO because
    // the blank after AAA sorts before "d", so abrigo is next. After "ab" and Backspace the
    // remaining "a" is searched again and leads back to AAA DEPOSITO. In code order "3" lies
    // between 1 and 12 and finds 12.
    const RoomLocatorCase cases[] = {
        {0, "ab", "ab", "abrigo"},
        {0, "ab\b", "a", "AAA DEPOSITO"},
        {0, "c", "c", "Central"},
        {0, "x", "x", "Central"},              // after the last name: the last row
        {0, "aaa d", "aaa d", "AAA DEPOSITO"}, // Space is a blank of the text
        {0, "aaad", "aaad", "abrigo"},
        {0, "\b", "", "AAA DEPOSITO"},
        {1, "12", "12", "abrigo"},
        {1, "13", "13", "Central"}, // the next higher code
        {1, "3", "3", "abrigo"},
        {1, "m", "m", "AAA DEPOSITO"}, // a letter is code 0: the first stock room
    };
    for (const RoomLocatorCase &c : cases) {
        win::BrowsePanel *panel = openBrowse();
        ASSERT_TRUE(panel);
        selectOrder(panel, c.order);
        panel->list()->setFocus();
        // The keys go one at a time, as the locator searches after each of them. Backspace needs
        // its key code, since keyClicks is for text.
        for (const char *k = c.typed; *k; ++k) {
            if (*k == '\b')
                QTest::keyClick(panel->list(), Qt::Key_Backspace);
            else
                QTest::keyClicks(panel->list(), QString(QChar(*k)));
        }
        EXPECT_EQ(panel->locatorText(), QString::fromUtf8(c.locator)) << c.order << c.typed;
        EXPECT_EQ(highlightedRoom(panel), QString::fromUtf8(c.room)) << c.order << c.typed;
        // The next case must begin with an empty locator and a new highlight, not with what this
        // one typed.
        ASSERT_TRUE(harness.closeAll());
    }
}

TEST_F(RoomsBrowseTest, ChangingTheOrderClearsTheLocator)
{
    addThree();
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel);
    QTest::keyClicks(panel->list(), QStringLiteral("ce"));
    ASSERT_EQ(highlightedRoom(panel), u"Central");
    selectOrder(panel, 1);
    EXPECT_EQ(panel->locatorText(), QString());
    // The new order's key field is cleared; the highlighted stock room stays.
    EXPECT_EQ(highlightedRoom(panel), u"Central");
    // The search is for 3 alone. Had the "ce" of the name order been kept, the digit would have
    // been added to it.
    QTest::keyClicks(panel->list(), QStringLiteral("3"));
    EXPECT_EQ(highlightedRoom(panel), u"abrigo"); // 3: the next code is 12
}

struct RoomLetterCase
{
    int order;
    int letter; // 0 = "A"
    const char *room;
};

TEST_F(RoomsBrowseTest, TheLetterStripLocatesByNameOnlyInNameOrder)
{
    addThree();
    addRoom(40, QStringLiteral("Moinho"));
    // No name begins with B, so the strip goes on to the next one, Central. In code order a letter
    // counts as 0, and the first code at or above 0 is 1.
    const RoomLetterCase cases[] = {
        {0, 'M' - 'A', "Moinho"},
        {0, 'B' - 'A', "Central"},
        {1, 'M' - 'A', "AAA DEPOSITO"}, // the letter's numeric value is 0
        {1, 'C' - 'A', "AAA DEPOSITO"},
    };
    for (const RoomLetterCase &c : cases) {
        win::BrowsePanel *panel = openBrowse();
        ASSERT_TRUE(panel && panel->letters());
        selectOrder(panel, c.order);
        // The code order cases expect the first stock room, so the highlight is first taken to the
        // other end. Otherwise they would pass without the letter having moved anything.
        panel->scroll(Qt::Key_End);
        panel->letters()->setCurrentIndex(c.letter);
        // The result of the wait is not checked here: after a timeout the comparison below fails
        // and shows which stock room was highlighted instead.
        harness.waitFor([&] { return highlightedRoom(panel) == QString::fromUtf8(c.room); });
        EXPECT_EQ(highlightedRoom(panel), QString::fromUtf8(c.room)) << c.order << c.letter;
        // The strip also writes its letter to the locator: index 12 gives "M".
        EXPECT_EQ(panel->locatorText(), QString(QChar(u'A' + c.letter)));
        ASSERT_TRUE(harness.closeAll());
    }
}

TEST_F(RoomsBrowseTest, TheProductListFollowsTheHighlightedRoomFromItsFirstProduct)
{
    addThree();
    win::BrowsePanel *panel = openBrowse();
    win::DependentList *products = productList(panel);
    ASSERT_TRUE(products);
    EXPECT_EQ(highlightedRoom(panel), u"AAA DEPOSITO");
    // Case-sensitive order: small letters after the capitals.
    EXPECT_EQ(productNames(products),
              QStringList({u"Arruela"_qs, u"Broca"_qs, u"Chave"_qs, u"bucha"_qs}));
    // Leaves the first row, so that coming back to this stock room later can show whether the old
    // product or the first one is highlighted.
    products->list()->selectRow(2);
    ASSERT_EQ(highlightedProduct(products), u"Chave");

    // Counts complete refills. Down and Up change the stock room once each, so two more are
    // expected, and the refresh further down must add none.
    const int fills = products->fills();
    products->list()->setFocus(); // Down moves the stock rooms wherever the focus is
    QTest::keyClick(products->list(), Qt::Key_Down);
    ASSERT_TRUE(harness.waitFor([&] { return highlightedRoom(panel) == u"abrigo"; }));
    EXPECT_EQ(productNames(products), QStringList({u"Luva"_qs, u"Mascara"_qs}));
    EXPECT_EQ(highlightedProduct(products), u"Luva");
    QTest::keyClick(products->list(), Qt::Key_Up);
    ASSERT_TRUE(harness.waitFor([&] { return highlightedRoom(panel) == u"AAA DEPOSITO"; }));
    EXPECT_EQ(highlightedProduct(products), u"Arruela"); // not the product left before
    EXPECT_EQ(products->fills(), fills + 2);

    // A refresh of the window (focus gain, resize) keeps the stock room: the product
    // list is read again around its product, not refilled from the first.
    products->list()->selectRow(1);
    // "Alicate" sorts before all the others. A refill from the first row would highlight it, while
    // reading around the current product keeps Broca, which moves from row 1 to row 2.
    addProduct(1, QStringLiteral("P0"), QStringLiteral("Alicate"));
    win::Window::postTo(*browseContext, shell::ProcedureWindow::refreshEvent);
    ASSERT_TRUE(harness.waitFor([&] { return productNames(products).contains(u"Alicate"); }));
    EXPECT_EQ(products->fills(), fills + 2);
    EXPECT_EQ(highlightedProduct(products), u"Broca");
}

struct ProductStepCase
{
    const char *typed;
    const char *product; // highlighted after the key
};

TEST_F(RoomsBrowseTest, TheProductStepLocatorIsCaseSensitive)
{
    addThree();
    addProduct(1, QStringLiteral("P5"), QStringLiteral("Bucha"));
    win::BrowsePanel *panel = openBrowse();
    win::DependentList *products = productList(panel);
    ASSERT_TRUE(products);
    // The list now runs Arruela, Broca, Bucha, Chave, bucha. The steps share one window and each
    // starts from the row the last one reached, so their order must stay as it is.
    const ProductStepCase steps[] = {
        {"B", "Broca"}, // located on "B"
        {"B", "Bucha"}, // began with it: one row down, and this one begins with it too
        {"B", "Broca"}, // one down is "Chave": located on "B" again
        {"b", "bucha"}, // small letters sort after the capitals
        {"C", "Chave"},
    };
    products->list()->setFocus();
    for (const ProductStepCase &step : steps) {
        QTest::keyClicks(products->list(), QString::fromLatin1(step.typed));
        EXPECT_EQ(highlightedProduct(products), QString::fromLatin1(step.product)) << step.typed;
    }
    // The letters typed in the product list must not reach the locator of the stock rooms.
    EXPECT_EQ(highlightedRoom(panel), u"AAA DEPOSITO");
}

TEST_F(RoomsBrowseTest, ALookupGivesBackTheCallersProductRecord)
{
    addThree();
    // Makes the list long enough to be paged. "Item 00" to "Item 29" sort after Chave and before
    // bucha.
    for (int i = 0; i < 30; ++i)
        addProduct(1, QStringLiteral("X%1").arg(i),
                   QStringLiteral("Item %1").arg(i, 2, 10, QChar(u'0')));
    QByteArray before, after;
    qint64 positionBefore = 0, positionAfter = 0;
    int answer = -1;
    quint32 chosen = 0;
    // The coroutine stops at win::call while the lookup is open, and the test body below works the
    // window meanwhile. The variables it fills belong to the test, and answer stays -1 until the
    // lookup has ended.
    harness.start([&]() -> QCoro::Task<> {
        // A product form's buffer: a product read by key, as the form holds it.
        data::FileUse::take(PRODUTO);
        data::FileUse::take(FILIAIS);
        PRODUTO.rec().CODIGOFILIAL = 12;
        PRODUTO.rec().CODIGOPRODUTO = u"Q2"_qs;
        PRODUTO.get(PRODUTO.rec().CHAVE_05);
        // The name is changed in the buffer only and never stored. If the lookup merely read the
        // record again on its way out, this text would be lost and the images would differ.
        PRODUTO.rec().NOMEPRODUTO = u"Mascara sendo editada"_qs;
        before = PRODUTO.rec().image();
        positionBefore = PRODUTO.pointer();
        FILIAIS.rec().CODIGOFILIAL = 30; // the lookup does not open on it
        answer = co_await win::call(4, rooms::PesquisaTrevolandimes);
        // The lookup hands over its choice in the FILIAIS record, so the code is read before the
        // file is released.
        chosen = FILIAIS.rec().CODIGOFILIAL;
        after = PRODUTO.rec().image();
        positionAfter = PRODUTO.pointer();
        data::FileUse::release(FILIAIS);
        data::FileUse::release(PRODUTO);
    });
    // The coroutine above has already started the window, so it is only looked up here; openBrowse
    // would start a second one.
    win::BrowsePanel *panel = browsePanel();
    win::DependentList *products = productList(panel);
    ASSERT_TRUE(products);
    ASSERT_TRUE(harness.waitFor([&] { return products->model().rowCount() > 0; }));
    EXPECT_EQ(highlightedRoom(panel), u"AAA DEPOSITO");
    products->list()->setFocus();
    // Paging makes the product list read on in PRODUTO, the very file whose record and position
    // the caller wants back unchanged.
    products->thumb()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    products->thumb()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    harness.waitFor([&] { return products->model().textAt(0, 1).trimmed() != u"Arruela"; });
    EXPECT_NE(products->model().textAt(0, 1).trimmed(), u"Arruela");
    ASSERT_TRUE(harness.click(QStringLiteral("?Select")));
    ASSERT_TRUE(harness.waitFor([&] { return answer >= 0; }));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(chosen, 1u);
    // Compares the whole record image, so a change in any field would show, not just one in the
    // name.
    EXPECT_EQ(after, before);
    EXPECT_EQ(positionAfter, positionBefore);
}

struct ThumbCase
{
    quint32 code; // highlighted
    int thumb;
};

TEST_F(RoomsBrowseTest, TheCodeThumbShowsTheFirstStepAtOrAboveTheCode)
{
    // Codes 10 to 1000: step i is 10 * i.
    for (quint32 code : {10u, 15u, 20u, 21u, 500u, 501u, 990u, 995u, 1000u})
        addRoom(code, QStringLiteral("Sala %1").arg(code));
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel);
    selectOrder(panel, 1);
    const auto &steps = panel->model().thumbTable().steps();
    // An ASSERT, because the lines below index up to 99. The table counts from 0 and the thumb's
    // steps from 1, so steps[98] is step 99, the code 990.
    ASSERT_EQ(steps.size(), 100u);
    EXPECT_EQ(steps[0].toText(), u"10");
    EXPECT_EQ(steps[1].toText(), u"20");
    EXPECT_EQ(steps[98].toText(), u"990");
    EXPECT_EQ(steps[99].toText(), u"1000");
    // 501 is above step 50 (500), so the thumb shows step 51 (510). Likewise 15 shows step 2 (20)
    // and 995 step 100 (1000). Only the lowest code differs: 10 equals step 1 but shows 0.
    const ThumbCase cases[] = {{10, 0},   {15, 2},   {20, 2},    {21, 3},    {500, 50},
                               {501, 51}, {990, 99}, {995, 100}, {1000, 100}};
    for (const ThumbCase &c : cases) {
        panel->locateValue(files::expr::Value::number(rt::Decimal(qint64(c.code))));
        ASSERT_EQ(highlightedRoom(panel), QStringLiteral("Sala %1").arg(c.code));
        EXPECT_EQ(panel->thumb()->value(), c.thumb) << c.code;
    }
    // A drag lands on its step's code: 1 and 100 are the two ends.
    const std::pair<int, quint32> drags[] = {{1, 10},   {2, 20},   {3, 500},    {50, 500},
                                             {51, 990}, {99, 990}, {100, 1000}, {0, 10}};
    // Where no stock room has the step's code, the next higher one is taken: position 3 means 30
    // and finds 500, position 51 means 510 and finds 990. Position 0 counts as the lower end, like
    // 1.
    for (const auto &[position, code] : drags) {
        QScrollBar *bar = panel->thumb();
        // To Qt this is a drag: the position moves while the slider is held down, and letting go
        // ends it. Calling setValue would skip the press and the release.
        bar->setSliderDown(true);
        bar->setSliderPosition(position);
        bar->setSliderDown(false);
        EXPECT_EQ(highlightedRoom(panel), QStringLiteral("Sala %1").arg(code)) << position;
    }
}

TEST_F(RoomsBrowseTest, CtrlShiftROpensTheHighlightedProductsTrail)
{
    addThree();
    QStringList opened;
    // Stands in for the window that would show the trail and notes the label and key it was asked
    // for.
    shell::AuditKeys::setRecordTrail([&](QString label, QString key) -> QCoro::Task<> {
        opened << label + u'|' + key;
        co_return;
    });
    int generic = 0; // the stock rooms' own record has no trail
    shell::AuditKeys::setHandler([&](shell::WindowProcedure &, int) -> QCoro::Task<> {
        ++generic;
        co_return;
    });
    win::BrowsePanel *panel = openBrowse();
    win::DependentList *products = productList(panel);
    ASSERT_TRUE(products);
    products->list()->selectRow(1); // Broca, P2
    panel->window()->activateWindow();
    QTest::keyClick(panel->list(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(panel->list(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+R came after Ctrl+Shift+A: its trail is the point to read both at.
    ASSERT_TRUE(harness.waitFor([&] { return !opened.isEmpty(); }));
    // The key is a blank, the stock room's code in three digits, a blank and the product's code.
    // These 7 characters are filled up with blanks to 20 for the trail, while auditEntries gives
    // the key without the trailing blanks.
    const QString key = u" 001 P2"_qs;
    EXPECT_EQ(opened, QStringList(u"PRODUTO|"_qs + key.leftJustified(20))); // not Ctrl+Shift+A
    // The product's own entry is the one under that key.
    EXPECT_EQ(auditEntries().filter(u"/"_qs + key).size(), 1);
    EXPECT_TRUE(auditEntries().contains(u"IN/"_qs + key));

    // A stock room without products: a key no product has.
    addRoom(2, QStringLiteral("AAB VAZIO"));
    // The stock room was added after the window had opened, so the list has to be read again. By
    // name it comes right after AAA DEPOSITO, one Down away.
    panel->refresh();
    panel->scroll(Qt::Key_Down);
    ASSERT_EQ(highlightedRoom(panel), u"AAB VAZIO");
    ASSERT_EQ(products->model().rowCount(), 0);
    QTest::keyClick(panel->list(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(harness.waitFor([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened.last(), u"PRODUTO|"_qs + u" 002"_qs.leftJustified(20));
    EXPECT_EQ(generic, 0);
    // Both hooks are static and refer to local variables of this test, so they must be gone before
    // those are.
    shell::AuditKeys::setRecordTrail(nullptr);
    shell::AuditKeys::setHandler(nullptr);
}

struct CloseCase
{
    int request;
    const char *how; // "?Close", "Esc" or "box"
    int answer;
};

TEST_F(RoomsBrowseTest, TheAnswerFollowsHowTheWindowCloses)
{
    addThree();
    // Request 4 opens the window as a lookup: only ?Select answers 1 there, and ?Close counts as
    // leaving without a choice. In request 0 ?Close answers 1. Esc gives 2 in both.
    const CloseCase cases[] = {{0, "?Close", 1}, {4, "?Close", 2}, {4, "?Select", 1},
                               {4, "Esc", 2},    {0, "Esc", 2},    {4, "box", 2}};
    for (const CloseCase &c : cases) {
        // Put back for each case, or the wait below would be satisfied by the answer of the case
        // before.
        procedureAnswer = -1;
        win::BrowsePanel *panel = openBrowse(c.request);
        ASSERT_TRUE(panel);
        const QString how = QString::fromLatin1(c.how);
        if (how == u"Esc")
            QTest::keyClick(panel->list(), Qt::Key_Escape);
        else if (how == u"box")
            panel->window()->close();
        else
            ASSERT_TRUE(harness.click(how));
        ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer >= 0; })) << c.how;
        EXPECT_EQ(procedureAnswer, c.answer) << c.request << c.how;
        ASSERT_TRUE(browseClosed());
    }
}

struct RoomMenuCase
{
    int request;
    bool rows;
    const char *text;
};

TEST_F(RoomsBrowseTest, TheMenuTextFollowsModeAndRows)
{
    // Without rows F4, F6 and F5 carry the "~". With rows F4 and F6 lose it, and F5 does so only
    // in the lookup, request 4.
    const RoomMenuCase cases[] = {
        {0, false, "F2 Inclui|~F4 Altera|~F6 Exclui|-|~F5 Este|-|&Clique Aqui"},
        {4, false, "F2 Inclui|~F4 Altera|~F6 Exclui|-|~F5 Este|-|&Clique Aqui"},
        {0, true, "F2 Inclui|F4 Altera|F6 Exclui|-|~F5 Este|-|&Clique Aqui"},
        {4, true, "F2 Inclui|F4 Altera|F6 Exclui|-|F5 Este|-|&Clique Aqui"},
    };
    for (const RoomMenuCase &c : cases) {
        // Rows stay for the rest of the test, so the cases without rows must come first. The check
        // of rooms() keeps addThree from storing the same stock rooms a second time.
        if (c.rows && rooms().isEmpty())
            addThree();
        win::BrowsePanel *panel = openBrowse(c.request);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->popupText(), QString::fromUtf8(c.text)) << c.request << c.rows;
        if (!c.rows) {
            EXPECT_EQ(productList(panel)->model().rowCount(), 0);
            EXPECT_FALSE(panel->findChild<QWidget *>(QStringLiteral("?Change"))->isEnabled());
        }
        ASSERT_TRUE(harness.closeAll());
    }
}

TEST_F(RoomsBrowseTest, SheetsAndFormatsAreKeptBetweenOpenings)
{
    addThree();
    win::BrowsePanel *panel = openBrowse();
    win::DependentList *products = productList(panel);
    ASSERT_TRUE(products && products->letters());
    selectOrder(panel, 1);
    products->letters()->setCurrentIndex('C' - 'A');
    // The window must have taken the letter before it is closed, as the stored sheet is what the
    // rest of the test relies on.
    ASSERT_TRUE(harness.waitFor([&] { return highlightedProduct(products) == u"Chave"; }));
    ASSERT_TRUE(harness.closeAll());
    const QString prefix = u"ktSelectedTab12_PesquisaTrevolandimes_"_qs;
    // Stored sheets count from 1: tab 1 is written as 2, and the letter C, index 2, as 3.
    EXPECT_EQ(iniValue(prefix + u"CurrentTab"_qs), u"2");
    EXPECT_EQ(iniValue(prefix + u"LocatorSheet:2"_qs), QString::number('C' - 'A' + 1));
    EXPECT_EQ(iniValue(prefix + u"SHEET3"_qs), u"1");
    EXPECT_FALSE(iniValue(prefix + u"LocatorSheet"_qs).isEmpty());
    for (const char *list : {"Browse:1", "List:3"}) {
        const QString key =
            u"ktBrowseFormat12_PesquisaTrevolandimes_"_qs + QString::fromLatin1(list);
        EXPECT_FALSE(iniValue(key).isEmpty()) << list;
        EXPECT_FALSE(iniValue(key + u"_Default"_qs).isEmpty()) << list;
    }

    // Nothing is selected this time, so the order and the letter can only come from the stored
    // settings. Without them the first product, Arruela, would be highlighted.
    panel = openBrowse();
    products = productList(panel);
    ASSERT_TRUE(products);
    EXPECT_EQ(panel->model().tab(), 1);
    EXPECT_EQ(highlightedRoom(panel), u"AAA DEPOSITO");
    EXPECT_EQ(highlightedProduct(products), u"Chave"); // at the stored letter
}
