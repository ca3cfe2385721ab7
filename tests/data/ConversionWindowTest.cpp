#include "data/conversion/ConversionWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

using data::ConversionWindow;

TEST(ConversionWindowTest, ShowsProgressAndRefusesToCloseWhileCopying)
{
    ConversionWindow window(QStringLiteral("/dados/PRODUTO"));
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Conversão de Arquivos - /dados/PRODUTO"));
    window.setTotal(2500);
    window.setCopied(1000);
    auto *info = window.findChild<QLabel *>(QStringLiteral("?Informacao"));
    auto *percent = window.findChild<QLabel *>(QStringLiteral("?Percentual"));
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("?Progresso"));
    ASSERT_TRUE(info && percent && bar);
    EXPECT_EQ(info->text(), QStringLiteral("Registros Processados 1000 de 2500"));
    EXPECT_EQ(percent->text(), QStringLiteral(" 40%"));
    EXPECT_EQ(bar->value(), 1000);

    window.setCopied(2600); // held at the total
    EXPECT_EQ(info->text(), QStringLiteral("Registros Processados 2500 de 2500"));
    EXPECT_EQ(percent->text(), QStringLiteral("100%"));

    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    window.finish();
    EXPECT_TRUE(window.close());
}

TEST(ConversionWindowTest, PercentOfAnEmptyFileIsZero)
{
    EXPECT_EQ(ConversionWindow::percentText(0, 0), QStringLiteral("  0%"));
    EXPECT_EQ(ConversionWindow::percentText(1, 3), QStringLiteral(" 33%"));
}

// A window manager cuts a title wider than its window: the window is as wide as the title.
TEST(ConversionWindowTest, IsWideEnoughForItsTitle)
{
    ConversionWindow window(QStringLiteral("Somas do dia e aberturas das posições"));
    window.show();
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    EXPECT_GT(window.width(), QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()));
    window.finish();
}
