/*
 * Coroutines waiting on a latch, or passed straight to resumeLater, go on from the event loop in
 * their own context, and KeyStream is told before and after.
 */
#include "Latch.h"

#include "KeyStream.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace win {

// The context is held as a bare pointer and must outlive the queued call.
void resumeLater(std::coroutine_handle<> waiting, rt::Context *context)
{
    KeyStream::resumptionQueued(*context);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [waiting, context] {
            {
                rt::ContextScope scope(*context);
                waiting.resume();
            }
            KeyStream::resumptionRan(*context);
        },
        Qt::QueuedConnection);
}

void Latch::open()
{
    if (m_open)
        return;
    m_open = true;
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto &[handle, context] : waiters)
        resumeLater(handle, context);
}

} // namespace win
