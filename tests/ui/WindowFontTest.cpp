/*
 * Checks how the program-wide font settings are read and stored and how WindowFontClass puts a
 * font on a window. Settings come from the ini section with the empty name; setWindowFont then
 * changes the controls' fonts and scales the window, its controls and list columns by the ratio of
 * the new font to the designed one. restoreGeometry takes the scaling back. A size or colour of -1
 * and an empty name mean that the window keeps what it has. Most tests therefore record designed
 * values first, apply a larger font and compare.
 */
#include "IniFolderTest.h"
#include "QtPrinters.h"
#include "ui/WindowFontClass.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ui;

namespace {

// A window designed in 8 point with known geometry. The label and the entry inherit its font,
// while the title has a typeface of its own, so both cases can be checked.
struct Dialog
{
    // Declared before its children because their initialisers take its address. The children
    // belong to it through Qt's parent ownership and need no delete.
    QWidget window;
    QLabel *label = new QLabel("Nome:", &window);
    QLineEdit *entry = new QLineEdit(&window);
    QLabel *title = new QLabel("Título", &window);

    Dialog()
    {
        QFont designed("Liberation Sans");
        designed.setPointSize(8);
        window.setFont(designed);
        window.setGeometry(200, 150, 300, 120);
        label->setGeometry(10, 10, 60, 20);
        entry->setGeometry(80, 10, 200, 20);
        title->setGeometry(10, 50, 200, 30);
        QFont own("Liberation Serif");
        own.setPointSize(8);
        title->setFont(own);
    }
};

} // namespace

class WindowFont : public IniFolderTest
{
};

// The entries must be in the ini before the first programWide() call, since that call fixes the
// values. No colour is stored, hence -1; the later FontSize of 14 is not seen.
TEST_F(WindowFont, SettingsAreReadOnceFromTheEmptySection)
{
    putGalvero("", "FontName", "Liberation Mono");
    putGalvero("", "FontSize", "12");
    putGalvero("", "Disable", "0");
    EXPECT_EQ(WindowFontSettings::programWide().name, "Liberation Mono");
    EXPECT_EQ(WindowFontSettings::programWide().size, 12);
    EXPECT_EQ(WindowFontSettings::programWide().color, -1);
    putGalvero("", "FontSize", "14");
    EXPECT_EQ(WindowFontSettings::programWide().size, 12); // read once per run
}

TEST_F(WindowFont, ChosenFontAndSwitchAreWrittenBackAndReadNextRun)
{
    WindowFontSettings chosen;
    chosen.name = "Liberation Serif";
    chosen.size = 12;
    chosen.style = 700;
    chosen.disable = 1;
    // Writes the font without the disable switch, which has its own write call. A caller that
    // changes both has to make both calls.
    chosen.writeFont(galveroIni);
    EXPECT_EQ(galvero("", "Disable"), "<missing>"); // the switch is kept on its own
    chosen.writeDisable(galveroIni);
    const WindowFontSettings read = WindowFontSettings::read(galveroIni, WindowFontSettings{});
    EXPECT_EQ(read.name, "Liberation Serif");
    EXPECT_EQ(read.size, 12);
    EXPECT_EQ(read.color, -1);
    EXPECT_EQ(read.style, 700);
    EXPECT_EQ(read.disable, 1);
}

// With nothing stored, the name is empty and the size -1, and the switch is off. Applying such
// settings must change neither the font nor the geometry.
TEST_F(WindowFont, FirstRunKeepsEveryWindowsDesignedFont)
{
    const WindowFontSettings settings = WindowFontSettings::programWide();
    EXPECT_TRUE(settings.name.isEmpty());
    EXPECT_EQ(settings.size, -1);
    EXPECT_EQ(settings.disable, 0);
    Dialog d;
    WindowFontClass font;
    font.setWindowFont(&d.window, settings);
    EXPECT_EQ(d.window.font().family(), "Liberation Sans");
    EXPECT_EQ(d.window.geometry(), QRect(200, 150, 300, 120));
}

