/*
 * Chooses between viewer and editor for a help request; the strings are taken by value, so they
 * last while the coroutine is suspended.
 */
#include "shell/ShowControlHelp.h"

#include "shell/PopupHelpEditor.h"
#include "shell/PopupHelpViewer.h"

namespace shell {

QCoro::Task<> ShowControlHelp(bool show, QString application, QString procedure, QString control,
                              QString helpFile)
{
    if (show)
        co_await PopupHelpViewer::show(application, procedure, control, helpFile);
    else
        co_await PopupHelpEditor::edit(application, procedure, control, helpFile);
}

} // namespace shell
