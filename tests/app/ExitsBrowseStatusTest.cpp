#include "ProgramFrameFixture.h"

#include "exits/ExitsProcedures.h"
#include "shell/frame/MainFrame.h"

#include "data/files/FILIAIS.h"
#include "data/files/VENDAS.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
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
};

QAction *actionOf(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;

    return nullptr;
}

// The mouse that chose "3-Saídas" rests where the browse opens: its lists come up under
// it, yet the status bar names the number entry, which has the keyboard (the first and
// the second opening, when the window opens elsewhere).
TEST_F(ExitsBrowseStatusTest, TheNumberEntryNamesItselfAsTheBrowseOpensUnderTheMouse)
{
    shell::MainFrame *frame = logIn();
    ASSERT_NE(frame, nullptr);
    QMainWindow *main = frame->mainWindow();
    ASSERT_TRUE(h.waitFor([&] {
        if (!main->isActiveWindow())
            main->activateWindow();
        return main->isActiveWindow();
    }));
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
        // Alt+A, then "2-Móduto de Estoque" and "3-Saídas" clicked.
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
        QTest::mouseClick(registers, Qt::LeftButton, {},
                          registers->actionGeometry(stockItem).center());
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
        EXPECT_TRUE(number->hasFocus());
        EXPECT_EQ(main->statusBar()->currentMessage().toStdString(), numberText.toStdString());
        ASSERT_TRUE(h.click(u"?Close"_qs));
        ASSERT_TRUE(h.waitFor([&] { return WindowHarness::gone(u"PesquisaVendas"_qs); }));
    }
}

} // namespace
