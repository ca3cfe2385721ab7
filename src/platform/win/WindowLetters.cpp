#include "platform/win/WindowLetters.h"

#include "platform/win/ClerkWindow.h"
#include "platform/win/EntryEntering.h"
#include "platform/win/KeyStream.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QWindow>
#include <utility>

namespace win {

namespace {

// The control whose window decides a letter: the one with the keyboard, else the one a
// key sent to `target` reaches (the focused control of its window). The window system
// sends a key to the window it was typed in, which may no longer have the keyboard.
QWidget *letterFocusOf(QObject *target)
{
    if (QWidget *focused = QApplication::focusWidget())
        return focused;
    if (target && target->isWidgetType())
        return static_cast<QWidget *>(target);
    if (auto *window = qobject_cast<QWindow *>(target))
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return top->focusWidget() ? top->focusWidget() : top;
    return QApplication::activeWindow();
}

// A menu or list popped up, or a menu bar holding the keyboard: it takes its letters as
// the toolkit has them.
QWidget *letterHolder()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return qobject_cast<QMenuBar *>(QApplication::focusWidget());
}

// A key sent to `target` reaches `holder` by the toolkit's own way: a window's key goes to
// a popped-up menu or list, or to the control with its keyboard. (No target: the toolkit
// matched a shortcut of its own, which goes where it goes.)
bool reaches(const QObject *target, const QWidget *holder)
{
    if (!target || (QApplication::activePopupWidget() && target->isWindowType()))
        return true;
    if (target->isWindowType())
        return holder->window()->windowHandle() == target;
    const auto *widget = static_cast<const QWidget *>(target);
    return widget == holder || holder->isAncestorOf(widget);
}

bool answersLetters(const QWidget *control, const QWidget *window)
{
    return control->isEnabled() && control->isVisibleTo(window);
}

// A control of a window that answers a letter, and how.
struct LetterClaimant
{
    QWidget *control = nullptr;
    int tab = -1;             // a tab bar's tab
    QAction *title = nullptr; // a menu bar's title
};

// Every control of `window` itself (not of a window inside it) whose letter is `letter`;
// only its menu titles when `titlesOnly`.
QList<LetterClaimant> letterClaimants(QWidget *window, const QKeySequence &letter, bool titlesOnly)
{
    QList<LetterClaimant> found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (clerkWindowOf(w) != window || !answersLetters(w, window))
            continue;
        if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (QAction *title : bar->actions())
                if (title->isVisible() && title->isEnabled() && !title->isSeparator() &&
                    !bar->actionGeometry(title).isNull() &&
                    QKeySequence::mnemonic(title->text()) == letter)
                    found.append({bar, -1, title});
        } else if (titlesOnly) {
            continue;
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (QKeySequence::mnemonic(button->text()) == letter)
                found.append({button});
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->buddy() && answersLetters(label->buddy(), window) &&
                QKeySequence::mnemonic(label->text()) == letter)
                found.append({label});
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && tabs->isTabVisible(i) &&
                    QKeySequence::mnemonic(tabs->tabText(i)) == letter)
                    found.append({tabs, i});
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            if (group->isCheckable() && QKeySequence::mnemonic(group->title()) == letter)
                found.append({group});
        }
    }
    return found;
}

// The control a letter opened a menu bar's menu over takes the keyboard back when the
// clerk leaves the menu bar by Esc. The toolkit gives it back only to the control that had
// the keyboard as the menu closed: none when the window system had not yet given the
// window the keyboard again after the menu, and the menu bar kept it.
class MenuBarReturn : public QObject
{
public:
    static void watch(QMenuBar *bar, QWidget *from)
    {
        auto *found = static_cast<MenuBarReturn *>(
            bar->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
        if (!found)
            found = new MenuBarReturn(bar);
        found->m_from = from;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *bar = static_cast<QMenuBar *>(watched);
        if (m_inside || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape || !m_from)
            return false;
        m_inside = true;
        QCoreApplication::sendEvent(bar, event);
        m_inside = false;
        const QPointer<QWidget> from = std::exchange(m_from, nullptr);
        if (from && bar->window()->focusWidget() == bar && !bar->activeAction() &&
            from->isVisible() && from->isEnabled()) {
            qCDebug(keyTrace) << "the menu bar left by Esc gives the keyboard back to" << from;
            from->setFocus(Qt::MenuBarFocusReason);
        }
        return true;
    }

private:
    explicit MenuBarReturn(QMenuBar *bar) : QObject(bar)
    {
        setObjectName(name());
        bar->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("trevMenuBarReturn"); }

    QPointer<QWidget> m_from;
    bool m_inside = false;
};

// A menu of a menu bar opened by its letter: as by the toolkit, its first item lit.
void openMenuTitle(QMenuBar *bar, QAction *title)
{
    QMenu *menu = title->menu();
    if (!menu) {
        title->trigger();
        return;
    }
    if (QWidget *from = bar->window()->focusWidget(); from && from != bar)
        MenuBarReturn::watch(bar, from);
    bar->setActiveAction(title);
    for (QAction *item : menu->actions())
        if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
            menu->setActiveAction(item);
            break;
        }
}

