/*
 * Shows a dialog and suspends the calling coroutine until the dialog finishes or is destroyed.
 * Either signal opens a latch in an answer shared between the handlers and the coroutine, so it
 * outlives whichever goes first. Input to the waiting widget is held off meanwhile; afterwards the
 * widgets are enabled, the window is raised and the focus returns, in that order.
 */
#include "platform/win/DialogWait.h"

#include "platform/win/EntrySelection.h"
#include "platform/win/KeyStream.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "platform/win/Latch.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <memory>

TREV_COROUTINE_FRAMES_BEGIN

namespace win {

namespace {

struct DialogAnswer
{
    Latch done;
    // The answer that stands when the dialog is destroyed without finishing.
    int result = QDialog::Rejected;
};

// A widget counts as inside itself; a null widget is inside nothing.
bool holds(QWidget *outer, QWidget *widget)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == outer)
            return true;
    return false;
}

// What takes no input while the dialog is open: the waiting widget, or its contents
// when the dialog is its child (a disabled parent would disable the dialog too).
QList<QPointer<QWidget>> holdInput(QDialog *dialog, QWidget *waiting)
{
    QList<QPointer<QWidget>> held;
    if (!waiting)
        return held;
    QList<QWidget *> candidates{waiting};
    if (holds(waiting, dialog))
        candidates = waiting->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Widgets already disabled are left out, so the release afterwards does not enable them by
    // mistake. Windows are passed over, which spares a dialog that is a direct child.
    for (QWidget *widget : candidates)
        if (!widget->isWindow() && widget->isEnabled()) {
            widget->setEnabled(false);
            held << widget;
        }
    return held;
}

} // namespace

QCoro::Task<int> awaitDialog(QDialog *dialog, QWidget *waiting)
{
    if (!dialog)
        co_return QDialog::Rejected;
    auto answer = std::make_shared<DialogAnswer>();
    QObject::connect(dialog, &QDialog::finished, dialog, [answer](int result) {
        answer->result = result;
        answer->done.open();
    });
    QObject::connect(dialog, &QObject::destroyed, [answer] { answer->done.open(); });
    // Held, the waiting window loses the focus: it comes back where it was.
    QPointer<QWidget> focus = QApplication::focusWidget();
    // Noted before holdInput(), which would move the focus away. A focus outside the waiting
    // widget is not restored.
    if (focus && !(waiting && (waiting == focus || waiting->isAncestorOf(focus))))
        focus = nullptr;
    const QList<QPointer<QWidget>> held = holdInput(dialog, waiting);
    dialog->show();
    KeyStream::dialogShown(*dialog);
    co_await answer->done.wait();
    KeyStream::dialogDone(dialog);
    // Enabled before the focus returns, since a disabled widget cannot take it; those destroyed
    // during the wait are skipped.
    for (const QPointer<QWidget> &widget : held)
        if (widget)
            widget->setEnabled(true);
    if (QPointer<Window> window = Window::containing(waiting); window && window->isOpen())
        window->bringToFront();
    if (focus && focus->isEnabled() && focus->isVisible()) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
        EntrySelection::selectAll(focus);
    }
    co_return answer->result;
}

} // namespace win

TREV_COROUTINE_FRAMES_END
