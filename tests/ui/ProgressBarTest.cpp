/*
 * Checks the progress bar mainly through what it paints: bars of one fixed size and range are
 * rendered to images, then compared by single pixels, pixel counts or whole images. A separate
 * table pins the colour pair for each process name, and the last test lays a bar over a real
 * QProgressBar and changes that control. Colours are integers with red in the low byte, so 255 is
 * red and 65280 green.
 */
#include "QtPrinters.h"
#include "ui/ProgressBarClass.h"

#include <QProgressBar>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Pixels of one colour in a part of the bar.
int count(const QImage &image, const QRect &area, QRgb color)
{
    int n = 0;
    // QRect's bottom() and right() lie inside the area, hence <=: a width of 120 from 0 covers
    // columns 0 to 119.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == color;
    return n;
}

std::unique_ptr<ProgressBarClass> greenBar(int position)
{
    auto bar = std::make_unique<ProgressBarClass>();
    bar->resize(240, 22);
    bar->setBarColor(65280);
    bar->setBackColor(0);
    bar->setRange(0, 100);
    bar->setPosition(position);
    return bar;
}

} // namespace

TEST(ProgressBar, ProcessColours)
{
    struct Case
    {
        const char *process;
        // Signed, because the table also expects -1.
        int64_t bar, background;
    };
    for (const Case &c :
         {Case{"ConsolidaSaldos", 65280, 0}, Case{"GeraGradeCompras", 65280, 0},
          Case{"ExcluiSaldos", 255, 0}, Case{"AtualizaSaldosProdutos", -1, 0},
          Case{"ExcluiSaidasPeriodo", -1, 255}, Case{"ExcluiProdutosDestino", -1, 255}}) {
        const ProgressBarClass::Colors colors = ProgressBarClass::colorsFor(c.process);
        EXPECT_EQ(colors.bar, c.bar) << c.process;
        EXPECT_EQ(colors.background, c.background) << c.process;
    }
}

TEST(ProgressBar, BarFillsItsShareOfTheWidth)
{
    // 45% of 240 is 108, so columns 106 and 110 sit just either side of the edge.
    const QImage image = greenBar(45)->render();
    EXPECT_EQ(image.pixel(2, 10), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(106, 10), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(110, 10), qRgb(0, 0, 0));
    EXPECT_EQ(greenBar(0)->render().pixel(0, 10), qRgb(0, 0, 0));
    EXPECT_EQ(greenBar(100)->render().pixel(239, 10), qRgb(0, 255, 0));
}

TEST(ProgressBar, TextStaysReadableOverBarAndBackground)
{
    auto bar = greenBar(50);
    bar->drawText("Processando registros");
    const QImage image = bar->render();
    // Position 50 ends the bar at column 120, where the two halves meet.
    const QRect overBar(0, 0, 120, 22), overBack(120, 0, 120, 22);
    EXPECT_GT(count(image, overBar, qRgb(255, 255, 255)), 20); // white on green
    EXPECT_GT(count(image, overBack, qRgb(255, 0, 255)), 20);  // magenta on black
    EXPECT_EQ(count(image, overBar, qRgb(255, 0, 255)), 0);
}

TEST(ProgressBar, SameTextChangesNothingAndANewOneReplacesTheOld)
{
    auto bar = greenBar(30);
    bar->drawText("Lendo Produtos");
    const QImage first = bar->render();
    bar->drawText("Lendo Produtos", true);
    EXPECT_EQ(bar->render(), first);
    bar->drawText("Gravando");
    // A bar that never held the old text shows whether any of its pixels remain.
    auto fresh = greenBar(30);
    fresh->drawText("Gravando");
    EXPECT_EQ(bar->render(), fresh->render());
    bar->setPosition(60);
    EXPECT_EQ(bar->barText(), "Gravando"); // moving the bar keeps the text
    bar->drawText(QString(200, 'x'));
    EXPECT_EQ(bar->barText().size(), 127);
}

TEST(ProgressBar, LaidOverTheProcessControlAndFollowsIt)
{
    QWidget window;
    auto *control = new QProgressBar(&window);
    control->setObjectName("?Progress:Thermometer");
    control->setGeometry(20, 40, 260, 20);
    control->setRange(0, 100);
    // Without a shown window the control would be invisible anyway, and the isVisible() check
    // would prove nothing.
    window.show();
    ProgressBarClass *bar = ProgressBarClass::overlay(control, "ExcluiSaldos");
    EXPECT_EQ(bar->geometry(), control->geometry());
    EXPECT_FALSE(control->isVisible());
    EXPECT_EQ(bar->barColor(), QColor(255, 0, 0));
    control->setValue(45);
    EXPECT_EQ(bar->position(), 45);
    EXPECT_EQ(bar->barText(), control->text());
}
