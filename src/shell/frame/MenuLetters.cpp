#include "shell/frame/MenuLetters.h"

#include "platform/win/KeyStream.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QTabBar>

namespace shell {

namespace {

// The window inside the frame that has the keyboard (its MDI child), or nullptr.
QWidget *activeWindowOf(QMenuBar *bar)
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow *>(w))
            return w;
        if (w->isWindow() || w == bar)
            return nullptr;
    }
    return nullptr;
}

bool reachable(const QWidget *control, const QWidget *window)
{
    return control->isEnabled() && control->isVisibleTo(window) && window->isVisible();
}

// A control of `window` whose letter is `key`, and how it acts on it; the number of such
// controls in `count`.
struct Claimant
{
    QWidget *control = nullptr;
    int tab = -1; // a tab bar's tab
};

Claimant claimantOf(QWidget *window, const QKeySequence &key, int &count)
{
    Claimant first;
    count = 0;
    const auto claim = [&](QWidget *control, int tab = -1) {
        if (++count == 1)
            first = {control, tab};
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!reachable(w, window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (QKeySequence::mnemonic(button->text()) == key)
                claim(w);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->buddy() && reachable(label->buddy(), window) &&
                QKeySequence::mnemonic(label->text()) == key)
                claim(w);
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && tabs->isTabVisible(i) &&
                    QKeySequence::mnemonic(tabs->tabText(i)) == key)
                    claim(w, i);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            if (group->isCheckable() && QKeySequence::mnemonic(group->title()) == key)
                claim(w);
        }
    }
    return first;
}

// As the toolkit acts on a letter that only this control claims, a button pressed in the
// letter's own turn.
void act(const Claimant &c)
{
    if (auto *button = qobject_cast<QAbstractButton *>(c.control)) {
        win::KeyStream::press(*button);
    } else if (auto *label = qobject_cast<QLabel *>(c.control)) {
        QWidget *buddy = label->buddy();
        if (buddy->focusWidget())
            buddy = buddy->focusWidget();
        buddy->setFocus(Qt::ShortcutFocusReason);
        if (auto *pressed = qobject_cast<QAbstractButton *>(buddy))
            win::KeyStream::press(*pressed);
    } else if (auto *tabs = qobject_cast<QTabBar *>(c.control)) {
        tabs->setCurrentIndex(c.tab);
    } else if (auto *group = qobject_cast<QGroupBox *>(c.control)) {
        group->setFocus(Qt::ShortcutFocusReason);
        group->setChecked(!group->isChecked());
    }
}

} // namespace

MenuLetters::MenuLetters(QMenuBar *bar) : QObject(bar), m_bar(bar)
{
    qApp->installEventFilter(this);
}

bool MenuLetters::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Shortcut || !m_bar || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (target->window() != m_bar->window())
        return false;
    QWidget *window = activeWindowOf(m_bar);
    if (!window)
        return false; // no window has the keyboard: the menu bar's letters act
    auto *shortcut = static_cast<QShortcutEvent *>(event);
    int count = 0;
    const Claimant claimant = claimantOf(window, shortcut->key(), count);
    if (count == 0)
        return false; // a letter the window does not use opens the menu
    if (target == m_bar) {
        // The menu title shares the window's letter: the window's control takes it.
        if (count == 1)
            act(claimant);
        else
            claimant.control->setFocus(Qt::ShortcutFocusReason); // the window's own choice
        return true;
    }
    if (shortcut->isAmbiguous() && count == 1 && window->isAncestorOf(target)) {
        // Ambiguous only with the menu title: the control acts as if it alone claimed it.
        QShortcutEvent alone(shortcut->key(), shortcut->shortcutId(), false);
        QCoreApplication::sendEvent(target, &alone);
        return true;
    }
    return false;
}

} // namespace shell
