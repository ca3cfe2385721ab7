/*
 * Takes pictures of the exit form, the item form and the critical-point warning while filling them
 * in as a clerk would. Both tests skip themselves unless the environment names a folder, so an
 * ordinary run writes no pictures. Each opens an exit, enters the header codes and goes on to the
 * items, and a picture is taken when the form holds what it should show.
 */
#include "ExitsFixture.h"
#include "Typist.h"

#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb exits_tests --gtest_filter=*Screenshot*
using ExitScreenshot = ExitsFixture;

TEST_F(ExitScreenshot, ExitAndItemForms)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    // The window is made active and left to settle before the grab, so that the picture does not
    // catch it half painted.
    const auto save = [&](QWidget *window, const char *name) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        harness.settle(300);
        EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
    };
    rt::Context &context = openExit(1);
    win::FormPanel *exit = form(QStringLiteral("CadastraVendas"), &context);
    ASSERT_TRUE(exit);
    retype(exit, QStringLiteral("?VEN:CODIGOCLIENTE"), QStringLiteral("10"));
    retype(exit, QStringLiteral("?VEN:CODIGOVENDED"), QStringLiteral("1"));
    save(exit->window(), "SaidaCabecalho.png");
    ASSERT_NO_FATAL_FAILURE(addItemThroughForm(exit, QStringLiteral("P1"), QStringLiteral("2.06")));
    ASSERT_NO_FATAL_FAILURE(addItemThroughForm(exit, QStringLiteral("P2"), QStringLiteral("3")));
    ASSERT_TRUE(press(exit, QStringLiteral("?Insert:2")));
    win::FormPanel *item = form(QStringLiteral("CadastraVendasItens"));
    ASSERT_TRUE(item);
    retype(item, QStringLiteral("?MOVV:CODIGOPRODUTO"), QStringLiteral("P1"));
    // 0.06 is a quantity of units alone: no whole package and 6 loose units.
    retype(item, QStringLiteral("?MOVV:QUANTIDADE"), QStringLiteral("0.06"));
    save(item->window(), "SaidaItem.png");
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    // The item form has to be gone before the exit form is pictured with its items.
    ASSERT_TRUE(harness.ended(QStringLiteral("CadastraVendasItens")));
    save(exit->window(), "SaidaItens.png");
}

// The critical-point warning as the clerk sees it, over the item form: the point of
// 100.00 written whole.
TEST_F(ExitScreenshot, CriticalPointWarning)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    // The hook is kept so that it can be put back at the end. While it is set, messages go to it
    // instead of a box on the screen.
    const win::MessageHook recorded = win::messageHook();
    win::setMessageHook(nullptr); // the real box, for this warning only
    // The last figure is the critical point, which the warning quotes as 100.00.
    setProduct(QStringLiteral("P1"), "30", "100");
    rt::Context &context = openExit(1);
    win::FormPanel *exit = form(QStringLiteral("CadastraVendas"), &context);
    ASSERT_TRUE(exit);
    retype(exit, QStringLiteral("?VEN:CODIGOCLIENTE"), QStringLiteral("10"));
    retype(exit, QStringLiteral("?VEN:CODIGOVENDED"), QStringLiteral("1"));
    ASSERT_TRUE(press(exit, QStringLiteral("?Insert:2")));
    win::FormPanel *item = form(QStringLiteral("CadastraVendasItens"));
    ASSERT_TRUE(item);
    retype(item, QStringLiteral("?MOVV:CODIGOPRODUTO"), QStringLiteral("P1"));
    auto *quantity = qobject_cast<QLineEdit *>(item->control(QStringLiteral("?MOVV:QUANTIDADE")));
    ASSERT_TRUE(quantity);
    quantity->setFocus();
    ASSERT_TRUE(harness.waitFor([&] { return quantity->hasFocus(); }));
    quantity->selectAll();
    // The Tab leaves the quantity entry, and that is the step on which the warning is expected.
    typist::type(quantity->window(), QStringLiteral("1\t"), typist::normalPace);
    win::MessageBox *box = harness.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->message().text.startsWith(u"O Ponto crítico deste produto 100.00 foi"_qs));
    harness.settle(300);
    EXPECT_TRUE(box->window()->grab().save(QDir(dir).filePath(u"AvisoPontoCritico-Saida.png"_qs)));
    // The grab above holds the box alone; this one takes the whole screen, with the forms behind
    // the box.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(QDir(dir).filePath(u"AvisoPontoCritico-Saida-tela.png"_qs));
    ASSERT_TRUE(harness.press(box, win::Button::Ok));
    win::setMessageHook(recorded);
}
