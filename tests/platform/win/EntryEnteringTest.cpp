#include "WindowHarness.h"

#include "platform/win/EntryEntering.h"
#include "platform/win/EntryRefusal.h"
#include "platform/win/Message.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What the window's steps saw: how often "Segundo:" was entered, how often its button's
// step ran and whether that step ran inside a focus event.
struct Entries
{
    int entered = 0;
    int offered = 0;
    bool offeredInsideFocusEvent = false;
    bool inFocusEvent = false;
};
Entries seen;

// Counts the button's focus event while it is being delivered.
class FocusEventSpan : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        seen.inFocusEvent = true;
        static_cast<QObject *>(watched)->event(event);
        seen.inFocusEvent = false;
        return true;
    }
};

// "Primeiro:", "&Segundo:" (its step counts), a button whose step would open a window, a
// menu "&Editar", F5 asks a question.
QCoro::Task<> threeControls()
{
    win::ProcedureScope scope(QStringLiteral("TresControles"));
    win::Window window;
    window.setObjectName(QStringLiteral("TresControles"));
    auto *layout = new QFormLayout(&window);
    auto *bar = new QMenuBar(&window);
    bar->addMenu(QStringLiteral("&Editar"))->addAction(QStringLiteral("&Copiar"));
    layout->setMenuBar(bar);
    auto *first = new QLineEdit(QStringLiteral("A"), &window);
    first->setObjectName(QStringLiteral("?Primeiro"));
    auto *second = new QLineEdit(QStringLiteral("B"), &window);
    second->setObjectName(QStringLiteral("?Segundo"));
    auto *button = new QPushButton(QStringLiteral("..."), &window);
    button->setObjectName(QStringLiteral("?Botao"));
    auto *label = new QLabel(QStringLiteral("&Segundo:"), &window);
    label->setBuddy(second);
    layout->addRow(QStringLiteral("Primeiro:"), first);
    layout->addRow(label, second);
    layout->addRow(QString(), button);
    win::EntryEntering::watch(window, second, [] { ++seen.entered; });
    button->installEventFilter(new FocusEventSpan(button));
    win::EntryEntering::watchLater(window, button, []() -> QCoro::Task<> {
        ++seen.offered;
        seen.offeredInsideFocusEvent = seen.inFocusEvent;
        co_return;
    });
    auto *ask = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    QObject::connect(ask, &QShortcut::activated, &window, [&window] {
        window.run([]() -> QCoro::Task<> {
            co_await win::message(QStringLiteral("Atenção."), QStringLiteral("Aviso"));
        });
    });
    window.open();
    second->setFocus(); // the window opens on "Segundo:"
    co_await window.closed();
}

