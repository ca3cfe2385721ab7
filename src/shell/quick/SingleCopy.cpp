#include "shell/quick/SingleCopy.h"

#include "platform/rt/Context.h"
#include "platform/win/Contexts.h"
#include "platform/win/Window.h"

#include <QTimer>

namespace shell {

namespace {

rt::Context *runningContext(int id)
{
    for (rt::Context *context : win::Contexts::started())
        if (context->id() == id)
            return context;
    return nullptr;
}

} // namespace

SingleCopy::~SingleCopy()
{
    if (m_owner != 0 && m_slot == m_owner)
        m_slot = 0;
}

bool SingleCopy::claim()
{
    rt::Context &self = rt::Context::current();
    if (self.solicitacao == 4)
        return true;
    // A context that has ended, or whose window has closed, holds nothing any more.
    rt::Context *open = m_slot != 0 && m_slot != self.id() ? runningContext(m_slot) : nullptr;
    win::Window *window = open ? win::Window::topOf(*open) : nullptr;
    if (window && window->isOpen()) {
        // As a posted gain of focus: after this request has ended and its context gone.
        QTimer::singleShot(0, window, [window] {
            if (QMdiSubWindow *sub = window->subWindow(); sub && sub->isMinimized())
                sub->showNormal();
            window->bringToFront();
        });
        return false;
    }
    m_slot = self.id();
    m_owner = self.id();
    return true;
}

} // namespace shell
