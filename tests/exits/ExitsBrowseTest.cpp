/*
 * Drives the exits browse with keys, focus and row changes, and checks what its lists, entries and
 * buttons then hold. SetUp stores two stock rooms and their exits; open starts the browse
 * coroutine, waits for rows and hands back the panel, or null if the window did not come up. Three
 * lists hang together: the stock room decides the exits, and the highlighted exit decides the
 * items. Reactions arrive through the event loop, so the tests wait for a state or for
 * harness.delivered before they judge. browseAnswer leaves -1 when the browse has ended.
 */
#include "ControlTexts.h"
#include "ExitsFixture.h"
#include "PdfPages.h"
#include "SaveDialogAnswer.h"
#include "StationPrinters.h"

#include "exits/ExitGlobals.h"
#include "exits/PesquisaVendas.h"

#include "shell/ShellGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "data/files/FILIAIS.h"
#include "data/files/MOVVENDA.h"
#include "data/files/VENDAS.h"
#include "platform/printlib/PrintSupport.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PrintOptions.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/win/browse/BrowseModel.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/DependentList.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// This is also the name under which the harness finds the browse window.
const QString exitsBrowseProcedure = QStringLiteral("PesquisaVendas");

// Stock rooms 1 and 2; room 1's exits numbered 5, 10, 12 and 15 (12 cancelled), room
// 2's exit 1; a fake printer counts the pages.
class ExitsBrowseTest : public ExitsFixture
{
protected:
    void SetUp() override
    {
        ExitsFixture::SetUp();
        fakePrinter();
        {
            rt::Context writer;
            rt::ContextScope scope(writer);
            ASSERT_TRUE(data::FILIAIS.open());
            data::FILIAIS.rec().clear();
            data::FILIAIS.rec().CODIGOFILIAL = 2;
            data::FILIAIS.rec().NOMEFILIAL = QStringLiteral("OFICINA");
            data::FILIAIS.rec().SALDOCAIXA = 0;
            ASSERT_TRUE(data::FILIAIS.add());
            // Room 1 is already there from the base fixture, so it is looked up by its key and
            // changed, while room 2 above is added.
            data::FILIAIS.rec().CODIGOFILIAL = 1;
            ASSERT_TRUE(data::FILIAIS.get(data::FILIAIS.rec().CHAVE_01));
            data::FILIAIS.rec().SALDOCAIXA = 4;
            ASSERT_TRUE(data::FILIAIS.put());
            data::FILIAIS.close();
        }
        // The gaps between the numbers keep a number apart from its row: exit 12 stands in row 2,
        // so a search that mixed up the two would show.
        for (quint32 number : {5u, 10u, 12u, 15u})
            addNumberedExit(1, number, number == 12 ? "C" : "");
        addNumberedExit(2, 1, "");
    }
    void TearDown() override
    {
        // The switch is global and would otherwise carry a preview over into the next test.
        exits::previsaoOrcamento = 0;
        ExitsFixture::TearDown();
    }
    // Stores the bare exit without items. The order number and the invoice number get the same
    // value, so a test can name an exit by one number. An empty `cancelled` leaves the exit live,
    // "C" marks it cancelled.
    static void addNumberedExit(quint16 room, quint32 number, const char *cancelled)
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        auto &ven = data::VENDAS.rec();
        ASSERT_TRUE(data::VENDAS.open());
        ven.clear();
        ven.CODIGOFILIAL = room;
        ven.CODIGOCLIENTE = 10;
        ven.CODIGOVENDED = 1;
        ven.NUMEROPEDIDO = number;
        ven.NUMERONOTAF = number;
        ven.SERIE = QStringLiteral("PD");
        ven.DATAEMISSAO = rt::today();
        ven.DATAMOVIMENTO = rt::today();
        ven.CANCELADA = QString::fromLatin1(cancelled);
        ASSERT_TRUE(data::VENDAS.add());
        data::VENDAS.close();
    }
    // An item of exit `number` of room 1 (department 10, series "PD").
    static void addItem(quint32 number, const char *product)
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        auto &movv = data::MOVVENDA.rec();
        ASSERT_TRUE(data::MOVVENDA.open());
        movv.clear();
        // Room, department, number and series must equal those that addNumberedExit stored, or the
        // item would not belong to the exit.
        movv.CODIGOFILIAL = 1;
        movv.CODIGOCLIENTE = 10;
        movv.NUMERONOTAF = number;
        movv.SERIE = QStringLiteral("PD");
        movv.CODIGOPRODUTO = QString::fromLatin1(product);
        movv.QUANTIDADE = rt::Decimal(1);
        ASSERT_TRUE(data::MOVVENDA.add());
        data::MOVVENDA.close();
    }
    // The item list sits in the sheet ?SHEET1 and the stock rooms in ?SHEET2. Without the sheet or
    // the list the result is null, which callers check before use.
    static win::DependentList *items(win::BrowsePanel *panel)
    {
        auto *sheet = panel->findChild<QTabWidget *>(QStringLiteral("?SHEET1"));
        return sheet ? sheet->findChild<win::DependentList *>() : nullptr;
    }
    // Column 0 holds the product code. The codes come in the order of the list, so a test that
    // does not care about order has to sort them.
    static QStringList itemCodes(win::DependentList *list)
    {
        QStringList codes;
        for (int row = 0; row < list->model().rowCount(); ++row)
            codes << list->model().textAt(row, 0).trimmed();
        return codes;
    }
    // May be called again in one test once the earlier browse has ended: browseAnswer is set back
    // to -1 first, so an old answer cannot pass for the new one.
    win::BrowsePanel *open()
    {
        browseAnswer = -1;
        harness.start([this]() -> QCoro::Task<> {
            co_await exits::PesquisaVendas();
            browseAnswer = rt::Context::current().resposta;
        });
        QWidget *window = harness.find(exitsBrowseProcedure);
        auto *panel = window ? window->findChild<win::BrowsePanel *>() : nullptr;
        // Gives the exits time to load. The outcome is not checked here, so a browse that stays
        // empty is still returned after the wait.
        if (panel)
            harness.waitFor([&] { return panel->model().rowCount() > 0; });
        // The window's own first focus and layout have had their turn.
        return panel && harness.delivered() ? panel : nullptr;
    }
    static win::DependentList *rooms(win::BrowsePanel *panel)
    {
        auto *sheet = panel->findChild<QTabWidget *>(QStringLiteral("?SHEET2"));
        return sheet ? sheet->findChild<win::DependentList *>() : nullptr;
    }
    // Reads the model rather than the painted table. The tests use column 2 for the exit number, 4
    // for the department name and 5 for the cancelled mark.
    static QStringList column(win::BrowsePanel *panel, int column)
    {
        QStringList rows;
        for (int row = 0; row < panel->model().rowCount(); ++row)
            rows << panel->model().textAt(row, column).trimmed();
        return rows;
    }
    // `row` is the position in the stock-room list, not the room's code: row 0 is room 1 and row 1
    // is room 2. The function uses ASSERT, which leaves only this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void chooseRoom(win::BrowsePanel *panel, int row)
    {
        win::DependentList *list = rooms(panel);
        ASSERT_TRUE(list);
        list->list()->setFocus();
        ASSERT_TRUE(harness.waitFor([&] { return list->list()->hasFocus(); }));
        list->list()->setCurrentIndex(list->model().index(row, 0));
        ASSERT_TRUE(harness.waitFor([&] { return list->list()->currentIndex().row() == row; }));
        // The row has moved by now, but the exits react to the move through the event loop and
        // need their turn.
        ASSERT_TRUE(harness.delivered());
    }
    bool pressKey(win::BrowsePanel *panel, int key)
    {
        panel->window()->activateWindow();
        (void)QTest::qWaitForWindowActive(panel->window());
        // The key goes to the widget that has the focus, as from a real keyboard; the panel takes
        // it when nothing has the focus. The result says only that the key was sent, so callers
        // wait for its effect.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : panel;
        QTest::keyClick(target, Qt::Key(key));
        return true;
    }

    // Stays -1 while the browse is open; the tests expect 1 after an order was printed or saved.
    int browseAnswer = -1;
};

