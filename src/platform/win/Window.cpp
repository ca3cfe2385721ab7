#include "Window.h"

#include "DesktopPlacement.h"
#include "DialogOwner.h"
#include "EntryLeaving.h"
#include "EntrySelection.h"
#include "Frame.h"
#include "KeyStream.h"
#include "KeyboardHandover.h"
#include "KeyboardOnShow.h"
#include "PlacementAfterFraming.h"
#include "WindowStack.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QtDebug>
#include <exception>

namespace win {

Window::Window(QWidget *parent) : QWidget(parent), m_context(&rt::Context::current())
{
    EntrySelection::install();
    KeyStream::install();
    connect(&m_timer, &QTimer::timeout, this, [this] {
        rt::ContextScope scope(*m_context);
        emit timer();
    });
}

Window::~Window()
{
    KeyStream::forget(*this);
    if (m_state == State::Open) {
        m_state = State::Closed;
        WindowStack::of(*m_context).remove(this);
    }
    m_state = State::Closed;
    m_finished.open();
    if (QMdiSubWindow *sub = m_sub) {
        // The sub-window must not delete us a second time.
        sub->setWidget(nullptr);
        sub->deleteLater();
    }
}

Window *Window::containing(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto *window = qobject_cast<Window *>(widget))
            return window;
    return nullptr;
}

Window *Window::topOf(rt::Context &context)
{
    return WindowStack::of(context).top();
}

bool Window::postTo(rt::Context &context, int event)
{
    Window *window = WindowStack::of(context).working();
    if (!window)
        return false;
    window->post(event);
    return true;
}

void Window::open(QMdiArea *area)
{
    if (m_state != State::New)
        return;
    WindowStack &stack = WindowStack::of(*m_context);
    if (stack.isClosing()) {
        m_state = State::Closed;
        maybeFinish();
        return;
    }
    m_state = State::Open;
    static quint64 openings = 0;
    m_openingOrder = ++openings;
    if (area) {
        m_sub = new QMdiSubWindow;
        m_sub->setWidget(this);
        m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
        area->addSubWindow(m_sub);
        // The frame closes the active child by that key: one owner, or it is ambiguous.
        if (QMenu *menu = m_sub->systemMenu())
            for (QAction *item : menu->actions()) {
                QList<QKeySequence> keys = item->shortcuts();
                if (keys.removeAll(Frame::closeChildKey()) > 0)
                    item->setShortcuts(keys);
            }
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *activated) {
            if (activated && activated == m_sub && m_waiting) {
                // Keep the callee on top: activating a waiting window shows what it waits for.
                QTimer::singleShot(0, this, &Window::raiseCallees);
            }
        });
    }
    Window *caller = stack.top();
    stack.push(this);
    if (!m_sub && isWindow()) {
        // The window manager keeps a callee above its caller, without any modality;
        // told before the window is mapped, it treats it as the caller's dialog. Only a
        // window of a dialog's kind carries its owner to it: a plain one would go behind
        // the frame at the frame's first click.
        if (windowType() == Qt::Window && DialogOwner::of(caller))
            setWindowFlag(Qt::Dialog);
        DialogOwner::keepAbove(*this, caller);
        KeyboardOnShow::watch(*this);
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        DesktopPlacement::placeForOpening(*this, caller);
        // Once framed, kept on the screen with the frame the window manager gave it (the
        // placement above guessed it).
        QPointer<Window> placed(this);
        PlacementAfterFraming::watch(this, [placed] {
            if (placed && !placed->isMaximized())
                DesktopPlacement::keepFrameOnScreen(*placed);
        });
    }
    if (m_sub) {
        // A child frame takes its size from what its window's controls ask; a window
        // given its designed size before opening keeps it (before a chart or list is
        // filled, the controls ask for a strip).
        const bool designed = testAttribute(Qt::WA_Resized);
        const QSize size = this->size();
        m_sub->show();
        if (designed && this->size() != size)
            m_sub->resize(m_sub->size() - this->size() + size);
    }
    show();
    bringToFront();
    restartTimer();
    scheduleDelivery();
}

void Window::setDialogKeys(QPushButton *cancel)
{
    m_dialogKeys = true;
    m_escapeButton = cancel;
}

bool Window::hasDefaultButton() const
{
    for (QPushButton *button : findChildren<QPushButton *>())
        if (button->isDefault() && button->isVisibleTo(this))
            return true;
    return false;
}

