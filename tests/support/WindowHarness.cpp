/*
 * Pumps Qt's event loop from test code until a condition holds, and builds the lookups, clicks,
 * typing and answers on that loop. A wait made through waitFor throws WaitFailed when its full
 * limit runs out, and returns false when a shorter explicit limit does. The throw also sets
 * m_failed, from which the destructor decides how long to wait for the windows and whether to stop
 * the program. The clean-up goes through finished and waitUntil instead, which report by return
 * value, so it raises no WaitFailed from the destructor.
 */
#include "WindowHarness.h"

#include "platform/rt/Context.h"
#include "platform/win/EntryRefusal.h"
#include "platform/win/Message.h"
#include "platform/win/Termination.h"
#include "platform/win/WindowStack.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// How long the windows a failed test left are given to close.
constexpr int afterFailure = 60 * 1000;

} // namespace

WindowHarness::~WindowHarness()
{
    // Runs before the hooks are removed, so procedures that are still ending find them in place.
    // After a failure the smaller limit wins: a patience of 5000 ms stays 5000, one of 600000
    // becomes 60000.
    const bool closed = closeAll(m_failed ? std::min(m_patience, afterFailure) : m_patience);
    win::setMessageHook(nullptr);
    win::setStopHook(nullptr);
    win::setHaltHook(nullptr);
    win::Contexts::setExitHook(nullptr);
    win::setRefusalBeepHook({});
    if (m_failed && !closed) {
        std::fputs("WindowHarness: the windows of the failed test did not close; the tests "
                   "after it would run among them: stopped\n",
                   stderr);
        std::fflush(stderr);
        std::abort();
    }
}

rt::Context &WindowHarness::start(win::Procedure procedure)
{
    return win::Contexts::start(std::move(procedure));
}

bool WindowHarness::waitFor(const std::function<bool()> &condition, int milliseconds,
                            std::source_location where)
{
    // The size of the limit alone decides the kind of wait. With a patience of 200, a default wait
    // ends after 200 ms and throws, while an explicit limit below timeout is used as given and
    // ends in false.
    const bool mustHappen = milliseconds >= timeout;
    const int limit = mustHappen ? m_patience : milliseconds;
    if (waitUntil(condition, limit))
        return true;
    if (mustHappen)
        failed(where, limit);
    return false;
}

void WindowHarness::failed(const std::source_location &where, int milliseconds)
{
    // Set before the throw, as the destructor reads it once the test has unwound.
    m_failed = true;
    throw WaitFailed(QStringLiteral("%1:%2: what the test waited for did not happen within %3 s")
                         .arg(QFileInfo(QString::fromUtf8(where.file_name())).fileName())
                         .arg(where.line())
                         .arg(milliseconds / 1000.0)
                         .toStdString());
}

bool WindowHarness::waitUntil(const std::function<bool()> &condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // processing an event, even with a limit of 0.
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        // The 10 ms bound brings control back to the clock even when events keep arriving; the
        // sleep keeps an idle wait from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}

void WindowHarness::settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
}

bool WindowHarness::delivered(int milliseconds, std::source_location where)
{
    // Posted events of one priority arrive in the order they were posted.
    auto reached = std::make_shared<bool>(false);
    // The call is queued, so it runs behind the events already posted. The flag is shared because
    // a short wait can give up first and leave the call to write to it later.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return waitFor([&] { return *reached; }, milliseconds, where);
}

namespace {

// The opening order of the procedure window a widget belongs to.
quint64 openingOrderOf(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto *window = qobject_cast<win::Window *>(widget))
            return window->openingOrder();
    return 0;
}

} // namespace

QWidget *WindowHarness::visibleWidget(const QString &name, QWidget *root)
{
    // findChildren filters by name, allWidgets does not, so the loop tests the name for both.
    const QList<QWidget *> all =
        root ? root->findChildren<QWidget *>(name) : QApplication::allWidgets();
    QWidget *best = nullptr;
    for (QWidget *widget : all) {
        if (widget->objectName() != name || !widget->isVisible())
            continue;
        if (auto *window = qobject_cast<win::Window *>(widget); window && window->isClosed())
            continue;
        // A strict comparison keeps the first widget found among equals: orders 3, 7, 7 give the
        // first 7.
        if (!best || openingOrderOf(widget) > openingOrderOf(best))
            best = widget;
    }
    return best;
}

bool WindowHarness::gone(const QString &name)
{
    const QList<QWidget *> all = QApplication::allWidgets();
    return std::none_of(all.begin(), all.end(),
                        [&](QWidget *widget) { return widget->objectName() == name; });
}

bool WindowHarness::ended(const QString &window, const int *answer, int milliseconds,
                          std::source_location where)
{
    // The variable behind answer must hold unanswered before the procedure starts; otherwise only
    // the window's end is waited for.
    return waitFor([&] { return gone(window) && (!answer || *answer != unanswered); }, milliseconds,
                   where);
}

