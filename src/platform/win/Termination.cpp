/*
 * Ends the program or asks whether to, through replaceable hooks. stop() and halt() run the
 * installed hook or else the plain version.
 */
#include "Termination.h"

#include "Contexts.h"
#include "Message.h"

namespace win {

namespace {

StopHook &stopSlot()
{
    static StopHook hook;
    return hook;
}

HaltHook &haltSlot()
{
    static HaltHook hook;
    return hook;
}

} // namespace

QCoro::Task<> stop(QString text)
{
    // Read before the text is moved; an empty but non-null text counts as given.
    const bool omitted = text.isNull();
    // A copy, so replacing the hook during the await does not destroy the one running.
    if (StopHook hook = stopSlot())
        co_await hook(omitted, std::move(text));
    else
        co_await plainStop(omitted, std::move(text));
}

QCoro::Task<> halt(int status, QString text)
{
    if (HaltHook hook = haltSlot())
        co_await hook(status, std::move(text));
    else
        co_await plainHalt(status, std::move(text));
}

QCoro::Task<> plainStop(bool textOmitted, QString text)
{
    const int answer = co_await message(textOmitted ? QString() : text, QString(), Icon::Warning,
                                        Button::Abort | Button::Ignore, Button::Ignore);
    // Goes through halt(), so an installed halt hook also applies after Abort; Ignore simply
    // returns to the caller.
    if (answer == Button::Abort)
        co_await halt(0);
}

QCoro::Task<> plainHalt(int status, QString text)
{
    if (!text.trimmed().isEmpty())
        co_await message(text, QString(), Icon::Information, Button::Ok);
    Contexts::shutdown(status);
}

void setStopHook(StopHook hook)
{
    stopSlot() = std::move(hook);
}

void setHaltHook(HaltHook hook)
{
    haltSlot() = std::move(hook);
}

const StopHook &stopHook()
{
    return stopSlot();
}

const HaltHook &haltHook()
{
    return haltSlot();
}

} // namespace win