class EntryEnteringTest : public ::testing::Test
{
public: // the table's moves drive it
    void SetUp() override
    {
        seen = {};
        h.start(threeControls);
        second = h.find<QLineEdit>(QStringLiteral("?Segundo"));
        first = h.find<QLineEdit>(QStringLiteral("?Primeiro"));
        button = h.find<QPushButton>(QStringLiteral("?Botao"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(second->window()));
        ASSERT_TRUE(h.waitFor([&] { return second->hasFocus() && seen.entered == 1; }));
    }
    QWindow *handle() { return second->window()->windowHandle(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(handle(), key, modifiers);
    }
    // The focus on `control` by a move that is no entering of it.
    void putFocus(QWidget *control)
    {
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(h.waitFor([&] { return control->hasFocus(); }));
    }

    WindowHarness h;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    QPushButton *button = nullptr;
};

// Each way the focus reaches "Segundo:", from "Primeiro:" or from where it stands: the
// clerk's moves, the opening and the window's own enter() act; the focus coming back from
// a menu, a box, another window, a refusal or a plain set focus does not.
TEST_F(EntryEnteringTest, ActsOnTheClerksMovesAndTheWindowsOwnNeverOnTheFocusComingBack)
{
    struct Move
    {
        const char *name;
        bool fromFirst; // the move starts on "Primeiro:"; otherwise on "Segundo:" itself
        std::function<void(EntryEnteringTest &)> make;
        bool acts;
    };
    const Move moves[] = {
        {"Tab", true, [](EntryEnteringTest &t) { t.key(Qt::Key_Tab); }, true},
        {"Shift+Tab from the button", false,
         [](EntryEnteringTest &t) {
             t.putFocus(t.button);
             t.key(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         true},
        {"a click", true, [](EntryEnteringTest &t) { QTest::mouseClick(t.second, Qt::LeftButton); },
         true},
        {"its letter", true, [](EntryEnteringTest &t) { t.key(Qt::Key_S, Qt::AltModifier); }, true},
        {"the window's enter()", true,
         [](EntryEnteringTest &t) { win::EntryEntering::enter(t.second); }, true},
        {"a menu opened and closed", false,
         [](EntryEnteringTest &t) {
             t.key(Qt::Key_E, Qt::AltModifier);
             ASSERT_TRUE(t.h.waitFor([] { return QApplication::activePopupWidget(); }));
             t.key(Qt::Key_Escape);
             ASSERT_TRUE(t.h.waitFor([] { return !QApplication::activePopupWidget(); }));
             t.key(Qt::Key_Escape);
         },
         false},
        {"a box answered", false,
         [](EntryEnteringTest &t) {
             t.key(Qt::Key_F5);
             ASSERT_TRUE(t.h.answer(win::Button::Ok));
         },
         false},
        {"another window and back", false,
         [](EntryEnteringTest &t) {
             QWidget other;
             other.resize(200, 100);
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             t.second->window()->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(t.second->window()));
         },
         false},
        {"a plain set focus", true,
         [](EntryEnteringTest &t) { t.second->setFocus(Qt::OtherFocusReason); }, false},
        {"a refusal", true, [](EntryEnteringTest &t) { win::refuseEntry(t.second); }, false},
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.name);
        if (m.fromFirst)
            putFocus(first);
        else
            ASSERT_TRUE(second->hasFocus());
        const int before = seen.entered;
        m.make(*this);
        ASSERT_TRUE(h.waitFor([&] { return second->hasFocus() && second->isActiveWindow(); }));
        ASSERT_TRUE(h.delivered());
        EXPECT_EQ(seen.entered - before, m.acts ? 1 : 0);
    }
    // enter() where the step already acted since the focus came (the opening's enter() of a
    // window that had the focus already): not twice.
    putFocus(first);
    key(Qt::Key_Tab);
    ASSERT_TRUE(h.waitFor([&] { return second->hasFocus(); }));
    const int before = seen.entered;
    win::EntryEntering::enter(second);
    EXPECT_EQ(seen.entered, before);
}

// A step that may open a window runs a turn after the move, outside the focus event; the
// focus coming back to the button from a box does not run it again.
TEST_F(EntryEnteringTest, AStepThatOpensAWindowRunsAfterTheFocusEventAndNotOnTheWayBack)
{
    key(Qt::Key_Tab); // "Segundo:" to the button
    ASSERT_TRUE(h.waitFor([&] { return seen.offered == 1; }));
    EXPECT_FALSE(seen.offeredInsideFocusEvent);
    key(Qt::Key_F5);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return button->hasFocus(); }));
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(seen.offered, 1);
}

// A sheet: "&1-Dados" holds "Primeiro:", "&2-Mais" opens on "Segundo:" (its step counts).
QCoro::Task<> twoPages()
{
    win::ProcedureScope scope(QStringLiteral("DuasPaginas"));
    win::Window window;
    window.setObjectName(QStringLiteral("DuasPaginas"));
    auto *layout = new QFormLayout(&window);
    auto *sheet = new QTabWidget(&window);
    sheet->setObjectName(QStringLiteral("?Folha"));
    layout->addRow(sheet);
    auto *data = new QWidget;
    (new QFormLayout(data))
        ->addRow(QStringLiteral("Primeiro:"), new QLineEdit(QStringLiteral("A")));
    auto *more = new QWidget;
    auto *second = new QLineEdit(QStringLiteral("B"));
    second->setObjectName(QStringLiteral("?Segundo"));
    auto *moreLayout = new QFormLayout(more);
    moreLayout->addRow(QStringLiteral("Segundo:"), second);
    moreLayout->addRow(QStringLiteral("Terceiro:"), new QLineEdit(QStringLiteral("C")));
    sheet->addTab(data, QStringLiteral("&1-Dados"));
    sheet->addTab(more, QStringLiteral("&2-Mais"));
    win::EntryEntering::watch(window, second, [] { ++seen.entered; });
    window.open();
    data->findChild<QLineEdit *>()->setFocus();
    co_await window.closed();
}