TEST_F(WindowFont, DisabledFontLeavesTheWindowAlone)
{
    WindowFontSettings settings;
    settings.name = "Liberation Mono";
    settings.size = 14;
    settings.disable = 1;
    Dialog d;
    WindowFontClass font;
    font.setWindowFont(&d.window, settings);
    EXPECT_FALSE(font.isApplied());
    EXPECT_EQ(d.window.font().pointSize(), 8);
    // Moved after the call that did nothing. If restoreGeometry ignored that no font was applied,
    // it would send the window back to 200, 150.
    d.window.move(10, 10);
    font.restoreGeometry();
    EXPECT_EQ(d.window.geometry(), QRect(10, 10, 300, 120));
}

TEST_F(WindowFont, ControlsTakeTheFontAndALargerFontGrowsTheLayout)
{
    Dialog d;
    WindowFontClass font;
    // Doubles the designed 8 points to 16, with 700 as a bold style and -1 as no colour. The
    // growth is checked only as a direction, because its amount depends on the fonts' metrics.
    font.setWindowFont(&d.window, "Liberation Mono", false, 16, -1, 700, -1);
    EXPECT_EQ(d.entry->font().family(), "Liberation Mono");
    EXPECT_EQ(d.entry->font().pointSize(), 16);
    EXPECT_EQ(d.entry->font().weight(), QFont::Bold);
    // A control with a typeface of its own keeps it but takes the new size.
    EXPECT_EQ(d.title->font().family(), "Liberation Serif");
    EXPECT_EQ(d.title->font().pointSize(), 16);
    EXPECT_GT(d.window.width(), 300);
    EXPECT_GT(d.window.height(), 120);
    EXPECT_GT(d.entry->x(), 80);
    EXPECT_GT(d.title->y(), 50);
    // A window that isn't marked as centred grows to the right and downwards, its corner staying
    // put.
    EXPECT_EQ(d.window.pos(), QPoint(200, 150));
}

TEST_F(WindowFont, CentredWindowStaysCentredAndGetsItsGeometryBack)
{
    Dialog d;
    // This property makes the window grow around its centre. It has to be set before the font is
    // applied.
    d.window.setProperty(WindowFontClass::centredProperty, true);
    const QPoint centre = d.window.geometry().center();
    WindowFontClass font;
    font.setWindowFont(&d.window, "", false, 14, -1, -1, -1);
    EXPECT_GT(d.window.width(), 300);
    // Allows two pixels, as halving and scaling in whole pixels can shift the centre a little. The
    // restored geometry below gets the same allowance.
    EXPECT_LE((d.window.geometry().center() - centre).manhattanLength(), 2);
    font.restoreGeometry();
    EXPECT_LE((d.window.pos() - QPoint(200, 150)).manhattanLength(), 2);
    EXPECT_LE(std::abs(d.window.width() - 300), 2);
    EXPECT_LE(std::abs(d.window.height() - 120), 2);
}

TEST_F(WindowFont, FixedSizeWindowStaysFixedAtItsNewSize)
{
    Dialog d;
    d.window.setFixedSize(300, 120);
    WindowFontClass font;
    font.setWindowFont(&d.window, "", false, 16, -1, -1, -1);
    EXPECT_GT(d.window.width(), 300);
    // A fixed size in Qt is an equal minimum and maximum. Both have to be raised together, or the
    // old maximum would hold the window at 300 by 120.
    EXPECT_EQ(d.window.minimumSize(), d.window.maximumSize());
}

// The font must not drop the maximised state, though the controls inside are still moved for the
// larger text.
TEST_F(WindowFont, MaximisedWindowStaysMaximised)
{
    Dialog d;
    d.window.setWindowState(Qt::WindowMaximized);
    WindowFontClass font;
    font.setWindowFont(&d.window, "", false, 16, -1, -1, -1);
    EXPECT_TRUE(d.window.windowState() & Qt::WindowMaximized);
    EXPECT_GT(d.entry->x(), 80); // its controls still follow the font
}

TEST_F(WindowFont, LaidOutWindowIsNotSmallerThanItsLayoutNeeds)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    for (int i = 0; i < 6; ++i)
        layout->addWidget(new QLineEdit(&window));
    // Starts with no room to spare for the designed font, so the window has to grow for the larger
    // one.
    window.resize(window.minimumSizeHint());
    WindowFontClass font;
    font.setWindowFont(&window, "", false, 20, -1, -1, -1);
    // The hint is asked for again here, after the font change, so it is the need of the 20 point
    // entries.
    EXPECT_GE(window.height(), window.minimumSizeHint().height());
}

