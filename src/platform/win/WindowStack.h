#pragma once

#include <QList>
#include <QPointer>

namespace rt {
class Context;
}

namespace win {

class Window;

// The open windows of one context in opening order: the last one is the one the
// context is working in, every earlier one waits for it (disabled, its timer and
// posted events held). Other contexts' windows are not affected.
class WindowStack
{
public:
    static WindowStack &of(rt::Context &context);

    Window *top() const;
    Window *working() const;         // the last opened that takes posted events
    QList<Window *> windows() const; // opening order
    bool isEmpty() const { return windows().isEmpty(); }

    // A closing context shows no more messages and closes every window it opens.
    bool isClosing() const { return m_closing; }
    void setClosing(bool closing) { m_closing = closing; }

    void closeAll();                 // last opened first
    void closeAbove(Window *window); // the windows opened after it, last first

private:
    friend class Window;
    void push(Window *window);
    void remove(Window *window);
    void update();

    QList<QPointer<Window>> m_windows;
    bool m_closing = false;
};

} // namespace win
