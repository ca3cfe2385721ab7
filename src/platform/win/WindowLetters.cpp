#include "platform/win/WindowLetters.h"

#include "platform/win/ClerkWindow.h"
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
#include <QPushButton>
#include <QTabBar>
#include <QWindow>

namespace win {

namespace {

// The control a key sent to `target` reaches: the focused control of its window.
QWidget *letterFocusOf(QObject *target)
{
    if (target && target->isWidgetType())
        return static_cast<QWidget *>(target);
    if (auto *window = qobject_cast<QWindow *>(target))
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return top->focusWidget() ? top->focusWidget() : top;
    if (QWidget *focused = QApplication::focusWidget())
        return focused;
    return QApplication::activeWindow();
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

// A menu of a menu bar opened by its letter: as by the toolkit, its first item lit.
void openMenuTitle(QMenuBar *bar, QAction *title)
{
    QMenu *menu = title->menu();
    if (!menu) {
        title->trigger();
        return;
    }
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
        tabs->setCurrentIndex(c.tab);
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

} // namespace

bool WindowLetters::decides(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool press = key.type() == QEvent::KeyPress || key.type() == QEvent::ShortcutOverride;
    if (!press || modifiers != Qt::AltModifier || !isAltLetter(key.key()))
        return false;
    // A menu or list popped up, or the menu bar holding the keyboard, takes its letters
    // itself.
    return !QApplication::activePopupWidget() &&
           !qobject_cast<QMenuBar *>(QApplication::focusWidget());
}

bool WindowLetters::take(const QKeyEvent &key, QObject *target)
{
    if (!decides(key))
        return false;
    QWidget *focus = letterFocusOf(target);
    QWidget *window = clerkWindowOf(focus);
    if (!window)
        return false;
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