TEST_F(ExitsBrowseTest, MovingTheStockRoomReloadsItsExits)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    // Room 1 is shown first with its four exits, the cancelled one among them and marked in column
    // 5.
    EXPECT_EQ(column(panel, 2), (QStringList{"5", "10", "12", "15"}));
    EXPECT_EQ(column(panel, 4),
              (QStringList{"MANUTENCAO", "MANUTENCAO", "MANUTENCAO", "MANUTENCAO"}));
    EXPECT_EQ(column(panel, 5), (QStringList{"", "", "C", ""}));
    ASSERT_NO_FATAL_FAILURE(chooseRoom(panel, 1));
    ASSERT_TRUE(harness.waitFor([&] { return column(panel, 2) == QStringList{"1"}; }))
        << column(panel, 2).join(u',').toStdString();
}

// At opening the keyboard is on the number entry (the stock-room entry before it is
// disabled): digits typed at once search.
TEST_F(ExitsBrowseTest, TheKeyboardStartsOnTheNumberEntry)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    auto *number = panel->findChild<QLineEdit *>(QStringLiteral("?VEN:NUMERONOTAF"));
    ASSERT_TRUE(number);
    EXPECT_TRUE(harness.waitFor([&] { return QApplication::focusWidget() == number; }))
        << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                  : QStringLiteral("none"));
    // The picture of the whole screen is taken only on a real X display, besides needing the
    // folder.
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
        !dir.isEmpty() && QGuiApplication::platformName() == u"xcb") {
        harness.settle(500);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(dir).filePath(QStringLiteral("PesquisaVendas-abertura.png")));
    }
}

