#include "ExitsFixture.h"

#include <QDir>
#include <QTabWidget>
#include <QTest>

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb exits_tests --gtest_filter=*Screenshot*
using ExitScreenshot = ExitsFixture;

TEST_F(ExitScreenshot, ExitAndItemForms)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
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
    retype(item, QStringLiteral("?MOVV:QUANTIDADE"), QStringLiteral("0.06"));
    save(item->window(), "SaidaItem.png");
    ASSERT_TRUE(press(item, QStringLiteral("?OK")));
    ASSERT_TRUE(harness.ended(QStringLiteral("CadastraVendasItens")));
    save(exit->window(), "SaidaItens.png");
}
