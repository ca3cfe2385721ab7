#pragma once

#include "Procedure.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <functional>

namespace rt {
class Context;
}

namespace win {

// The contexts of the procedures started "on a new thread", and the end of the program.
class Contexts
{
public:
    // Runs a procedure on a new context of its own; the starter does not wait. The
    // context is destroyed when the procedure has ended.
    static rt::Context &start(Procedure procedure);

    static int running();
    static bool isRunning(const rt::Context *context);
    static QList<rt::Context *> started();

    // Closes the windows of every started context and resumes when all have ended
    // (the frame does this before it closes itself).
    static QCoro::Task<> closeStarted();

    // HALT: closes every context, the first one included, and once every procedure
    // has ended calls the exit hook with the status (by default the event loop exits).
    static void shutdown(int status);
    static bool isShuttingDown();
    using ExitHook = std::function<void(int status)>;
    static void setExitHook(ExitHook hook); // nullptr restores the default

    // Called by the window stacks; checks whether a pending shutdown is complete.
    static void windowClosed();
};

} // namespace win
