#include "WindowHarness.h"

#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QExposeEvent>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A window with an entry; F5 asks "Substituir?" with "Não" as the default, as the audit
// history's "Recupera Registro" does.
QCoro::Task<> beneath(int *answer)
{
    win::ProcedureScope scope(QStringLiteral("Embaixo"));
    win::Window window;
    window.setObjectName(QStringLiteral("Embaixo"));
    auto *entry = new QLineEdit(&window);
    entry->setObjectName(QStringLiteral("?Codigo"));
    (new QVBoxLayout(&window))->addWidget(entry);
    auto *ask = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    QObject::connect(ask, &QShortcut::activated, &window, [&window, answer] {
        window.run([answer]() -> QCoro::Task<> {
            *answer = co_await win::message(QStringLiteral("Substituir?"),
                                            QStringLiteral("Confirme"), win::Icon::Question,
                                            win::Button::Yes | win::Button::No, win::Button::No);
        });
    });
    window.open();
    entry->setFocus();
    co_await window.closed();
}

// A window of another action: the frame the clerk works in, or one opened later.
QCoro::Task<> plainWindow(QString name)
{
    win::ProcedureScope scope(name);
    win::Window window;
    window.setObjectName(name);
    (new QVBoxLayout(&window))->addWidget(new QLineEdit(&window));
    window.open();
    co_await window.closed();
}

// A listing's selection window: F5 runs it, the window leaves, and the run finds nothing
// to show.
QCoro::Task<> selection(bool *answered)
{
    win::ProcedureScope scope(QStringLiteral("Selecao"));
    win::Window window;
    window.setObjectName(QStringLiteral("Selecao"));
    (new QVBoxLayout(&window))->addWidget(new QLineEdit(&window));
    auto *run = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    QObject::connect(run, &QShortcut::activated, &window, [&window] { window.close(); });
    window.open();
    co_await window.closed();
    co_await win::message(QStringLiteral("Sem Previsão."), QStringLiteral("NOTA..."),
                          win::Icon::Information);
    *answered = true;
}

win::MessageBox *shownBox()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<win::MessageBox *>(top); box && box->isVisible())
            return box;
    return nullptr;
}

// As a window manager that maps a window without activating it (its activation carried
// the time of a key the keyboard has moved on from): the first expose of a box is held
// back while the keyboard is put on the window beneath, then the box is shown.
class WithoutActivation : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (held || event->type() != QEvent::Expose || !window || !window->isExposed())
            return false;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window && qobject_cast<win::MessageBox *>(top)) {
                held = window;
                box = static_cast<win::MessageBox *>(top);
                return true;
            }
        return false;
    }
    void expose()
    {
        QExposeEvent shown(QRegion(QRect(QPoint(), held->size())));
        QCoreApplication::sendEvent(held, &shown);
    }

    QPointer<QWindow> held;
    QPointer<win::MessageBox> box;
};

class KeyboardOnShowTest : public ::testing::Test
{
protected:
    // A window opened earlier (the frame), the asking window with the keyboard, F5
    // pressed, the question's first expose held and the keyboard put on the earlier window.
    void askWithoutActivation()
    {
        h.start([] { return plainWindow(QStringLiteral("Antes")); });
        earlier = h.find<win::Window>(QStringLiteral("Antes"));
        ASSERT_TRUE(earlier);
        h.start([this] { return beneath(&answer); });
        first = h.find<win::Window>(QStringLiteral("Embaixo"));
        ASSERT_TRUE(first);
        first->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(first));
        qApp->installEventFilter(&manager);
        QTest::keyClick(first->windowHandle(), Qt::Key_F5);
        ASSERT_TRUE(h.waitFor([&] { return manager.held && manager.box; }));
        qApp->removeEventFilter(&manager);
        earlier->activateWindow();
        ASSERT_TRUE(h.waitFor([&] { return earlier->isActiveWindow(); }));
    }

    WindowHarness h;
    WithoutActivation manager;
    QPointer<win::Window> earlier;
    QPointer<win::Window> first;
    int answer = -1;
};

// The question takes the keyboard once on the screen: Return answers its default "Não".
TEST_F(KeyboardOnShowTest, AQuestionShownWithoutTheKeyboardTakesItOnceOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(askWithoutActivation());
    manager.expose();
    ASSERT_TRUE(h.waitFor([&] { return manager.box && manager.box->isActiveWindow(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, int(win::Button::No));
    EXPECT_TRUE(h.waitFor([&] { return first->isActiveWindow(); }));
}

// The keyboard gone on to a window opened after the question stays there.
TEST_F(KeyboardOnShowTest, AWindowOpenedAfterTheQuestionKeepsTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(askWithoutActivation());
    h.start([] { return plainWindow(QStringLiteral("Depois")); });
    auto *next = h.find<win::Window>(QStringLiteral("Depois"));
    ASSERT_TRUE(next);
    next->activateWindow();
    ASSERT_TRUE(h.waitFor([&] { return next->isActiveWindow(); }));
    manager.expose();
    ASSERT_TRUE(h.delivered());
    ASSERT_TRUE(h.delivered());
    EXPECT_TRUE(next->isActiveWindow());
    EXPECT_FALSE(manager.box->isActiveWindow());
}

// The window beneath activated late, after the box that followed a closed window came up
// with the keyboard (the window manager's own choice once the selection window went): the
// box takes it back, so Return answers it.
TEST_F(KeyboardOnShowTest, ABoxShownAfterItsWindowClosedKeepsTheKeyboardFromTheWindowBeneath)
{
    h.start([] { return plainWindow(QStringLiteral("Antes")); });
    earlier = h.find<win::Window>(QStringLiteral("Antes"));
    ASSERT_TRUE(earlier);
    bool answered = false;
    h.start([&answered] { return selection(&answered); });
    auto *selecting = h.find<win::Window>(QStringLiteral("Selecao"));
    ASSERT_TRUE(selecting);
    selecting->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(selecting));
    QTest::keyClick(selecting->windowHandle(), Qt::Key_F5);
    QPointer<win::MessageBox> box;
    ASSERT_TRUE(h.waitFor([&] { return (box = shownBox()) && box->isActiveWindow(); }));
    earlier->activateWindow();
    ASSERT_TRUE(h.delivered());
    ASSERT_TRUE(h.waitFor([&] { return box && box->isActiveWindow(); }))
        << "the box was left without the keyboard";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(h.waitFor([&] { return answered; }));
}

} // namespace
