#include "EntryEntering.h"

#include "FocusHooks.h"
#include "KeyStream.h"
#include "Window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace win {

namespace {

// Set on a window once the keyboard focus has been in it: a focus after that is no longer
// its opening.
const char hadFocus[] = "trevHadFocus";

void followFocus()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    // Sent after the focus event itself, so the opening's own event still finds it unset.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        if (Window *window = Window::containing(now))
            window->setProperty(hadFocus, true);
    });
}

// How many of the clerk's page turns are being delivered now.
int clerkMoving = 0;

const char turnsFollowed[] = "trevTurnsFollowed";

// A sheet holding a watched control: the clerk turns its page by a click, the wheel or a
// key on its tabs, or Ctrl+Tab, and the page hands the focus on inside that event.
class SheetTurns : public QObject
{
public:
    static void follow(QWidget *control)
    {
        for (QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
            auto *sheet = qobject_cast<QTabWidget *>(w);
            if (!sheet || sheet->property(turnsFollowed).toBool())
                continue;
            sheet->setProperty(turnsFollowed, true);
            auto *turns = new SheetTurns(sheet);
            sheet->installEventFilter(turns);
            sheet->tabBar()->installEventFilter(turns);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!turnsPage(watched, event))
            return false;
        // Delivered here, within the turn; a key the sheet leaves is still passed on.
        bool handled = false;
        EntryEntering::clerkMove([&] { handled = static_cast<QObject *>(watched)->event(event); });
        return handled;
    }

private:
    using QObject::QObject;

    static bool turnsPage(QObject *watched, QEvent *event)
    {
        if (qobject_cast<QTabBar *>(watched))
            return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel ||
                   event->type() == QEvent::KeyPress;
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        return key->modifiers().testFlag(Qt::ControlModifier) &&
               (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown);
    }
};

} // namespace

EntryEntering::EntryEntering(Window &window, QWidget *control)
    : QObject(control), m_window(&window), m_control(control)
{
    followFocus();
    SheetTurns::follow(control);
    FocusHooks::add(control, this, [this](QFocusEvent &event) { return onFocus(event); });
}

void EntryEntering::clerkMove(const std::function<void()> &move)
{
    ++clerkMoving;
    move();
    --clerkMoving;
}

void EntryEntering::watch(Window &window, QWidget *control, std::function<void()> step)
{
    (new EntryEntering(window, control))->m_now = std::move(step);
}

void EntryEntering::watchLater(Window &window, QWidget *control,
                               std::function<QCoro::Task<>()> step)
{
    (new EntryEntering(window, control))->m_later = std::move(step);
}

EntryEntering::Move EntryEntering::moveOf(int reason, bool windowHadFocus)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return Move::Clerk;
    default:
        return windowHadFocus ? Move::Return : Move::Opening;
    }
}

void EntryEntering::enter(QWidget *control)
{
    if (!control)
        return;
    EntryEntering *watch = nullptr;
    for (QObject *child : control->children())
        if ((watch = dynamic_cast<EntryEntering *>(child)))
            break;
    if (watch && control->hasFocus()) {
        if (!watch->m_acted)
            watch->act();
        return;
    }
    if (watch)
        watch->m_entering = true; // consumed by the focus event, now or at the activation
    control->setFocus(Qt::OtherFocusReason);
}

std::function<void()> EntryEntering::onFocus(QFocusEvent &event)
{
    if (event.type() == QEvent::FocusOut) {
        m_acted = false;
        return {};
    }
    const Move move = std::exchange(m_entering, false) ? Move::Window
                      : clerkMoving > 0                ? Move::Clerk
                                                       : moveOf(event.reason(),
                                                                m_window && m_window->property(hadFocus).toBool());
    if (!acts(move) || !m_window || !m_window->isOpen() || m_window->isClosing())
        return {};
    return [this] { act(); };
}

void EntryEntering::act()
{
    if (!m_window || !m_window->isOpen())
        return;
    m_acted = true;
    if (m_now)
        m_window->run(m_now);
    else
        later(*m_window, m_later);
}

void EntryEntering::later(Window &window, std::function<QCoro::Task<>()> step)
{
    rt::Context *context = &window.context();
    KeyStream::resumptionQueued(*context);
    QTimer::singleShot(0, qApp, [window = QPointer<Window>(&window), step, context] {
        if (window && window->isOpen() && !window->isClosing() && !window->isWaiting())
            window->run(step);
        KeyStream::resumptionRan(*context);
    });
}

} // namespace win