TEST_F(ExitsBrowseTest, ANumberTypedOnTheListPositionsIt)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    panel->list()->setFocus();
    QTest::keyClicks(panel->list(), QStringLiteral("12"));
    // The digits were sent to the list, and the browse is expected to hand them on to the number
    // entry. The focus is read again after the wait, because the next key must go where the focus
    // went.
    harness.waitFor([] {
        QWidget *now = QApplication::focusWidget();
        return now && now->objectName() == u"?VEN:NUMERONOTAF";
    });
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->objectName(), QStringLiteral("?VEN:NUMERONOTAF"));
    // Tab completes the entry and so starts the search for 12.
    QTest::keyClick(focus, Qt::Key_Tab);
    // The wait's result is left aside on purpose of the check below, which compares the texts and
    // so shows the number actually highlighted when it fails.
    harness.waitFor(
        [&] { return panel->model().textAt(panel->model().highlighted(), 2).trimmed() == u"12"; });
    EXPECT_EQ(panel->model().textAt(panel->model().highlighted(), 2).trimmed(),
              QStringLiteral("12"));
}

// After the full refresh that follows the search the number shows 0 and the series
// is blank again, as after a gain of focus.
TEST_F(ExitsBrowseTest, NumberAndSeriesStartAfreshAfterEveryFullRefresh)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    auto *number = panel->findChild<QLineEdit *>(QStringLiteral("?VEN:NUMERONOTAF"));
    auto *series = panel->findChild<QLineEdit *>(QStringLiteral("?VEN:Serie"));
    ASSERT_TRUE(number && series);
    // The series is filled in so that its being blank at the end proves a reset; it starts out
    // blank anyway.
    series->setText(QStringLiteral("PD"));
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("10"));
    QTest::keyClick(number, Qt::Key_Tab);
    // Exit 5 is highlighted at first, so reaching 10 shows that the search has run. Only after
    // that does an entry back at 0 count as the refresh and not as the starting state.
    ASSERT_TRUE(harness.waitFor(
        [&] { return panel->model().textAt(panel->model().highlighted(), 2).trimmed() == u"10"; }));
    EXPECT_TRUE(harness.waitFor([&] { return number->text() == u"0" && series->text().isEmpty(); }))
        << qPrintable(number->text()) << " / " << qPrintable(series->text());
}