// The control acts on its letter as the toolkit acts on a letter only it claims; a
// button is pressed in the letter's own turn.
void actOnLetter(const LetterClaimant &c)
{
    if (c.title) {
        openMenuTitle(static_cast<QMenuBar *>(c.control), c.title);
    } else if (auto *button = qobject_cast<QAbstractButton *>(c.control)) {
        if (auto *push = qobject_cast<QPushButton *>(button); push && push->menu()) {
            push->showMenu();
            return;
        }
        if (!qobject_cast<QPushButton *>(button)) // a check box or a choice shows where it is
            button->setFocus(Qt::ShortcutFocusReason);
        KeyStream::press(*button);
    } else if (auto *label = qobject_cast<QLabel *>(c.control)) {
        QWidget *buddy = label->buddy();
        while (buddy->focusProxy())
            buddy = buddy->focusProxy();
        if (auto *pressed = qobject_cast<QAbstractButton *>(buddy)) {
            actOnLetter({pressed});
            return;
        }
        buddy->setFocus(Qt::ShortcutFocusReason);
    } else if (auto *tabs = qobject_cast<QTabBar *>(c.control)) {
        EntryEntering::clerkMove([&] { tabs->setCurrentIndex(c.tab); });
    } else if (auto *group = qobject_cast<QGroupBox *>(c.control)) {
        group->setFocus(Qt::ShortcutFocusReason);
        group->setChecked(!group->isChecked());
    }
}

// Several controls share the letter: each press moves the keyboard to the next of them,
// as the toolkit does, and the clerk chooses with Space or Enter.
void cycleLetter(const QList<LetterClaimant> &claimants, QWidget *focus)
{
    qsizetype next = 0;
    for (qsizetype i = 0; i < claimants.size(); ++i)
        if (claimants[i].control == focus)
            next = (i + 1) % claimants.size();
    const LetterClaimant &c = claimants[next];
    if (c.title) {
        openMenuTitle(static_cast<QMenuBar *>(c.control), c.title);
        return;
    }
    QWidget *control = c.control;
    if (auto *label = qobject_cast<QLabel *>(control))
        control = label->buddy();
    control->setFocus(Qt::ShortcutFocusReason);
}

// The key taken here has still been typed: the application's filters that watch keys
// see it (the menu bar, which opens on an Alt let go alone, learns that a letter came
// between), on an object that acts on no key.
void showLetterToFilters(const QKeyEvent &key)
{
    static QObject sink;
    QKeyEvent seen(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                   ushort(key.count()));
    QCoreApplication::sendEvent(&sink, &seen);
}

bool isAltLetter(int key)
{
    return key > Qt::Key_Space && key <= 0xff && QChar(key).isLetterOrNumber();
}

// An Alt letter's press (or the toolkit's shortcut check before it); not Ctrl+Alt.
bool isAltLetterPress(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool press = key.type() == QEvent::KeyPress || key.type() == QEvent::ShortcutOverride;
    return press && modifiers == Qt::AltModifier && isAltLetter(key.key());
}

} // namespace

bool WindowLetters::decides(const QKeyEvent &key)
{
    if (!isAltLetterPress(key))
        return false;
    // A menu or list popped up, or the menu bar holding the keyboard, takes its letters
    // itself.
    return !QApplication::activePopupWidget() &&
           !qobject_cast<QMenuBar *>(QApplication::focusWidget());
}

bool WindowLetters::take(const QKeyEvent &key, QObject *target)
{
    if (!decides(key)) {
        // Where a menu or list, or a menu bar, holds the keyboard, the letter is theirs:
        // it goes there, never on into an entry of a window the keyboard has left.
        QWidget *holder = isAltLetterPress(key) ? letterHolder() : nullptr;
        if (!holder || reaches(target, holder))
            return false;
        QKeyEvent sent(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                       ushort(key.count()));
        QCoreApplication::sendEvent(holder, &sent);
        return true;
    }
    QWidget *focus = letterFocusOf(target);
    QWidget *window = clerkWindowOf(focus);
    if (!window) {
        if (!target)
            return false;     // the toolkit's own shortcut, with no window to decide it
        QApplication::beep(); // nobody's: never typed
        return true;
    }
    showLetterToFilters(key);
    const QKeySequence letter = QKeySequence::mnemonic(u'&' + QChar(key.key()));
    QList<LetterClaimant> claimants = letterClaimants(window, letter, false);
    // A window inside the frame leaves a letter it does not use to the frame's menu.
    if (claimants.isEmpty() && window != window->window())
        claimants = letterClaimants(window->window(), letter, true);
    qCDebug(keyTrace) << "letter" << letter.toString() << "in" << window << "claimed by"
                      << claimants.size() << "controls"
                      << (claimants.isEmpty() ? nullptr : claimants.first().control);
    if (claimants.isEmpty())
        QApplication::beep();
    else if (claimants.size() == 1)
        actOnLetter(claimants.first());
    else
        cycleLetter(claimants, focus);
    return true;
}

} // namespace win
