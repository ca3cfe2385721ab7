/*
 * Runs procedures as coroutines, each on its own context, and ends the program when the last is
 * done. start() enters the context in a shared registry and runs the procedure up to its first
 * suspension. When the procedure finishes, ended() queues the context's removal, which wakes the
 * waiters of closeStarted() once none is left and has a pending shutdown checked. shutdown()
 * itself only asks windows to close; checkShutdown() completes it later.
 */
#include "Contexts.h"

#include "KeyStream.h"
#include "Latch.h"
#include "WindowStack.h"
#include "platform/rt/Context.h"
#include "platform/rt/CoroutineFrameWarning.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>
#include <exception>
#include <memory>
#include <vector>

TREV_COROUTINE_FRAMES_BEGIN

namespace win {

namespace {

struct Registry
{
    std::vector<std::unique_ptr<rt::Context>> started;
    std::vector<std::shared_ptr<Latch>> idleWaiters;
    Contexts::ExitHook exitHook;
    bool shuttingDown = false;
    bool exitCheckScheduled = false;
    int status = 0;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

void checkShutdown();

void scheduleShutdownCheck()
{
    Registry &r = registry();
    // The flag folds several closings into one queued check.
    if (!r.shuttingDown || r.exitCheckScheduled)
        return;
    r.exitCheckScheduled = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &checkShutdown, Qt::QueuedConnection);
}

void checkShutdown()
{
    Registry &r = registry();
    r.exitCheckScheduled = false;
    // Not finished yet: the shutdown stays pending, and the next closed window or ended procedure
    // schedules another check.
    if (!r.shuttingDown || !r.started.empty() || !WindowStack::of(rt::Context::main()).isEmpty())
        return;
    // Reset before the hook runs, so that a hook which keeps the program alive can be followed by
    // another shutdown().
    r.shuttingDown = false;
    WindowStack::of(rt::Context::main()).setClosing(false);
    if (r.exitHook)
        r.exitHook(r.status);
    else
        QCoreApplication::exit(r.status);
}

void ended(rt::Context *context)
{
    // Deleted from the event loop: the procedure's last frame is still unwinding now.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [context] {
            Registry &r = registry();
            std::erase_if(r.started,
                          [context](const auto &owned) { return owned.get() == context; });
            if (r.started.empty()) {
                // Moved out first, so a waiter that registers anew while these latches open does
                // not change the list being walked.
                auto waiters = std::move(r.idleWaiters);
                r.idleWaiters.clear();
                for (auto &latch : waiters)
                    latch->open();
            }
            scheduleShutdownCheck();
        },
        Qt::QueuedConnection);
}

// The procedure is taken by value: it lives in this coroutine's frame until its task is done, as a
// coroutine lambda's captures must.
QCoro::Task<> runStarted(rt::Context *context, Procedure procedure)
{
    try {
        // The scope covers only the call, up to the procedure's first suspension; it is gone
        // before the co_await below, so it is never held across a wait.
        QCoro::Task<> task = [&] {
            rt::ContextScope scope(*context);
            return procedure();
        }();
        co_await task;
    } catch (const std::exception &error) {
        // The failure stops here and ended() still runs, otherwise the context would stay
        // registered and block every shutdown.
        qWarning() << "procedure failed:" << error.what();
    }
    ended(context);
}

} // namespace

rt::Context &Contexts::start(Procedure procedure)
{
    auto owned = std::make_unique<rt::Context>();
    rt::Context *context = owned.get();
    registry().started.push_back(std::move(owned));
    KeyStream::contextStarted(*context);
    runStarted(context, std::move(procedure));
    // Still valid if the procedure has already ended, because the removal waits for the event
    // loop.
    return *context;
}

int Contexts::running()
{
    return int(registry().started.size());
}

bool Contexts::isRunning(const rt::Context *context)
{
    for (const auto &owned : registry().started)
        if (owned.get() == context)
            return true;
    return false;
}

QList<rt::Context *> Contexts::started()
{
    QList<rt::Context *> result;
    for (const auto &owned : registry().started)
        result.append(owned.get());
    return result;
}

QCoro::Task<> Contexts::closeStarted()
{
    Registry &r = registry();
    // Only a removal opens the latch, so waiting with nothing started could last for ever.
    if (r.started.empty())
        co_return;
    auto idle = std::make_shared<Latch>();
    r.idleWaiters.push_back(idle);
    // Walks a copy, so a procedure started during the closing cannot disturb the loop.
    for (rt::Context *context : started()) {
        WindowStack &stack = WindowStack::of(*context);
        stack.setClosing(true);
        stack.closeAll();
    }
    co_await idle->wait();
}

void Contexts::shutdown(int status)
{
    Registry &r = registry();
    // A repeated call changes nothing: the first status stands.
    if (r.shuttingDown)
        return;
    r.shuttingDown = true;
    r.status = status;
    for (rt::Context *context : started()) {
        WindowStack &stack = WindowStack::of(*context);
        stack.setClosing(true);
        stack.closeAll();
    }
    WindowStack &first = WindowStack::of(rt::Context::main());
    first.setClosing(true);
    first.closeAll();
    // Needed when nothing was open or running, as no closing or ending would then trigger the
    // check.
    scheduleShutdownCheck();
}

bool Contexts::isShuttingDown()
{
    return registry().shuttingDown;
}

void Contexts::setExitHook(ExitHook hook)
{
    registry().exitHook = std::move(hook);
}

void Contexts::windowClosed()
{
    scheduleShutdownCheck();
}

} // namespace win

TREV_COROUTINE_FRAMES_END