// At opening the highlighted exit's items are listed while the number shows 0 and the
// series is blank: the locators start afresh without taking the items away. The second
// opening restores what the first stored (the stock rooms' letter among them), and that
// reading again must not follow the blanked series.
TEST_F(ExitsBrowseTest, AtOpeningTheHighlightedExitsItemsShowBesideAFreshNumberAndSeries)
{
    // Exit 5 gets two items and exit 10 one, so the row count alone already tells whose items are
    // listed.
    addItem(5, "PARAFUSO");
    addItem(5, "ARRUELA");
    addItem(10, "PREGO");
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    win::DependentList *list = items(panel);
    ASSERT_TRUE(list);
    EXPECT_TRUE(harness.waitFor([&] { return list->model().rowCount() == 2; }))
        << qPrintable(itemCodes(list).join(u','));
    panel->window()->close();
    // The first browse must have ended before the second opens, both to have stored its settings
    // and because open resets browseAnswer.
    ASSERT_TRUE(harness.waitFor([&] { return browseAnswer != -1; }));

    panel = open();
    ASSERT_TRUE(panel);
    list = items(panel);
    ASSERT_TRUE(list);
    EXPECT_TRUE(harness.waitFor([&] { return list->model().rowCount() == 2; }))
        << qPrintable(itemCodes(list).join(u','));
    // Sorted because the test asks which items are there, not in what order they are listed.
    QStringList codes = itemCodes(list);
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"ARRUELA", "PARAFUSO"}));
    auto *number = panel->findChild<QLineEdit *>(QStringLiteral("?VEN:NUMERONOTAF"));
    auto *series = panel->findChild<QLineEdit *>(QStringLiteral("?VEN:Serie"));
    auto *room = panel->findChild<QLineEdit *>(QStringLiteral("?VEN:CODIGOFILIAL"));
    ASSERT_TRUE(number && series && room);
    EXPECT_EQ(number->text(), QStringLiteral("0"));
    EXPECT_TRUE(series->text().isEmpty()) << qPrintable(series->text());
    // The highlighted exit's stock room, never to be typed in.
    EXPECT_FALSE(room->isEnabled());
    // The room code 1 is shown padded to three digits.
    EXPECT_EQ(room->text(), QStringLiteral("001"));

    // The next exit brings its own items; the number and series stay fresh.
    panel->list()->setFocus();
    // From exit 5 the Down key leads to exit 10, whose single item is PREGO.
    QTest::keyClick(panel->list(), Qt::Key_Down);
    EXPECT_TRUE(harness.waitFor([&] { return itemCodes(list) == QStringList{"PREGO"}; }))
        << qPrintable(itemCodes(list).join(u','));
    EXPECT_EQ(number->text(), QStringLiteral("0"));
    EXPECT_TRUE(series->text().isEmpty());
    EXPECT_EQ(room->text(), QStringLiteral("001"));
}