QPushButton *Window::dialogKeyButton(int key) const
{
    if (key == Qt::Key_Escape)
        return m_escapeButton && m_escapeButton->isEnabled() ? m_escapeButton.data() : nullptr;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return nullptr;
    // A button with the focus is the one Enter means; else the default one.
    if (auto *focused = qobject_cast<QPushButton *>(focusWidget());
        focused && isAncestorOf(focused))
        return focused;
    for (QPushButton *button : findChildren<QPushButton *>())
        if (button->isDefault() && button->isEnabled() && button->isVisibleTo(this))
            return button;
    return nullptr;
}

void Window::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A button drawn as the default acts on an Enter no control took, in every dialog.
    const bool pressesDefault =
        enter && m_enterPressesDefault && !m_enterIsTab && hasDefaultButton();
    if ((m_dialogKeys || pressesDefault) && plain && !m_waiting) {
        if (QPushButton *button = dialogKeyButton(event->key())) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Window::bringToFront()
{
    if (m_sub) {
        if (QMdiArea *area = m_sub->mdiArea())
            area->setActiveSubWindow(m_sub);
        m_sub->raise();
        // A box of its own may have had the keyboard: the frame takes it back, so the
        // next click and key go to the child.
        if (QWidget *frame = window();
            frame != this && frame->isVisible() && !frame->isActiveWindow())
            frame->activateWindow();
    } else if (isWindow()) {
        raise();
        activateWindow();
    }
}

void Window::raiseCallees()
{
    const auto stack = WindowStack::of(*m_context).windows();
    for (auto i = stack.indexOf(this) + 1; i > 0 && i < stack.size(); ++i)
        stack[i]->bringToFront();
}

bool Window::refusesClose(const QCloseEvent &event) const
{
    // The program's own closes (its buttons, the context closing down) are no spontaneous
    // events; the window manager's close is.
    return !m_closeCommand && event.spontaneous() && m_state == State::Open &&
           !WindowStack::of(*m_context).isClosing();
}

void Window::closeEvent(QCloseEvent *event)
{
    if (refusesClose(*event)) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_state == State::Closed)
        return;
    // Closing a waiting window first ends what it waits for.
    WindowStack::of(*m_context).closeAbove(this);
    finishClose();
}

void Window::finishClose()
{
    const bool wasOpen = m_state == State::Open;
    m_state = State::Closed;
    m_timer.stop();
    m_pending.clear();
    if (wasOpen) {
        WindowStack &stack = WindowStack::of(*m_context);
        stack.remove(this);
        handKeyboardBack(stack.top());
    }
    if (m_sub)
        closeChildFrame();
    maybeFinish();
}

void Window::handKeyboardBack(Window *below)
{
    // A window of its own (a box) hands the keyboard to the one beneath before it is
    // unmapped: the window manager would move it only once the box is gone, and keys
    // typed in between would reach no window. Not when another window has it.
    if (m_sub || !isWindow())
        return;
    KeyboardHandover::keepKeysOfGoneWindows();
    if (!isVisible() || !below)
        return;
    QWidget *back = below->window();
    const QWindow *focused = QGuiApplication::focusWindow();
    if (back == this || !back->isVisible() ||
        (focused && focused != windowHandle() && focused != back->windowHandle()))
        return;
    KeyboardHandover::to(*back);
}

void Window::closeChildFrame()
{
    // The area would hand the keyboard to the next child in opening order (the status
    // window, opened first): the child that was below this one takes it, as the clerk
    // saw them stacked.
    QMdiArea *area = m_sub->mdiArea();
    QMdiSubWindow *below = nullptr;
    if (area && area->activeSubWindow() == m_sub) {
        const QList<QMdiSubWindow *> stacked = area->subWindowList(QMdiArea::StackingOrder);
        for (auto i = stacked.size() - 1; i >= 0 && !below; --i)
            if (stacked[i] != m_sub && stacked[i]->isVisible() && !stacked[i]->isMinimized())
                below = stacked[i];
    }
    m_sub->close();
    if (below && area->activeSubWindow() != below)
        area->setActiveSubWindow(below);
}

void Window::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !m_sub && isWindow() && isActiveWindow() &&
        m_waiting) {
        QTimer::singleShot(0, this, &Window::raiseCallees);
    }
}

void Window::applyWaiting(bool waiting)
{
    setEnabled(!waiting);
}

void Window::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    // Disabled, the window loses the focus (to another window of the frame, or to
    // none): it comes back where it was when the wait ends.
    if (waiting)
        m_focusBeforeWaiting = focusInside();
    applyWaiting(waiting);
    restartTimer();
    if (!waiting && isOpen()) {
        bringToFront();
        restoreFocus();
        scheduleDelivery();
    }
}

