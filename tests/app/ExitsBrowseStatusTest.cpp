#include "ProgramFrameFixture.h"
#include "ScreenOfItsOwn.h"

#include "exits/ExitsProcedures.h"
#include "shell/frame/MainFrame.h"

#include "data/files/FILIAIS.h"
#include "data/files/VENDAS.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "ui/WindowGeometry.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

namespace {

// "Pesquisa SAÍDAS" opened from the frame's menu as the clerk opens it, the program
// started as its start runs it; stock room 1 with two exits.
class ExitsBrowseStatusTest : public ProgramFrameFixture
{
protected:
    void SetUp() override
    {
        ProgramFrameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({"FILIAIS", "VENDAS", "MOVVENDA"}));
        exits::registerProcedures();
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::FILIAIS.open());
        data::FILIAIS.rec().clear();
        data::FILIAIS.rec().CODIGOFILIAL = 1;
        data::FILIAIS.rec().NOMEFILIAL = QStringLiteral("ALMOXARIFADO");
        ASSERT_TRUE(data::FILIAIS.add());
        data::FILIAIS.close();
        ASSERT_TRUE(data::VENDAS.open());
        for (quint32 number : {5u, 10u}) {
            auto &ven = data::VENDAS.rec();
            ven.clear();
            ven.CODIGOFILIAL = 1;
            ven.CODIGOCLIENTE = 10;
            ven.NUMEROPEDIDO = number;
            ven.NUMERONOTAF = number;
            ven.SERIE = QStringLiteral("PD");
            ven.DATAEMISSAO = rt::today();
            ASSERT_TRUE(data::VENDAS.add());
        }
        data::VENDAS.close();
    }

    // The frame logged into and active: its main window, or nullptr.
    QMainWindow *activeFrame()
    {
        shell::MainFrame *frame = logIn();
        if (!frame)
            return nullptr;
        QMainWindow *main = frame->mainWindow();
        h.waitFor([&] {
            if (!main->isActiveWindow())
                main->activateWindow();
            return main->isActiveWindow();
        });
        return main;
    }

    // Alt+A, then "2-Móduto de Estoque" and "3-Saídas" clicked; waits until the number
    // entry has the keyboard and what the opening posted has run.
    void openFromMenu(QMainWindow *main);
    // The open browse's outer width (its frame's, as its placement stores it).
    int browseWidth()
    {
        QWidget *browse = h.find(u"PesquisaVendas"_qs);
        return browse ? ui::WindowGeometry::target(browse)->width() : -1;
    }
    // What the browse keeps of its shape in "GALVERO.INI": its lists' columns, its
    // window's place and size.
    static std::string storedShape()
    {
        std::string shape;
        const auto add = [&](const QString &section, const QString &key) {
            shape += (key + u'=' + rt::getIni(section, key, QString(), u"GALVERO.INI"_qs) + u'\n')
                         .toStdString();
        };
        for (const char *list : {"Browse:1", "List", "List:2"})
            add(u"Preferences"_qs, u"ktBrowseFormat11_PesquisaVendas_"_qs + QLatin1String(list));
        for (const char *key : {"XPos", "YPos", "Width", "Height"})
            add(u"PesquisaVendas"_qs, QLatin1String(key));
        return shape;
    }
    // "&Saída" clicked; waits until the browse has ended.
    void closeBrowse()
    {
        ASSERT_TRUE(h.click(u"?Close"_qs));
        ASSERT_TRUE(h.waitFor([&] { return WindowHarness::gone(u"PesquisaVendas"_qs); }));
    }
};

QAction *actionOf(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;

    return nullptr;
}

void ExitsBrowseStatusTest::openFromMenu(QMainWindow *main)
{
    QTest::keyClick(main->windowHandle(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(h.waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QMenu *registers = nullptr;
    for (QAction *title : main->menuBar()->actions())
        if (title->text() == u"&A-Cadastros"_qs)
            registers = title->menu();
    ASSERT_NE(registers, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return registers->isVisible(); }));
    QAction *stockItem = actionOf(registers, u"&2-Móduto de Estoque"_qs);
    ASSERT_NE(stockItem, nullptr);
    QTest::mouseClick(registers, Qt::LeftButton, {}, registers->actionGeometry(stockItem).center());
    QMenu *stock = stockItem->menu();
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return stock->isVisible(); }));
    QAction *exits = actionOf(stock, u"&3-Saídas"_qs);
    ASSERT_NE(exits, nullptr);
    QTest::mouseClick(stock, Qt::LeftButton, {}, stock->actionGeometry(exits).center());
    auto *number = h.find<QLineEdit>(u"?VEN:NUMERONOTAF"_qs);
    ASSERT_NE(number, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return number->hasFocus(); }));
    ASSERT_TRUE(h.delivered());
}

// The mouse that chose "3-Saídas" rests where the browse opens: its lists come up under
// it, yet the status bar names the number entry, which has the keyboard (the first and
// the second opening, when the window opens elsewhere).
TEST_F(ExitsBrowseStatusTest, TheNumberEntryNamesItselfAsTheBrowseOpensUnderTheMouse)
{
    QMainWindow *main = activeFrame();
    ASSERT_NE(main, nullptr);
    auto *area = main->findChild<QMdiArea *>();
    ASSERT_NE(area, nullptr);
    const QString numberText = QStringLiteral("Número da nota fiscal");
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        // The mouse rests over the middle of the frame's area, where the browse's lists
        // come up (a little lower the second time).
        QCursor::setPos(area->viewport()->mapToGlobal(area->viewport()->rect().center() +
                                                      QPoint(0, 60 * (opening - 1))));
        ASSERT_TRUE(h.delivered());
        ASSERT_NO_FATAL_FAILURE(openFromMenu(main));
        auto *number = h.find<QLineEdit>(u"?VEN:NUMERONOTAF"_qs);
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(number->hasFocus());
        EXPECT_EQ(main->statusBar()->currentMessage().toStdString(), numberText.toStdString());
        ASSERT_NO_FATAL_FAILURE(closeBrowse());
    }
}