TEST_F(ExitsBrowseTest, ThePromptAndEachControlsTipAndStatusText)
{
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    expectControlTexts(
        panel->window(),
        {{"?VEN:CODIGOFILIAL", "Código numérico da filial", "Código numérico da filial"},
         {"?VEN:NUMERONOTAF", "Número da nota fiscal", "Número da nota fiscal"},
         {"?VEN:Serie", "Série do pedido", "Série do pedido"},
         {"?Browse:1", "", "Pesquisando Registros"},
         {"?List", "Data do vencimento da conta", "Data do vencimento da conta"},
         {"?List:2", "Código numérico da filial", "Código numérico da filial"}});
    // "Nº do pedido:" labels the number; the stock room stands between them.
    auto *number = panel->findChild<QLineEdit *>(QStringLiteral("?VEN:NUMERONOTAF"));
    QLabel *prompt = nullptr;
    // The prompt is picked out by its text among the labels of the panel; prompt stays null if no
    // label matches.
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("Nº do pedido:"))
            prompt = label;
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->isVisible());
    // The buddy ties the label to the number entry, although the stock-room entry stands between
    // them on the window.
    EXPECT_EQ(prompt->buddy(), number);
    auto *room = panel->findChild<QLineEdit *>(QStringLiteral("?VEN:CODIGOFILIAL"));
    ASSERT_TRUE(room && room->isVisible());
    EXPECT_LT(prompt->x(), room->x());
    EXPECT_LT(room->x(), number->x());
}

TEST_F(ExitsBrowseTest, F11PrintsTheHighlightedOrderAndClosesOnlyWithTheRight)
{
    // The right to print is the fifth bit: 0b01111 lacks it and 0b11111 below has it, with the
    // other four alike.
    loginWithExitRights(exitAllRights, 0b01111); // no "Imprime"
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(
        panel->window()->findChild<QPushButton *>(QStringLiteral("?Imprime"))->isEnabled());
    // The key is pressed although the button is disabled, because F11 must respect the right as
    // well.
    ASSERT_TRUE(pressKey(panel, Qt::Key_F11));
    ASSERT_TRUE(harness.delivered()); // what the key set going has had its turn
    EXPECT_TRUE(printedPages.isEmpty());
    EXPECT_EQ(browseAnswer, -1);
    // The first browse is still open, as the refused key did not close it, and has to go before
    // the second login.
    ASSERT_TRUE(harness.closeAll());

    loginWithExitRights(exitAllRights, 0b11111);
    panel = open();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(pressKey(panel, Qt::Key_F11));
    // With the right, F11 prints the highlighted exit and closes the browse, so the answer itself
    // marks the end of printing.
    ASSERT_TRUE(harness.waitFor([&] { return browseAnswer != -1; }));
    EXPECT_EQ(browseAnswer, 1);
    EXPECT_EQ(printedPages.size(), 1);
}

// A station without a printer: the user is told, and the browse stays for another try.
TEST_F(ExitsBrowseTest, ARefusedPrintIsToldAndKeepsTheBrowse)
{
    loginWithExitRights(exitAllRights, 0b11111);
    // Replaces the fake printer from SetUp with one that reports failure for every order.
    shell::run::setReportPrinter(
        [](const report::PageRecorder &, const report::PrintOptions &) { return false; });
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(pressKey(panel, Qt::Key_F11));
    ASSERT_TRUE(harness.waitFor([&] { return recorder.captions().contains(u"Impressão"_qs); }))
        << recorder.captions().join(u',').toStdString();
    // The warning is the refusal's last step; the browse is read once it is back for input.
    auto *print = panel->window()->findChild<QPushButton *>(QStringLiteral("?Imprime"));
    ASSERT_TRUE(harness.waitFor([&] { return print->isEnabled(); }));
    ASSERT_TRUE(harness.delivered());
    EXPECT_EQ(browseAnswer, -1);
    EXPECT_TRUE(harness.find(exitsBrowseProcedure, 0));
    EXPECT_TRUE(panel->window()->findChild<QPushButton *>(QStringLiteral("?Imprime"))->isEnabled());
}

