#include "platform/win/FocusOrigin.h"

#include "platform/win/Window.h"

#include <QApplication>

namespace win {

namespace {

// Compared by address only: a window may be gone by the time another gains the focus.
struct Holder
{
    const Window *window = nullptr;
    const rt::Context *context = nullptr;
};
Holder current, previous;

} // namespace

void FocusOrigin::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        // No focus at all is the step between two windows (or another program's turn).
        if (!now)
            return;
        const Window *window = Window::containing(now);
        if (window == current.window)
            return;
        previous = current;
        current = {window, window ? &window->context() : nullptr};
    });
}

const rt::Context *FocusOrigin::cameFrom(const Window &window)
{
    // The activation may come before or after the focus lands in the window.
    return current.window == &window ? previous.context : current.context;
}

} // namespace win
