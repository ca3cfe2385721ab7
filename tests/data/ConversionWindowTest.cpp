#include "data/conversion/ConversionWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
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
    // Under Xvfb and a window manager: the frame too, the title as the user reads it.
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QDeadlineTimer limit(std::chrono::minutes(2));
        while (window.frameGeometry() == window.geometry() && !limit.hasExpired())
            QTest::qWait(20);
        QTest::qWait(200); // the manager paints the title
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(QGuiApplication::primaryScreen()
                        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                        .save(QDir(dir).filePath(QStringLiteral("ConversionTitle.png"))));
    }
    window.finish();
}

// The gathering of a conversion's records opens its own window where the conversion's
// stands: the conversion's steps aside, so its counter line and the gathering both read.
TEST(ConversionWindowTest, AWindowOpenedOverItLeavesItsCounterInSight)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const int y : {screen.center().y() - 60, screen.top()}) {
        SCOPED_TRACE(y);
        ConversionWindow window(QStringLiteral("/dados/POSESTOK"));
        window.setTotal(124);
        window.setCopied(82);
        window.move(screen.center().x() - 150, y);
        window.show();
        QWidget gathering;
        gathering.setWindowTitle(QStringLiteral("Processando Registros"));
        gathering.setGeometry(window.geometry().adjusted(-20, 10, 20, 10));
        gathering.show();
        // Ends as soon as the window has stepped aside, however busy the machine.
        QTest::qWaitFor(
            [&] { return !window.frameGeometry().intersects(gathering.frameGeometry()); },
            5 * 60 * 1000);
        EXPECT_FALSE(window.frameGeometry().intersects(gathering.frameGeometry()))
            << window.frameGeometry().y() << " " << gathering.frameGeometry().y();
        EXPECT_TRUE(screen.contains(window.frameGeometry())) << window.frameGeometry().y();
        window.finish();
    }
}
