#include "platform/win/EntrySelection.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace win {

namespace {

// The selection an entry had when the user left its window, as {start, length, cursor}.
const char leftSelection[] = "trevLeftSelection";

// The line edit a focus event on `object` acts on, or null: a plain entry, an editable
// list's entry, a spin box's (a date editor selects its own section).
QLineEdit *entryOf(QObject *object)
{
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return edit;
    if (auto *box = qobject_cast<QComboBox *>(object))
        return box->isEditable() ? box->lineEdit() : nullptr;
    if (qobject_cast<QDateTimeEdit *>(object))
        return nullptr;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(object))
        return spin->findChild<QLineEdit *>();
    return nullptr;
}

QWidget *windowOf(QWidget *widget)
{
    // An MDI child is a window of its own to the clerk.
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (w->isWindow() || w->inherits("QMdiSubWindow"))
            return w;
    return nullptr;
}

class Filter : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            focusOut(watched, static_cast<QFocusEvent *>(event));
        else if (event->type() == QEvent::FocusIn)
            focusIn(watched, static_cast<QFocusEvent *>(event));
        return false;
    }

private:
    static void focusOut(QObject *watched, QFocusEvent *event)
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit)
            return;
        // The focus already stands where it goes: in another window, the user left this one.
        QWidget *now = QApplication::focusWidget();
        const bool leftWindow = event->reason() == Qt::ActiveWindowFocusReason ||
                                (now && windowOf(now) != windowOf(edit));
        if (!leftWindow) {
            edit->setProperty(leftSelection, QVariant());
            return;
        }
        const int start = edit->hasSelectedText() ? edit->selectionStart() : -1;
        edit->setProperty(leftSelection, QVariantList{start, int(edit->selectedText().size()),
                                                      edit->cursorPosition()});
    }

    static void focusIn(QObject *watched, QFocusEvent *event)
    {
        QLineEdit *edit = entryOf(watched);
        if (!edit)
            return;
        const QVariant left = edit->property(leftSelection);
        edit->setProperty(leftSelection, QVariant());
        switch (event->reason()) {
        case Qt::MouseFocusReason:
        case Qt::PopupFocusReason:   // a menu or a list of its own closed: as it was
        case Qt::MenuBarFocusReason: // back from the menu bar, whose item acts on it
            return;
        case Qt::ActiveWindowFocusReason:
        case Qt::OtherFocusReason:
            if (!left.isValid() && event->reason() == Qt::ActiveWindowFocusReason &&
                edit->isModified())
                return; // given the focus before its window was active, and typed in since
            if (left.isValid()) {
                // Its window brought back to the front: the selection it was left with.
                const QVariantList s = left.toList();
                const int start = s.value(0).toInt(), length = s.value(1).toInt();
                const int cursor = s.value(2).toInt();
                if (start < 0)
                    edit->setCursorPosition(cursor);
                else if (cursor == start) // selected from its end backwards
                    edit->setSelection(start + length, -length);
                else
                    edit->setSelection(start, length);
                return;
            }
            break;
        default:
            break;
        }
        // Before the control sees the event, which then keeps the selection.
        edit->selectAll();
    }
};

} // namespace

void EntrySelection::install()
{
    static QPointer<Filter> installed;
    if (installed || !qApp)
        return;
    installed = new Filter;
    installed->setParent(qApp);
    qApp->installEventFilter(installed);
}

void EntrySelection::selectAll(QWidget *control)
{
    if (QLineEdit *edit = entryOf(control)) {
        edit->setProperty(leftSelection, QVariant());
        edit->selectAll();
    }
}

void EntrySelection::selectUntyped(QWidget *control)
{
    if (QLineEdit *edit = entryOf(control); edit && !edit->isModified())
        selectAll(control);
}

} // namespace win