// Opened and closed again and again, the browse keeps the shape its first closing stored:
// its lists' columns (the last one of a list that fills its width with it too) and its
// window's size and place never grow by themselves.
TEST_F(ExitsBrowseStatusTest, ReopeningKeepsTheStoredColumnsAndWindowSize)
{
    if (!screen_of_its_own::here())
        GTEST_SKIP() << "run by ExitsBrowseShapeTest on a screen of 1280x900";
    QMainWindow *main = activeFrame();
    ASSERT_NE(main, nullptr);
    ASSERT_NO_FATAL_FAILURE(openFromMenu(main));
    const int width = browseWidth();
    ASSERT_GT(width, 0);
    ASSERT_NO_FATAL_FAILURE(closeBrowse());
    const std::string first = storedShape();
    for (int opening = 2; opening <= 5; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_NO_FATAL_FAILURE(openFromMenu(main));
        ASSERT_EQ(browseWidth(), width);
        ASSERT_NO_FATAL_FAILURE(closeBrowse());
        ASSERT_EQ(storedShape(), first);
    }
}

// The clerk drags the window's right edge: its outer width after.
int dragRightEdge(QWidget *outer, int by)
{
    const QPoint side(outer->width() - 2, outer->height() / 2);
    QTest::mouseMove(outer, side);
    QTest::mousePress(outer, Qt::LeftButton, {}, side);
    QTest::mouseMove(outer, side + QPoint(by, 0));
    QTest::mouseRelease(outer, Qt::LeftButton, {}, side + QPoint(by, 0));
    return outer->width();
}

// A column the clerk widened by dragging its heading's edge, and the window the clerk
// widened by dragging its frame's edge, come back so at every opening after; the window
// narrowed again comes back narrower (the lists' last columns, which fill the lists, give
// way).
TEST_F(ExitsBrowseStatusTest, TheClerksColumnAndWindowWidthsAreKept)
{
    if (!screen_of_its_own::here())
        GTEST_SKIP() << "run by ExitsBrowseShapeTest on a screen of 1280x900";
    QMainWindow *main = activeFrame();
    ASSERT_NE(main, nullptr);
    ASSERT_NO_FATAL_FAILURE(openFromMenu(main));
    auto *items = h.find<QTableView>(u"?List"_qs);
    ASSERT_NE(items, nullptr);
    QHeaderView *header = items->horizontalHeader();
    const int product = header->sectionSize(0);
    const QPoint edge(header->sectionViewportPosition(0) + product - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(header->viewport(), edge + QPoint(40, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(40, 0));
    ASSERT_EQ(header->sectionSize(0), product + 40);
    const int width = browseWidth();
    ASSERT_EQ(dragRightEdge(ui::WindowGeometry::target(h.find(u"PesquisaVendas"_qs)), 30),
              width + 30);
    ASSERT_NO_FATAL_FAILURE(closeBrowse());
    const std::string widened = storedShape();
    for (int opening = 2; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_NO_FATAL_FAILURE(openFromMenu(main));
        items = h.find<QTableView>(u"?List"_qs);
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->horizontalHeader()->sectionSize(0), product + 40);
        EXPECT_EQ(browseWidth(), width + 30);
        ASSERT_NO_FATAL_FAILURE(closeBrowse());
        ASSERT_EQ(storedShape(), widened);
    }
    ASSERT_NO_FATAL_FAILURE(openFromMenu(main));
    ASSERT_EQ(dragRightEdge(ui::WindowGeometry::target(h.find(u"PesquisaVendas"_qs)), -30), width);
    ASSERT_NO_FATAL_FAILURE(closeBrowse());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(main));
    EXPECT_EQ(browseWidth(), width);
    ASSERT_NO_FATAL_FAILURE(closeBrowse());
}

// The shape tests above on a screen of 1280x900, as the stations have: on the offscreen
// 800x600 one the browse fills the frame's area at its first opening and cannot grow.
TEST(ExitsBrowseShapeTest, KeptOnAScreenOf1280x900)
{
    if (screen_of_its_own::here())
        GTEST_SKIP() << "this is the run on 1280x900";
    const screen_of_its_own::Run run = screen_of_its_own::run(
        {1280, 900}, u"ExitsBrowseStatusTest.ReopeningKeepsTheStoredColumnsAndWindowSize:"
                     u"ExitsBrowseStatusTest.TheClerksColumnAndWindowWidthsAreKept"_qs);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output.right(8000));
    for (const char *test :
         {"ReopeningKeepsTheStoredColumnsAndWindowSize", "TheClerksColumnAndWindowWidthsAreKept"})
        EXPECT_TRUE(
            run.output.contains(u"[       OK ] ExitsBrowseStatusTest."_qs + QLatin1String(test)))
            << test << " did not pass:\n"
            << qPrintable(run.output.right(8000));
}

} // namespace
