/*
 * Checks the mark that a FocusHighlightClass gives to the control holding the keyboard focus.
 * Window shows and activates a real window, attaches the highlighter with init and then excludes
 * two kinds of control. The tests move the focus with focus(), which also runs pending events, and
 * then read the mark through highlighted() and box() or from grabbed pixels. The last test calls
 * init again with other settings, so that the control itself is recoloured instead of getting a
 * box.
 */
#include "QtPrinters.h"
#include "ui/FocusBox.h"
#include "ui/FocusHighlightClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

namespace {

struct Window
{
    // Declared before the controls because add() needs it as their parent. The highlighter is the
    // last member and so is destroyed first, while the window and controls still exist.
    QWidget window;
    QLineEdit *first = add<QLineEdit>("first", 20);
    QLineEdit *second = add<QLineEdit>("second", 60);
    QPushButton *button = add<QPushButton>("button", 100);
    QTableView *list = add<QTableView>("list", 140, 60);
    QComboBox *combo = add<QComboBox>("combo", 220);
    QCheckBox *check = add<QCheckBox>("check", 260);
    FocusHighlightClass highlight;

    Window()
    {
        window.resize(300, 300);
        // An editable combo box contains a line edit, so the exclusion is also tested on a control
        // that holds an entry of its own.
        combo->setEditable(true);
        window.show();
        window.activateWindow();
        // A widget gets the keyboard focus only once its window is active, hence the wait before
        // any test moves it. EXPECT is used because the ASSERT macros return from the function and
        // cannot stand in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        highlight.init(&window);
        highlight.excludeControlKind(ControlKind::ComboBox);
        highlight.excludeControlKind(ControlKind::List);
    }

    template <class T> T *add(const char *name, int y, int height = 22)
    {
        auto *control = new T(&window);
        control->setObjectName(name);
        control->setGeometry(30, y, 180, height);
        // Default focus policies differ between widget classes, so all the controls get the same
        // one.
        control->setFocusPolicy(Qt::StrongFocus);
        return control;
    }

    void focus(QWidget *control)
    {
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(FocusHighlight, SilverBoxWithABlackBorderOneUnitBeyondTheControl)
{
    Window w;
    w.focus(w.first);
    ASSERT_EQ(w.highlight.highlighted(), w.first);
    FocusBox *box = w.highlight.box();
    ASSERT_NE(box, nullptr);
    // The entry at (30, 20), 180 by 22, gives a box at (29, 19), 182 by 24. The pixel read below,
    // (29, 25), lies on its left border.
    EXPECT_EQ(box->geometry(), w.first->geometry().adjusted(-1, -1, 1, 1));
    EXPECT_EQ(box->fillColor(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(box->borderColor(), QColor(0, 0, 0));
    const QImage image = w.window.grab().toImage();
    EXPECT_EQ(image.pixelColor(w.first->x() - 1, w.first->y() + 5), QColor(0, 0, 0));
}

// A see-through entry (a decorated one) shows the silver fill; once its window is disabled
// (waiting on another window) its grey text would not read on silver: only the border stays.
TEST(FocusHighlight, ADisabledControlKeepsTheBorderButNotTheFill)
{
    Window w;
    // Imitates a decorated entry: with a transparent base and no frame, the pixels beside the text
    // come from what lies behind.
    QPalette clear = w.first->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    w.first->setPalette(clear);
    w.first->setFrame(false);
    w.first->setText(QStringLiteral("LUVA DE VAQUETA"));
    w.focus(w.first);
    // Relative to the entry: (177, 11), which becomes (207, 31) in the window once the entry's
    // position is added.
    const QPoint inside(w.first->width() - 3, w.first->height() / 2); // past the text
    const auto pixel = [&](QPoint at) { return w.window.grab().toImage().pixelColor(at); };
    // The top left pixel of the box, (29, 19), which stays black while the fill goes.
    const QPoint corner = w.first->pos() - QPoint(1, 1);
    EXPECT_EQ(pixel(w.first->pos() + inside), QColor(0xC0, 0xC0, 0xC0));
    w.window.setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_NE(pixel(w.first->pos() + inside), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(pixel(corner), QColor(0, 0, 0));
    // The fill must return from enabling the window alone; the test does not set the focus again.
    w.window.setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(pixel(w.first->pos() + inside), QColor(0xC0, 0xC0, 0xC0));
}

TEST(FocusHighlight, MarkMovesWithTheFocusAndLeavesNoTrace)
{
    Window w;
    w.focus(w.first);
    // Taken before the focus moves, to prove that the black found there later comes from the mark
    // and not from the window's own drawing.
    const QColor before =
        w.window.grab().toImage().pixelColor(w.second->x() - 1, w.second->y() + 5);
    w.focus(w.second);
    EXPECT_EQ(w.highlight.highlighted(), w.second);
    EXPECT_EQ(w.window.findChildren<FocusBox *>().size(), 1);
    const QImage image = w.window.grab().toImage();
    EXPECT_EQ(image.pixelColor(w.second->x() - 1, w.second->y() + 5), QColor(0, 0, 0));
    EXPECT_NE(image.pixelColor(w.first->x() - 1, w.first->y() + 5), QColor(0, 0, 0));
    EXPECT_NE(before, QColor(0, 0, 0));
}

TEST(FocusHighlight, ButtonsListsAndCombosNeverGetTheMark)
{
    Window w;
    // Window excludes the list and the combo box explicitly but not the button, so the highlighter
    // must leave that one out by itself. The list's type is spelled out because the three pointers
    // differ in type.
    for (QWidget *control : std::initializer_list<QWidget *>{w.button, w.list, w.combo}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Each pass starts with a marked entry, so a null box afterwards shows that the mark was
        // taken away, not just that none was made.
        w.focus(w.first);
        w.focus(control);
        EXPECT_EQ(w.highlight.box(), nullptr);
        EXPECT_TRUE(w.window.findChildren<FocusBox *>().isEmpty());
    }
    w.focus(w.check);
    EXPECT_NE(w.highlight.box(), nullptr); // check boxes do
}

TEST(FocusHighlight, MarkFollowsTheControlWhenTheWindowIsLaidOutAgain)
{
    Window w;
    w.focus(w.first);
    // A visible widget gets its move and resize events during this call, so the box is checked
    // without processing events first.
    w.first->setGeometry(50, 30, 120, 26);
    EXPECT_EQ(w.highlight.box()->geometry(), QRect(49, 29, 122, 28));
}

TEST(FocusHighlight, ChangedColourAndBoldTextAreGivenBack)
{
    Window w;
    w.highlight.restoreControl();
    FocusHighlightSettings settings;
    settings.changeColor = true;
    settings.displayBox = false;
    // Red is the lowest byte of this number, so 255 is expected as QColor(255, 0, 0); read as
    // 0xRRGGBB it would be blue.
    settings.backgroundColorRequired = 255; // red
    w.highlight.init(&w.window, settings);
    w.second->setProperty("required", true);
    const QColor base = w.second->palette().color(QPalette::Base);
    w.focus(w.second);
    EXPECT_EQ(w.second->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(w.second->font().weight(), QFont::Bold);
    w.focus(w.first);
    EXPECT_EQ(w.second->palette().color(QPalette::Base), base);
    EXPECT_NE(w.second->font().weight(), QFont::Bold);
    // This entry is not marked as required, so it gets the ordinary highlight colour, a default
    // that the test leaves unchanged.
    EXPECT_EQ(w.first->palette().color(QPalette::Base), QColor(255, 255, 0));
}
