#include "Typist.h"
#include "WindowHarness.h"

#include "platform/win/Message.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with two entries ("018" and "ANA"); F5 asks a question, as a rule's box does.
QCoro::Task<> twoEntries()
{
    win::ProcedureScope scope(QStringLiteral("DuasEntradas"));
    win::Window window;
    window.setObjectName(QStringLiteral("DuasEntradas"));
    auto *months = new QLineEdit(QStringLiteral("018"), &window);
    months->setObjectName(QStringLiteral("?Validade"));
    auto *name = new QLineEdit(QStringLiteral("ANA"), &window);
    name->setObjectName(QStringLiteral("?Nome"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(months);
    layout->addWidget(name);
    auto *ask = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    QObject::connect(ask, &QShortcut::activated, &window, [&window] {
        window.run([]() -> QCoro::Task<> {
            co_await win::message(QStringLiteral("O Ponto crítico deste produto foi atingido."),
                                  QStringLiteral("Aviso"), win::Icon::Warning);
        });
    });
    window.open();
    months->setFocus(); // the window's first entry, as a window opening puts it there
    co_await window.closed();
}

class EntrySelectionTest : public ::testing::Test
{
protected:
    QLineEdit *open()
    {
        h.start(twoEntries);
        auto *months = h.find<QLineEdit>(QStringLiteral("?Validade"));
        if (!months || !QTest::qWaitForWindowActive(months->window()) ||
            !h.waitFor([&] { return months->hasFocus(); }))
            return nullptr;
        return months;
    }
    WindowHarness h;
};

// The focus given by the program selects the whole text, so what is typed replaces it:
// when the window opens, when the focus comes back after a box, at a typist's and at a
// scanner's pace.
TEST_F(EntrySelectionTest, TheProgramsFocusSelectsTheWholeTextSoTypingReplacesIt)
{
    for (const int pace : {0, typist::scannerPace}) {
        SCOPED_TRACE(pace);
        QLineEdit *months = open();
        ASSERT_TRUE(months);
        EXPECT_EQ(months->selectedText(), QStringLiteral("018"));
        typist::type(months, QStringLiteral("6"), pace);
        EXPECT_EQ(months->text(), QStringLiteral("6"));

        QTest::keyClick(months->window()->windowHandle(), Qt::Key_F5);
        ASSERT_TRUE(h.messageBox());
        ASSERT_TRUE(h.answer(win::Button::Ok));
        ASSERT_TRUE(h.waitFor([&] { return months->hasFocus() && months->isActiveWindow(); }));
        EXPECT_EQ(months->selectedText(), QStringLiteral("6"));
        typist::type(months, QStringLiteral("12\t"), pace);
        EXPECT_EQ(months->text(), QStringLiteral("12"));
        // Tab into the next entry selects it as ever.
        auto *name = h.find<QLineEdit>(QStringLiteral("?Nome"));
        ASSERT_TRUE(name && name->hasFocus());
        EXPECT_EQ(name->selectedText(), QStringLiteral("ANA"));
        ASSERT_TRUE(h.closeAll());
    }
}

// A click keeps the caret where it is clicked; a window the user brings back to the front
// keeps the caret or the selection its entry was left with.
TEST_F(EntrySelectionTest, AClickAndAWindowBroughtBackKeepTheCaretAndSelectionAsTheyWere)
{
    QLineEdit *months = open();
    ASSERT_TRUE(months);
    QWidget *window = months->window();
    QTest::mouseClick(months, Qt::LeftButton, Qt::NoModifier, QPoint(2, months->height() / 2));
    EXPECT_FALSE(months->hasSelectedText());
    EXPECT_EQ(months->cursorPosition(), 0);

    QWidget other;
    other.resize(200, 100);
    const auto away = [&] {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(h.waitFor([&] { return months->hasFocus(); }));
    };
    away();
    EXPECT_FALSE(months->hasSelectedText());
    EXPECT_EQ(months->cursorPosition(), 0);

    QTest::keyClick(months, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(months, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(months->selectedText(), QStringLiteral("01"));
    away();
    EXPECT_EQ(months->selectedText(), QStringLiteral("01"));
    typist::type(months, QStringLiteral("2"), 0);
    EXPECT_EQ(months->text(), QStringLiteral("28"));
}

} // namespace

namespace {

// Sets its entry back to "001" each time the entry takes the focus, after the entry has
// selected what it showed (a window's own watch on its first entry).
class SetBackOnEntering : public QObject
{
public:
    explicit SetBackOnEntering(QLineEdit *entry) : QObject(entry)
    {
        entry->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            static_cast<QLineEdit *>(watched)->setText(QStringLiteral("001"));
        return false;
    }
};

QCoro::Task<> copiesWindow()
{
    win::Window window;
    window.setObjectName(QStringLiteral("Copias"));
    auto *copies = new QLineEdit(QStringLiteral("005"), &window);
    copies->setObjectName(QStringLiteral("?Copias"));
    new SetBackOnEntering(copies);
    auto *start = new QLineEdit(QStringLiteral("001"), &window);
    start->setObjectName(QStringLiteral("?Etiqueta"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(copies);
    layout->addWidget(start);
    window.open();
    copies->setFocus();
    co_await window.closed();
}

// A text the window puts in the entry as it is entered is what the first key replaces,
// whatever entry or window it is: opened, come back to by Shift+Tab; once the clerk has
// typed, a text the window sets is theirs to add to.
TEST_F(EntrySelectionTest, TheFirstKeyReplacesATextTheWindowSetsAsTheEntryIsEntered)
{
    h.start(copiesWindow);
    auto *copies = h.find<QLineEdit>(QStringLiteral("?Copias"));
    ASSERT_TRUE(copies);
    ASSERT_TRUE(QTest::qWaitForWindowActive(copies->window()));
    ASSERT_TRUE(h.waitFor([&] { return copies->hasFocus(); }));
    QWindow *window = copies->window()->windowHandle();
    EXPECT_EQ(copies->text(), QStringLiteral("001"));
    EXPECT_EQ(copies->selectedText(), QStringLiteral("001"));
    QTest::keyClick(window, Qt::Key_7);
    EXPECT_EQ(copies->text(), QStringLiteral("7"));
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(h.waitFor([&] { return copies->hasFocus(); }));
    EXPECT_EQ(copies->selectedText(), QStringLiteral("001"));
    QTest::keyClick(window, Qt::Key_4);
    EXPECT_EQ(copies->text(), QStringLiteral("4"));
    copies->setText(QStringLiteral("42")); // after the clerk's key: not selected
    EXPECT_EQ(copies->selectedText(), QString());
    QTest::keyClick(window, Qt::Key_2);
    EXPECT_EQ(copies->text(), QStringLiteral("422"));
    h.closeAll();
}

} // namespace