bool WindowHarness::ended(const rt::Context &context, int milliseconds, std::source_location where)
{
    return waitFor([&] { return !win::Contexts::isRunning(&context); }, milliseconds, where);
}

bool WindowHarness::type(QWidget *control, const QString &text)
{
    if (!control || !control->isEnabled())
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(control, char(c.unicode()));
            continue;
        }
        // Accented letters have no key code of their own: sent as text, as a keyboard
        // layout would.
        QTest::sendKeyEvent(QTest::Press, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return true;
}

bool WindowHarness::type(const QString &control, const QString &text, std::source_location where)
{
    // A control that never shows makes find throw, so false here means that it showed but is
    // disabled.
    return type(find(control, timeout, where), text);
}

bool WindowHarness::click(QWidget *control)
{
    if (!control || !control->isEnabled())
        return false;
    QTest::mouseClick(control, Qt::LeftButton);
    return true;
}

bool WindowHarness::click(const QString &control, std::source_location where)
{
    return click(find(control, timeout, where));
}

bool WindowHarness::clickTab(QTabWidget *sheet, int tab)
{
    if (!sheet || !sheet->isTabEnabled(tab))
        return false;
    QTest::mouseClick(sheet->tabBar(), Qt::LeftButton, {}, sheet->tabBar()->tabRect(tab).center());
    return true;
}

bool WindowHarness::clickInto(QTabWidget *sheet, int tab, QWidget *control,
                              std::source_location where)
{
    // The order matters: the page must show before its control can take a click, and the click
    // must arrive before the focus can follow. The control must not be null, as the first wait
    // already reads it.
    return clickTab(sheet, tab) && waitFor([&] { return control->isVisible(); }, timeout, where) &&
           click(control) && waitFor([&] { return control->hasFocus(); }, timeout, where);
}

bool WindowHarness::ctrlShiftKey(QWidget *control, Qt::Key letter)
{
    if (!control)
        return false;
    control->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(control->window()))
        return false;
    control->setFocus();
    QTest::keyClick(control, letter, Qt::ControlModifier | Qt::ShiftModifier);
    return true;
}

win::MessageBox *WindowHarness::messageBox(int milliseconds, std::source_location where)
{
    return find<win::MessageBox>(QStringLiteral("MessageBox"), milliseconds, where);
}

win::MessageBox *WindowHarness::messageBox(rt::Context &context, int milliseconds,
                                           std::source_location where)
{
    win::MessageBox *box = nullptr;
    // The box is looked up again on each pass. While the context's top window is something else
    // the cast gives null and the wait goes on.
    waitFor([&] { return (box = qobject_cast<win::MessageBox *>(win::Window::topOf(context))); },
            milliseconds, where);
    return box;
}

bool WindowHarness::press(win::MessageBox *box, int answer)
{
    if (!box)
        return false;
    for (QAbstractButton *button : box->buttons())
        if (button->property("answer").toInt() == answer)
            return click(button);
    return false;
}

bool WindowHarness::answer(int answer, int milliseconds, std::source_location where)
{
    return press(messageBox(milliseconds, where), answer);
}

bool WindowHarness::answer(rt::Context &context, int answer, int milliseconds,
                           std::source_location where)
{
    return press(messageBox(context, milliseconds, where), answer);
}

bool WindowHarness::finish(QCoro::Task<> task, int milliseconds, std::source_location where)
{
    if (finished(std::move(task), milliseconds))
        return true;
    if (milliseconds >= timeout)
        failed(where, m_patience);
    return false;
}

bool WindowHarness::finished(QCoro::Task<> task, int milliseconds)
{
    auto done = std::make_shared<std::optional<bool>>();
    // The lambda takes its state as parameters because those are copied into the coroutine's
    // frame, while captures would die with the temporary lambda. QCoro lets the coroutine run on
    // after the returned task is dropped.
    [](QCoro::Task<> awaited, std::shared_ptr<std::optional<bool>> state) -> QCoro::Task<> {
        co_await awaited;
        *state = true;
    }(std::move(task), done);
    return waitUntil([&] { return done->has_value(); },
                     milliseconds >= timeout ? m_patience : milliseconds);
}

bool WindowHarness::closeAll(int milliseconds)
{
    bool idle = true;
    // Started contexts go first, then the main context's windows. The count is read again after
    // settling, so true needs both the finished task and no context left running.
    if (win::Contexts::running() > 0)
        idle = finished(win::Contexts::closeStarted(), milliseconds);
    win::WindowStack::of(rt::Context::main()).closeAll();
    settle(20);
    return idle && win::Contexts::running() == 0;
}
