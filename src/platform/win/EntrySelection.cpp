#include "platform/win/EntrySelection.h"

#include "platform/win/ClerkWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace win {

namespace {

// The selection an entry had when the user left its window, as {start, length, cursor}.
const char leftSelection[] = "trevLeftSelection";
// Set while the first key typed into the entry replaces its whole text: from the moment it
// was selected on taking the focus until the clerk's first key, click or leaving it.
const char firstKeyReplaces[] = "trevFirstKeyReplaces";
// The entry's text changes are watched (once per entry), its text before each change kept.
const char textWatched[] = "trevTextWatched";
const char textBefore[] = "trevTextBefore";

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

// The one entry whose first key replaces its text, if any (held as an object: it may be
// asked for while the entry is being destroyed).
QPointer<QObject> &armedEntry()
{
    static QPointer<QObject> armed;
    return armed;
}

void disarmFirstKey()
{
    if (QObject *edit = armedEntry())
        edit->setProperty(firstKeyReplaces, QVariant());
    armedEntry() = nullptr;
}

// The first key replaces the whole text, also a text the window puts in the entry after it
// took the focus (a value set back to its start whenever the entry is entered): such a
// text is selected again, until the clerk's first key or click.
void armFirstKey(QLineEdit *edit)
{
    disarmFirstKey();
    armedEntry() = edit;
    edit->setProperty(firstKeyReplaces, true);
    edit->setProperty(textBefore, edit->text());
    if (edit->property(textWatched).toBool())
        return;
    edit->setProperty(textWatched, true);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        // Only a text put in place of one the first key would have replaced (not one
        // pasted into an emptied entry); its window's focus, also while not yet active.
        const bool replacedWhole = !edit->property(textBefore).toString().isEmpty();
        edit->setProperty(textBefore, edit->text());
        if (replacedWhole && edit->property(firstKeyReplaces).toBool() &&
            entryOf(edit->window()->focusWidget()) == edit && edit->selectedText() != edit->text())
            edit->selectAll();
    });
}

bool isMenu(const QObject *object)
{
    return qobject_cast<const QMenuBar *>(object) || qobject_cast<const QMenu *>(object);
}

// The control that had the keyboard last, menus aside.
QPointer<QWidget> &lastControl()
{
    static QPointer<QWidget> control;
    return control;
}

// The selection an entry left with {start, length, cursor} is given back (start -1: the
// caret only).
void restoreSelection(QLineEdit *edit, const QVariant &left)
{
    const QVariantList s = left.toList();
    const int start = s.value(0).toInt(), length = s.value(1).toInt();
    const int cursor = s.value(2).toInt();
    if (start < 0)
        edit->setCursorPosition(cursor);
    else if (cursor == start) // selected from its end backwards
        edit->setSelection(start + length, -length);
    else
        edit->setSelection(start, length);
}

class Filter : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
            if (armedEntry() && entryOf(watched) == armedEntry().data())
                disarmFirstKey();
            focusOut(watched, static_cast<QFocusEvent *>(event));
            break;
        case QEvent::FocusIn:
            focusIn(watched, static_cast<QFocusEvent *>(event));
            break;
        // The clerk's own key or click, anywhere (an Editar item too): what the entry holds
        // from now on is theirs.
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Drop:
            disarmFirstKey();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void focusOut(QObject *watched, QFocusEvent *event)
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit)
            return;
        // The focus already stands where it goes: in another window, the user left this one;
        // the menu bar takes it for a while (and the entry would drop its selection).
        QWidget *now = QApplication::focusWidget();
        const bool leftWindow = event->reason() == Qt::ActiveWindowFocusReason ||
                                event->reason() == Qt::MenuBarFocusReason ||
                                (now && clerkWindowOf(now) != clerkWindowOf(edit));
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
        if (watched->isWidgetType() && !isMenu(watched))
            lastControl() = static_cast<QWidget *>(watched);
        QLineEdit *edit = entryOf(watched);
        if (!edit)
            return;
        const QVariant left = edit->property(leftSelection);
        edit->setProperty(leftSelection, QVariant());
        switch (event->reason()) {
        case Qt::MenuBarFocusReason:
            // Back from the menu bar (Alt, or an item chosen): the selection it had, before
            // the chosen item acts on it.
            if (left.isValid() && !edit->hasSelectedText())
                restoreSelection(edit, left);
            return;
        case Qt::MouseFocusReason:
        case Qt::PopupFocusReason: // a menu or a list of its own closed: as it was
            return;
        case Qt::ActiveWindowFocusReason:
        case Qt::OtherFocusReason:
            if (!left.isValid() && event->reason() == Qt::ActiveWindowFocusReason &&
                edit->isModified())
                return; // given the focus before its window was active, and typed in since
            if (left.isValid()) {
                // Its window brought back to the front: the selection it was left with.
                restoreSelection(edit, left);
                return;
            }
            break;
        default:
            break;
        }
        // Before the control sees the event, which then keeps the selection.
        edit->selectAll();
        armFirstKey(edit);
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
        armFirstKey(edit);
    }
}

void EntrySelection::selectUntyped(QWidget *control)
{
    if (QLineEdit *edit = entryOf(control); edit && !edit->isModified())
        selectAll(control);
}

QWidget *EntrySelection::editedControl()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && !isMenu(focused))
        return focused;
    QWidget *control = lastControl();
    if (QLineEdit *edit = entryOf(control); edit && !edit->hasSelectedText()) {
        const QVariant left = edit->property(leftSelection);
        if (left.isValid())
            restoreSelection(edit, left);
    }
    return control;
}

} // namespace win
