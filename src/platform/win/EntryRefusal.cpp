#include "EntryRefusal.h"

#include "EntrySelection.h"

#include <QApplication>
#include <QWidget>

namespace win {

namespace {

std::function<void()> &beepHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setRefusalBeepHook(std::function<void()> hook)
{
    beepHook() = std::move(hook);
}

void refuseEntry(QWidget *control, const std::function<void()> &showAgain)
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
    if (showAgain)
        showAgain();
    if (!control)
        return;
    // Not a move onto the entry: what its window does on entering it does not run again.
    control->setFocus(Qt::OtherFocusReason);
    EntrySelection::selectAll(control);
}

} // namespace win
