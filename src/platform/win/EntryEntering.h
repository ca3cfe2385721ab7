#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>

class QFocusEvent;
class QWidget;

namespace win {

class Window;

// When an entry (or a button) receives the focus, for a window's own step then: a start
// value, a field cleared, a dialog offered. It acts on the clerk's own moves to it (Tab,
// Shift+Tab, Enter as Tab, a click, its letter, a page of its sheet turned by the clerk:
// a click or the wheel on its tab, the tab's letter, Ctrl+Tab), on its window's opening
// (the first focus into the window) and on the moves the window makes itself through
// enter(). It
// never acts on the focus coming back: from a menu or its bar, from a box or lookup, from
// another window, or from a refusal that keeps the keyboard there.
//
// A step that only sets values runs inside the focus event, after the control has taken
// it (what the step puts into the entry stands as it leaves it). A step that may open a
// window runs a turn later, as a handler of its window, never inside the toolkit's call;
// the keys typed after the move wait for it.
class EntryEntering : public QObject
{
public:
    enum class Move
    {
        Clerk,   // Tab, Shift+Tab, Enter as Tab, a click, a letter
        Opening, // the first focus into the window
        Window,  // the window's own enter()
        Return,  // back from a menu, a box, another window; a refusal; any other set focus
    };

    static void watch(Window &window, QWidget *control, std::function<void()> step);
    static void watchLater(Window &window, QWidget *control, std::function<QCoro::Task<>()> step);

    // The window moves the focus to `control` itself, as the clerk would: its step acts
    // (once: not again when it already acted since the control took the focus).
    static void enter(QWidget *control);
    // Runs `step` as a handler of `window` a turn later, out of the toolkit's call that is
    // running now (a focus change); the keys typed meanwhile wait for it.
    static void later(Window &window, std::function<QCoro::Task<>()> step);
    // The clerk turns a sheet's page (a tab's letter): the focus the page hands on is the
    // clerk's move. The sheets of watched controls see their clicks and keys themselves.
    static void clerkMove(const std::function<void()> &move);

    // How a focus event of `reason` reaches a control: the rule, apart from the moves
    // made through enter().
    static Move moveOf(int reason, bool windowHadFocus);
    static bool acts(Move move) { return move != Move::Return; }

private:
    EntryEntering(Window &window, QWidget *control);
    // Before the control takes a focus event: what to do once it has.
    std::function<void()> onFocus(QFocusEvent &event);
    void act();

    QPointer<Window> m_window;
    QWidget *m_control;
    std::function<void()> m_now;
    std::function<QCoro::Task<>()> m_later;
    bool m_entering = false; // enter() is moving the focus here
    bool m_acted = false;    // the step acted since the control took the focus
};

} // namespace win