// A station without a printer: F11 writes the order to the PDF the clerk names, one box
// says where, and the browse closes as after printing; Cancel there writes nothing, says
// nothing and keeps the browse.
TEST_F(ExitsBrowseTest, F11WithoutAPrinterSavesTheOrderAsPdf)
{
    loginWithExitRights(exitAllRights, 0b11111);
    // An empty printer function takes away the fake one from SetUp, so the print falls back on the
    // save dialog.
    shell::run::setReportPrinter({});
    const StationPrinters none;
    SaveDialogAnswer save(harness);
    const QString file = QDir(folder()).filePath(u"pedido.pdf"_qs);
    // Cancel comes first, then saving. Both rounds use the same folder, so the single file found
    // at the end also proves that the cancelled round left nothing behind.
    for (const bool saved : {false, true}) {
        recorder.messages.clear();
        win::BrowsePanel *panel = open();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(pressKey(panel, Qt::Key_F11));
        ASSERT_TRUE(save.dialog());
        EXPECT_EQ(save.proposed(), u"ReciboComissao.PDF"_qs);
        if (!saved) {
            ASSERT_TRUE(save.cancel());
            auto *print = panel->window()->findChild<QPushButton *>(QStringLiteral("?Imprime"));
            ASSERT_TRUE(harness.waitFor([&] { return print->isEnabled(); }));
            ASSERT_TRUE(harness.delivered());
            // Still -1: the print button is back in use, yet the browse has not ended.
            EXPECT_EQ(browseAnswer, -1);
            EXPECT_EQ(messageTexts(), QStringList());
            // Cancelling keeps the browse open, so it is closed by hand before the next round
            // opens its own.
            ASSERT_TRUE(harness.closeAll());
            continue;
        }
        ASSERT_TRUE(save.saveAs(file));
        ASSERT_TRUE(harness.waitFor([&] { return browseAnswer != -1; }));
        EXPECT_EQ(browseAnswer, 1);
        EXPECT_EQ(messageTexts(), QStringList{u"Impressão: Relatório gravado em "_qs +
                                              QDir::toNativeSeparators(file)});
        EXPECT_EQ(pdfPageCount(file), 1);
    }
    // Both spellings of the extension are listed, so a file written under the proposed name
    // ReciboComissao.PDF would show up too.
    EXPECT_EQ(QDir(folder()).entryList({u"*.pdf"_qs, u"*.PDF"_qs}), QStringList{u"pedido.pdf"_qs});
}

TEST_F(ExitsBrowseTest, TheWorkingStockRoomSurvivesClicksInTheBrowse)
{
    shell::ShellGlobals::filialAtual = 1;
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    // The value changes after the browse has opened with 1. Going to row 1 and back to row 0 ends
    // on room 1, so a browse that wrote its own room back would leave 1 here instead of 2.
    shell::ShellGlobals::filialAtual = 2; // chosen meanwhile in another window
    ASSERT_NO_FATAL_FAILURE(chooseRoom(panel, 1));
    ASSERT_NO_FATAL_FAILURE(chooseRoom(panel, 0));
    panel->list()->setFocus();
    QTest::keyClick(panel->list(), Qt::Key_Down);
    harness.waitFor([] { return shell::ShellGlobals::filialAtual == 2; });
    EXPECT_EQ(shell::ShellGlobals::filialAtual, 2);
}