QWidget *Window::focusInside() const
{
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        return focused;
    // Another top-level window has the keyboard: what had the focus here last.
    QWidget *last = focusWidget();
    return last && last != this && isAncestorOf(last) ? last : nullptr;
}

void Window::restoreFocus()
{
    QWidget *focus = m_focusBeforeWaiting;
    m_focusBeforeWaiting = nullptr;
    if (focus && focus->isEnabled() && focus->isVisibleTo(this) && isAncestorOf(focus)) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
        EntrySelection::selectAll(focus); // back from a box or a lookup: typing replaces
    }
}

void Window::checkOnLeaving(QWidget *entry, std::function<QCoro::Task<bool>()> check)
{
    EntryLeaving::watch(*this, entry, std::move(check));
}

QCoro::Task<bool> Window::outcome(std::function<void()> check)
{
    check();
    co_return true;
}

QCoro::Task<bool> Window::outcome(std::function<bool()> check)
{
    co_return check();
}

QCoro::Task<bool> Window::outcome(std::function<QCoro::Task<>()> check)
{
    co_await check();
    co_return true;
}

namespace {

const char *const lookupOfProperty = "lookupOf";

} // namespace

void Window::setLookupOf(QAbstractButton *button, QWidget *entry)
{
    button->setProperty(lookupOfProperty, QVariant::fromValue(static_cast<QObject *>(entry)));
}

bool Window::isLookupButton(const QAbstractButton *button)
{
    return button->property(lookupOfProperty).value<QObject *>() != nullptr;
}

bool Window::holdsEntry(const QObject *by) const
{
    if (!isOpen() || m_waiting)
        return false;
    EntryLeaving *entry = EntryLeaving::holding(*this, focusInside());
    // The lookup's own "..." starts from the text typed into its entry.
    return entry && (!by || by->property(lookupOfProperty).value<QObject *>() != entry->control());
}

QCoro::Task<bool> Window::takeEntry(const QObject *by)
{
    if (!holdsEntry(by))
        co_return true;
    const EntryLeaving::Check check = EntryLeaving::holding(*this, focusInside())->takeNow();
    const bool accepted = co_await check();
    co_return accepted;
}

void Window::postAction(int event)
{
    if (!holdsEntry()) {
        post(event);
        return;
    }
    run([this, event]() -> QCoro::Task<> {
        const bool taken = co_await takeEntry();
        if (taken)
            post(event);
    });
}

void Window::startHandler(std::function<QCoro::Task<>()> handler)
{
    ++m_handlers;
    const bool streamed = KeyStream::handlerBegins(*this);
    track(this, std::move(handler), streamed);
}

QCoro::Task<> Window::track(QPointer<Window> window, std::function<QCoro::Task<>()> handler,
                            bool streamed)
{
    // The handler object lives in this frame, so a coroutine lambda's captures stay
    // valid while it is suspended.
    try {
        co_await handler();
    } catch (const std::exception &error) {
        qWarning() << "window handler failed:" << error.what();
    }
    if (window) {
        if (streamed)
            KeyStream::handlerEnds(window);
        window->handlerEnded();
    }
}

void Window::handlerEnded()
{
    --m_handlers;
    maybeFinish();
}

void Window::maybeFinish()
{
    if (m_state == State::Closed && m_handlers == 0)
        m_finished.open();
}

void Window::setTimer(int milliseconds)
{
    m_interval = milliseconds;
    restartTimer();
}

void Window::restartTimer()
{
    if (m_interval > 0 && isOpen() && !m_waiting) {
        if (!m_timer.isActive() || m_timer.interval() != m_interval)
            m_timer.start(m_interval);
    } else {
        m_timer.stop();
    }
}

void Window::post(int event)
{
    if (m_state == State::Closed)
        return;
    m_pending.append(event);
    scheduleDelivery();
}

void Window::scheduleDelivery()
{
    if (m_deliveryScheduled || m_pending.isEmpty())
        return;
    m_deliveryScheduled = true;
    // What a posted event starts belongs to the action that posted it (the frame's
    // quick-access window after the login): the stream counts it as a continuation.
    KeyStream::later(this, *m_context, [this] { deliver(); });
}

void Window::deliver()
{
    m_deliveryScheduled = false;
    QPointer<Window> self = this;
    while (self && isOpen() && !m_waiting && !m_pending.isEmpty()) {
        const int event = m_pending.takeFirst();
        rt::ContextScope scope(*m_context);
        emit posted(event);
    }
}

} // namespace win