// A list's column widths and row height are dialog units: they grow with the font's
// character cell, as the window and its controls do, and are the designed ones again
// when the window gives its geometry back.
TEST_F(WindowFont, ListTakesTheFontAndGrowsItsColumnsAndRows)
{
    Dialog d;
    auto *list = new QTableWidget(3, 2, &d.window);
    list->setGeometry(10, 90, 260, 25);
    list->setColumnWidth(0, 70);
    list->setColumnWidth(1, 120);
    // The row height and the designed metrics are taken before the font is applied, since
    // afterwards both would already be the new ones.
    const int rowHeight = list->verticalHeader()->defaultSectionSize();
    const QFontMetricsF designed(d.window.font());
    WindowFontClass font;
    font.setWindowFont(&d.window, "Liberation Mono", false, 14, -1, -1, -1);
    EXPECT_EQ(list->font().family(), "Liberation Mono");
    const QFontMetricsF chosen(list->font());
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Widths scale by the average letter, measured over the whole alphabet, and heights by the
    // line height, so the two factors may differ.
    const double fx = chosen.horizontalAdvance(alphabet) / designed.horizontalAdvance(alphabet);
    const double fy = chosen.height() / designed.height();
    // Makes sure the growth is large enough to be noticed: at 1.3 a column of 70 becomes 91, far
    // outside the one pixel allowed for rounding below.
    ASSERT_GT(fx, 1.3);
    EXPECT_NEAR(list->columnWidth(0), 70 * fx, 1);
    EXPECT_NEAR(list->columnWidth(1), 120 * fx, 1);
    EXPECT_NEAR(list->rowHeight(0), rowHeight * fy, 1);
    // What the window shows is whole: a row holds the new font's line.
    EXPECT_GE(list->rowHeight(0), QFontMetrics(list->font()).height());

    font.restoreGeometry();
    EXPECT_NEAR(list->columnWidth(0), 70, 1);
    EXPECT_NEAR(list->columnWidth(1), 120, 1);
}

// A style number holds the weight with the italic and underline bits added. Here 400 must still
// come out as the normal weight once the bits are taken off.
TEST_F(WindowFont, StyleBitsAndColour)
{
    const QFont styled = WindowFontClass::withStyle(
        QFont("Liberation Sans"), 400 | WindowFontClass::italicBit | WindowFontClass::underlineBit);
    EXPECT_TRUE(styled.italic());
    EXPECT_TRUE(styled.underline());
    EXPECT_FALSE(styled.strikeOut());
    EXPECT_EQ(styled.weight(), QFont::Normal);

    Dialog d;
    WindowFontClass font;
    // A colour number has red in its lowest byte, so 255 is pure red and not blue. The size of -1
    // leaves the designed one.
    font.setWindowFont(&d.window, "", false, -1, 255, -1, -1);
    EXPECT_EQ(d.label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// A colour chosen for the windows' text (black, the colour the clerk leaves when the
// picker opens on it) leaves a disabled button drawn greyed, unlike its enabled twin.
TEST_F(WindowFont, AChosenColourLeavesDisabledButtonsDrawnGreyed)
{
    QWidget window;
    auto *acting = new QPushButton("F4 Altera", &window);
    auto *idle = new QPushButton("F4 Altera", &window);
    acting->setGeometry(10, 10, 100, 28);
    idle->setGeometry(10, 50, 100, 28);
    idle->setEnabled(false);
    window.resize(120, 90);
    const auto drawn = [](QPushButton *b) { return b->grab().toImage(); };
    const QImage before = drawn(idle);
    // The comparison after the colour change means something only if the style draws the two
    // differently to begin with.
    ASSERT_NE(drawn(acting), before);

    WindowFontClass font;
    // 0 is a real colour, black, unlike -1. It must reach the enabled button's palette and leave
    // the disabled button's picture exactly as before.
    font.setWindowFont(&window, "", false, -1, 0, -1, -1);
    EXPECT_EQ(acting->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
    EXPECT_NE(drawn(acting), drawn(idle));
    EXPECT_EQ(drawn(idle), before);
}
