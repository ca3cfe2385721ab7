/*
 * Checks how a ControlDecoratorClass draws boxes and button faces behind the controls of a small
 * window laid out by hand. Each test builds a Form, chooses rule sets with addStandardRules and
 * then calls decorateWindow. Tests of colour grab the window into an image and sample single
 * pixels beside or within a control, while the others ask the decorator for its count or for the
 * backing of one control. Some tests change the controls after decorating, to show that the
 * backings follow without a second call.
 */
#include "QtPrinters.h"
#include "ui/ControlDecoratorClass.h"
#include "ui/DecorationBacking.h"
#include "ui/WindowsColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Compared exactly with grabbed pixels: black and grey are expected at borders, the other colours
// as fills. A blended pixel at a sampled point would fail the test.
const QColor blackColor(0, 0, 0), grey(0x80, 0x80, 0x80), whiteColor(255, 255, 255);
const QColor lightYellow(0xFF, 0xFF, 0x8E), readOnlyPink(0xFF, 0xDD, 0xEE);

// A form-like window with controls placed by hand.
struct Form
{
    // Must stay the first member: the initialisers below run in order of declaration, and add()
    // makes each control a child of this window.
    QWidget window;
    QLineEdit *plain = add<QLineEdit>("plain", 10);
    QLineEdit *required = add<QLineEdit>("required", 40);
    QLineEdit *readOnly = add<QLineEdit>("readOnly", 70);
    QLineEdit *both = add<QLineEdit>("both", 100);
    QLineEdit *required2 = add<QLineEdit>("required2", 130);
    // The gaps leave room for the borders, which lie one pixel outside their controls: this list
    // covers rows 160 to 239, and the next control starts at 250.
    QTableView *list = add<QTableView>("list", 160, 80);
    QComboBox *dropList = add<QComboBox>("dropList", 250);
    QPushButton *ok = add<QPushButton>("ok", 280, 26);
    QCheckBox *flat = add<QCheckBox>("flat", 320);

    Form()
    {
        window.resize(300, 360);
        // QLineEdit declares no such property, so this makes a dynamic one, and an ordinary entry
        // can carry the mark without a subclass.
        required->setProperty("required", true);
        readOnly->setReadOnly(true);
        // Carries both marks at once, to fix which one wins: the tests expect the read-only look,
        // a grey border and a pink fill.
        both->setProperty("required", true);
        both->setReadOnly(true);
        required2->setProperty("required", true);
        // Also a dynamic property, as QCheckBox has none of this name. With it the box gets a
        // button face; the ordinary check box added in a later test gets no backing.
        flat->setProperty("flat", true);
        ok->setText("OK");
    }

    // The window owns the control and deletes it, so the pointers kept in Form need no cleanup.
    template <class T> T *add(const char *name, int y, int height = 22)
    {
        auto *control = new T(&window);
        control->setObjectName(name);
        control->setGeometry(20, y, 200, height);
        return control;
    }

    // The colours drawn at the left border and inside a control.
    QImage picture() { return window.grab().toImage(); }
};

// Samples one pixel left of the control, halfway down: for the entry at (20, 10), 200 by 22, that
// is (19, 20). The control must be a direct child of the grabbed window, or its position would not
// match the image.
QColor borderOf(const QImage &image, const QWidget *control)
{
    return image.pixelColor(control->x() - 1, control->geometry().center().y());
}

// For the same entry the right edge is column 219, so the sample is taken at (215, 20).
QColor insideOf(const QImage &image, const QWidget *control)
{
    // Right part of the control, clear of any text.
    return image.pixelColor(control->geometry().right() - 4, control->geometry().center().y());
}

} // namespace

TEST(ControlDecorator, EntriesShowTheirStateInTheirBox)
{
    Form form;
    ControlDecoratorClass decorator;
    decorator.addStandardRules(unsigned(DecorationRuleSet::All));
    decorator.decorateWindow(&form.window);
    const QImage image = form.picture();

    struct Expect
    {
        QWidget *control;
        QColor border, fill;
    };
    for (const Expect &e :
         {Expect{form.plain, grey, whiteColor}, Expect{form.required, blackColor, lightYellow},
          Expect{form.readOnly, grey, readOnlyPink}, Expect{form.both, grey, readOnlyPink},
          // The first required entry being read-only changes nothing here.
          Expect{form.required2, blackColor, lightYellow}}) {
        SCOPED_TRACE(e.control->objectName().toStdString());
        EXPECT_EQ(borderOf(image, e.control), e.border);
        EXPECT_EQ(insideOf(image, e.control), e.fill);
    }
}

// Decorates once only. The second picture must show the new colours although nothing calls
// decorateWindow again.
TEST(ControlDecorator, ColoursFollowTheControlsStateAfterDecoration)
{
    Form form;
    // A disabled list is expected in the same pink as a read-only entry.
    form.list->setEnabled(false);
    ControlDecoratorClass decorator;
    decorator.addStandardRules(unsigned(DecorationRuleSet::All));
    decorator.decorateWindow(&form.window);
    EXPECT_EQ(insideOf(form.picture(), form.list), readOnlyPink);

    form.list->setEnabled(true);
    form.plain->setProperty("required", true);
    form.readOnly->setReadOnly(false);
    const QImage image = form.picture();
    EXPECT_EQ(insideOf(image, form.list), whiteColor);
    EXPECT_EQ(insideOf(image, form.plain), lightYellow);
    EXPECT_EQ(insideOf(image, form.readOnly), whiteColor);
}