// The clerk turning the page onto "Segundo:" enters it: a click on its tab, the tab's
// letter, Ctrl+Tab. The window turning the page itself does not.
TEST(EntryEnteringSheetTest, ThePageTheClerkTurnsEntersItsFocusedEntry)
{
    seen = {};
    WindowHarness h;
    h.start(twoPages);
    auto *sheet = h.find<QTabWidget>(QStringLiteral("?Folha"));
    auto *second = sheet->findChild<QLineEdit *>(QStringLiteral("?Segundo"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
    QWindow *handle = sheet->window()->windowHandle();
    struct Turn
    {
        const char *name;
        std::function<void()> make;
        bool acts;
    };
    const Turn turns[] = {
        {"a click on its tab",
         [&] {
             QTest::mouseClick(sheet->tabBar(), Qt::LeftButton, {},
                               sheet->tabBar()->tabRect(1).center());
         },
         true},
        {"the tab's letter", [&] { QTest::keyClick(handle, Qt::Key_2, Qt::AltModifier); }, true},
        {"Ctrl+Tab", [&] { QTest::keyClick(handle, Qt::Key_Tab, Qt::ControlModifier); }, true},
        {"the window's own turn", [&] { sheet->setCurrentIndex(1); }, false},
    };
    for (const Turn &t : turns) {
        SCOPED_TRACE(t.name);
        sheet->setCurrentIndex(0);
        ASSERT_TRUE(h.waitFor([&] { return !second->hasFocus() && sheet->currentIndex() == 0; }));
        ASSERT_TRUE(h.delivered());
        const int before = seen.entered;
        t.make();
        ASSERT_TRUE(h.waitFor([&] { return second->hasFocus(); }));
        ASSERT_TRUE(h.delivered());
        EXPECT_EQ(seen.entered - before, t.acts ? 1 : 0);
    }
}

// "&Data:" is set to "hoje" each time it is entered and checked when left; "&OK" asks a
// question and enters "Data:" again (a date refused by the window's own rule). The two
// hooks installed in the order the test gives.
struct HookedDate
{
    bool leavingFirst = false;
    int entered = 0;
    int left = 0;
};
HookedDate hooked;

QCoro::Task<> hookedDate()
{
    win::ProcedureScope scope(QStringLiteral("DataComGanchos"));
    win::Window window;
    window.setObjectName(QStringLiteral("DataComGanchos"));
    auto *layout = new QFormLayout(&window);
    auto *date = new QLineEdit(&window);
    date->setObjectName(QStringLiteral("?Data"));
    auto *other = new QLineEdit(&window);
    auto *ok = new QPushButton(QStringLiteral("&OK"), &window);
    ok->setObjectName(QStringLiteral("?OK"));
    layout->addRow(QStringLiteral("Data:"), date);
    layout->addRow(QStringLiteral("Outro:"), other);
    layout->addRow(QString(), ok);
    const auto entering = [&] {
        win::EntryEntering::watch(window, date, [date] {
            ++hooked.entered;
            date->setText(QStringLiteral("hoje"));
        });
    };
    const auto leaving = [&] { window.onLeaving(date, [] { ++hooked.left; }); };
    if (hooked.leavingFirst) {
        leaving();
        entering();
    } else {
        entering();
        leaving();
    }
    window.on(ok, &QPushButton::clicked, [date]() -> QCoro::Task<> {
        co_await win::message(QStringLiteral("Data anterior."), QStringLiteral("Aviso"));
        // Under a window manager the keyboard is back on the entry by now.
        date->setFocus(Qt::OtherFocusReason);
        win::EntryEntering::enter(date);
    });
    window.open();
    date->setFocus();
    co_await window.closed();
}

// Both hooks see every focus event of the entry, whichever came first: OK by its letter
// or by a click takes the typed text, and after the question the entry is entered again.
TEST(EntryHooksOrderTest, BothHooksActTheSameInEitherInstallOrder)
{
    for (const bool leavingFirst : {false, true}) {
        for (const bool byLetter : {true, false}) {
            SCOPED_TRACE(leavingFirst ? "leaving hook first" : "entering hook first");
            SCOPED_TRACE(byLetter ? "OK by its letter" : "OK by a click");
            hooked = {leavingFirst};
            WindowHarness h;
            h.start(hookedDate);
            auto *date = h.find<QLineEdit>(QStringLiteral("?Data"));
            auto *ok = h.find<QPushButton>(QStringLiteral("?OK"));
            ASSERT_TRUE(QTest::qWaitForWindowActive(date->window()));
            ASSERT_TRUE(h.waitFor([&] { return date->hasFocus() && hooked.entered == 1; }));
            QWindow *handle = date->window()->windowHandle();
            QTest::keyClick(handle, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(date, QStringLiteral("09/05/2024"));
            if (byLetter)
                QTest::keyClick(handle, Qt::Key_O, Qt::AltModifier);
            else
                QTest::mouseClick(ok, Qt::LeftButton);
            ASSERT_TRUE(h.answer(win::Button::Ok));
            ASSERT_TRUE(h.waitFor([&] { return date->hasFocus() && date->isActiveWindow(); }));
            ASSERT_TRUE(h.delivered());
            ASSERT_EQ(hooked.left, 1);
            ASSERT_EQ(hooked.entered, 2);
            ASSERT_EQ(date->text(), QStringLiteral("hoje"));
            // Left by Tab: checked once more, and entered again by Shift+Tab.
            QTest::keyClick(handle, Qt::Key_Tab);
            ASSERT_TRUE(h.waitFor([&] { return !date->hasFocus() && hooked.left == 2; }));
            QTest::keyClick(handle, Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_TRUE(h.waitFor([&] { return date->hasFocus() && hooked.entered == 3; }));
        }
    }
}

} // namespace
