#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>

class QFocusEvent;
class QWidget;

namespace win {

class Window;

// When the clerk leaves an entry, for the check of what it holds: Enter in it, or the
// keyboard going to another control of its own window (Tab, a click). A menu, its bar, a
// pop-up or another window taking the keyboard does not leave it (the keyboard comes back
// to it when they close), nor does its window being disabled while it waits: so no check,
// and no box or lookup a check opens, ever runs inside the toolkit's call that opens a
// menu, pops a list up or activates a window. The entry is checked when it is left later,
// with whatever it holds then.
//
// The same check takes what the entry holds before any action of its window (Window::on):
// its answer, false when it refused the text, stops that action, and a click that left the
// entry for a refusal does nothing more (RefusedClick).
class EntryLeaving : public QObject
{
    Q_OBJECT

public:
    using Check = std::function<QCoro::Task<bool>()>;
    // `control`: a line entry, an editable combo box, a spin box or a text block.
    static void watch(Window &window, QWidget *control, Check check);
    // The watched entry of `window` that holds `focused` (the entry, or a part of it).
    static EntryLeaving *holding(const Window &window, QWidget *focused);

    QWidget *control() const { return m_control; }
    // The check, to be run now: the entry counts as left.
    Check takeNow();

private:
    EntryLeaving(Window &window, QWidget *control, Check check);
    // Before the control takes a focus event: what to do once it has.
    std::function<void()> onFocus(QFocusEvent &event);
    void finished();
    bool leavesFor(int reason) const;
    void leave();

    QPointer<Window> m_window;
    QWidget *m_control;
    Check m_check;
    bool m_signals = false; // says itself when its editing is finished
    bool m_inFocusOut = false;
    bool m_heard = false;
    int m_reason = 0;
    bool m_pending = false; // not left yet since the keyboard last went elsewhere
};

} // namespace win