TEST(ControlDecorator, EachControlGetsOneBackingAndDropListsNone)
{
    Form form;
    ControlDecoratorClass decorator;
    decorator.addStandardRules(unsigned(DecorationRuleSet::All));
    decorator.decorateWindow(&form.window);
    // Kept from before the second decorateWindow call, so that backings added twice would show as
    // a larger count.
    const int count = decorator.decoratedCount();
    decorator.decorateWindow(&form.window);
    EXPECT_EQ(decorator.decoratedCount(), count);
    EXPECT_EQ(count, 8); // five entries, the list, the button, the flat check box
    EXPECT_EQ(decorator.backingOf(form.dropList), nullptr);
    // Asserted, not just expected, because the next line follows the pointer.
    ASSERT_NE(decorator.backingOf(form.ok), nullptr);
    EXPECT_EQ(decorator.backingOf(form.ok)->currentRule()->backing, BackingKind::ButtonFace);
    EXPECT_EQ(decorator.backingOf(form.flat)->currentRule()->backing, BackingKind::ButtonFace);
}

TEST(ControlDecorator, OnlyTheRuleSetsAskedForAreUsed)
{
    Form form;
    // Added before decorateWindow runs, so its lack of a backing comes from the rules and not from
    // being made too late.
    QCheckBox *ordinary = form.add<QCheckBox>("ordinary", 340);
    ControlDecoratorClass decorator;
    decorator.addStandardRules(unsigned(DecorationRuleSet::Buttons));
    decorator.decorateWindow(&form.window);
    EXPECT_EQ(decorator.backingOf(form.plain), nullptr);
    EXPECT_EQ(decorator.backingOf(form.list), nullptr);
    EXPECT_NE(decorator.backingOf(form.ok), nullptr);
    EXPECT_EQ(decorator.backingOf(ordinary), nullptr);
}

TEST(ControlDecorator, BackingsFollowTheirControls)
{
    Form form;
    form.window.show(); // hidden widgets get their move and resize events at show
    ControlDecoratorClass decorator;
    decorator.addStandardRules(unsigned(DecorationRuleSet::All));
    decorator.decorateWindow(&form.window);
    form.required->setGeometry(60, 200, 150, 30);
    EXPECT_EQ(decorator.backingOf(form.required)->geometry(), QRect(59, 199, 152, 32));
    // An entry's box reaches one pixel beyond it on each side, but a button's face has exactly the
    // button's rectangle.
    EXPECT_EQ(decorator.backingOf(form.ok)->geometry(), form.ok->geometry());
    // Lists keep their height and start one row higher.
    EXPECT_EQ(decorator.backingOf(form.list)->geometry(),
              form.list->geometry().adjusted(-1, -1, 1, -1));

    form.required->hide();
    // isVisibleTo leaves the window's own visibility out, so this tests whether the backing itself
    // was hidden along with its control.
    EXPECT_FALSE(decorator.backingOf(form.required)->isVisibleTo(&form.window));
    delete form.plain;
    // No event loop runs here, so an object given to deleteLater would linger; pending deletions
    // are carried out by hand before counting. Eight backings less the one of the deleted entry
    // leave 7.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(decorator.decoratedCount(), 7);
}

TEST(ControlDecorator, ButtonFaceIsDrawnBehindAFlatButton)
{
    Form form;
    ControlDecoratorClass decorator;
    decorator.addStandardRules(unsigned(DecorationRuleSet::All));
    decorator.decorateWindow(&form.window);
    // Form never makes this button flat, so decorating does. A button that is not flat would paint
    // its own face over the backing.
    EXPECT_TRUE(form.ok->isFlat());
    const QImage image = form.picture();
    const QColor windowColour = form.window.palette().color(QPalette::Window);
    // The face differs from the window behind it at its top and bottom.
    EXPECT_NE(image.pixelColor(form.ok->x() + 5, form.ok->y() + 3), windowColour);
    // Compares rows 303 and 283 at column 25, so a face filled with a single colour fails too.
    EXPECT_NE(image.pixelColor(form.ok->x() + 5, form.ok->geometry().bottom() - 2),
              image.pixelColor(form.ok->x() + 5, form.ok->y() + 3));
}

TEST(ControlDecorator, DisposeRemovesEveryBacking)
{
    Form form;
    ControlDecoratorClass decorator;
    decorator.addStandardRules(unsigned(DecorationRuleSet::All));
    decorator.decorateWindow(&form.window);
    // No events are processed before the checks, so the backings must be gone at once: one merely
    // waiting for deleteLater would still be found among the window's children.
    decorator.dispose();
    EXPECT_EQ(decorator.decoratedCount(), 0);
    EXPECT_TRUE(form.window.findChildren<DecorationBacking *>().isEmpty());
}
