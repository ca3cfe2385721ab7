#include "EntryRefusal.h"

#include "EntrySelection.h"

#include <QApplication>
#include <QWidget>

namespace win {

void refuseEntry(QWidget *control, const std::function<void()> &showAgain)
{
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