// Down, Up, Page Down, Page Up, Home and End move the exits list from anywhere in the
// window: the item list and the stock-room list with the keyboard too.
TEST_F(ExitsBrowseTest, TheArrowsMoveTheExitsFromEveryList)
{
    // Three items give the item list rows of its own to move through, so a key that moved them
    // instead of the exits would be noticed.
    addItem(5, "PARAFUSO");
    addItem(5, "ARRUELA");
    addItem(5, "PREGO");
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    const auto highlightedExit = [panel] {
        return panel->model().textAt(panel->model().highlighted(), 2).trimmed();
    };
    struct Step
    {
        int key;
        const char *exit;
    };
    // Each step starts where the last one ended: 5, Down to 10, End to 15, Up to 12, Home to 5,
    // Page Down to 15, since the four exits fit one page, and Page Up to 5. The round ends on exit
    // 5, where the next list's round has to begin.
    const Step steps[] = {{Qt::Key_Down, "10"}, {Qt::Key_End, "15"},      {Qt::Key_Up, "12"},
                          {Qt::Key_Home, "5"},  {Qt::Key_PageDown, "15"}, {Qt::Key_PageUp, "5"}};
    for (win::DependentList *list : {items(panel), rooms(panel)}) {
        ASSERT_TRUE(list);
        const int room = list->model().highlighted();
        for (const Step &step : steps) {
            // The focus is set anew for each key, so that every step starts from the list under
            // test even if the one before moved the focus.
            list->list()->setFocus();
            ASSERT_TRUE(harness.waitFor([&] { return list->list()->hasFocus(); }));
            QTest::keyClick(list->list(), Qt::Key(step.key));
            EXPECT_TRUE(harness.waitFor([&] { return highlightedExit() == step.exit; }, 20000))
                << list->objectName().toStdString() << " key " << step.key << ": "
                << qPrintable(highlightedExit());
            ASSERT_TRUE(harness.delivered());
        }
        // Only the stock-room list is held to its row; the item list is filled again whenever the
        // exit changes.
        if (list == rooms(panel))
            EXPECT_EQ(list->model().highlighted(), room); // the stock room stays
    }
    // Taken after a further Down from the item list, so the picture shows exit 10 highlighted.
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        win::DependentList *list = items(panel);
        list->list()->setFocus();
        QTest::keyClick(list->list(), Qt::Key_Down);
        ASSERT_TRUE(harness.waitFor([&] { return highlightedExit() == u"10"; }));
        harness.settle(300);
        panel->window()->grab().save(
            QDir(dir).filePath(QStringLiteral("PesquisaVendas-down-nos-itens.png")));
    }
}

TEST_F(ExitsBrowseTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    panel->window()->activateWindow();
    (void)QTest::qWaitForWindowActive(panel->window());
    harness.settle(300);
    EXPECT_TRUE(
        panel->window()->grab().save(QDir(dir).filePath(QStringLiteral("PesquisaVendas.png"))));
}

} // namespace

// A stock room without exits: the exits and the item list are empty (never the items of
// the exit highlighted before), the number entry, Change and Delete disabled.
TEST_F(ExitsBrowseTest, AStockRoomWithoutExitsEmptiesBothLists)
{
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::FILIAIS.open());
        data::FILIAIS.rec().clear();
        // Room 3 becomes the third row of the stock-room list and gets no exits.
        data::FILIAIS.rec().CODIGOFILIAL = 3;
        data::FILIAIS.rec().NOMEFILIAL = QStringLiteral("VAZIO");
        ASSERT_TRUE(data::FILIAIS.add());
        data::FILIAIS.close();
    }
    // One item on exit 5 gives the item list something to lose; a list empty from the start would
    // prove nothing.
    addItem(5, "PARAFUSO");
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    win::DependentList *list = items(panel);
    ASSERT_TRUE(list);
    ASSERT_TRUE(harness.waitFor([&] { return list->model().rowCount() == 1; }));
    auto *number = panel->findChild<QLineEdit *>(QStringLiteral("?VEN:NUMERONOTAF"));
    ASSERT_TRUE(number);
    // Row 2 is the empty room 3, after rooms 1 and 2.
    ASSERT_NO_FATAL_FAILURE(chooseRoom(panel, 2));
    // The exits have to be gone first, since the item list follows them and is emptied in its
    // turn.
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().rowCount() == 0; }));
    EXPECT_TRUE(harness.waitFor([&] { return list->model().rowCount() == 0; }))
        << qPrintable(itemCodes(list).join(u','));
    EXPECT_FALSE(panel->findChild<QPushButton *>(QStringLiteral("?Change"))->isEnabled());
    EXPECT_FALSE(panel->findChild<QPushButton *>(QStringLiteral("?Delete"))->isEnabled());
    EXPECT_FALSE(number->isEnabled());
}
