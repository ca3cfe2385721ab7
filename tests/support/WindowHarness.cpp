#include "WindowHarness.h"

#include "platform/rt/Context.h"
#include "platform/win/Message.h"
#include "platform/win/Termination.h"
#include "platform/win/WindowStack.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>

WindowHarness::~WindowHarness()
{
    closeAll();
    win::setMessageHook(nullptr);
    win::setStopHook(nullptr);
    win::setHaltHook(nullptr);
    win::Contexts::setExitHook(nullptr);
}

rt::Context &WindowHarness::start(win::Procedure procedure)
{
    return win::Contexts::start(std::move(procedure));
}

bool WindowHarness::waitFor(const std::function<bool()> &condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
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

QWidget *WindowHarness::visibleWidget(const QString &name, QWidget *root)
{
    const QList<QWidget *> all =
        root ? root->findChildren<QWidget *>(name) : QApplication::allWidgets();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        QWidget *widget = *it;
        if (widget->objectName() != name || !widget->isVisible())
            continue;
        if (auto *window = qobject_cast<win::Window *>(widget); window && window->isClosed())
            continue;
        return widget;
    }
    return nullptr;
}

bool WindowHarness::type(QWidget *control, const QString &text)
{
    if (!control || !control->isEnabled())
        return false;
    QTest::keyClicks(control, text);
    return true;
}

bool WindowHarness::type(const QString &control, const QString &text)
{
    return type(find(control), text);
}

bool WindowHarness::click(QWidget *control)
{
    if (!control || !control->isEnabled())
        return false;
    QTest::mouseClick(control, Qt::LeftButton);
    return true;
}

bool WindowHarness::click(const QString &control)
{
    return click(find(control));
}

win::MessageBox *WindowHarness::messageBox(int milliseconds)
{
    return find<win::MessageBox>(QStringLiteral("MessageBox"), milliseconds);
}

bool WindowHarness::answer(int answer, int milliseconds)
{
    win::MessageBox *box = messageBox(milliseconds);
    if (!box)
        return false;
    for (QAbstractButton *button : box->buttons())
        if (button->property("answer").toInt() == answer)
            return click(button);
    return false;
}

bool WindowHarness::finish(QCoro::Task<> task, int milliseconds)
{
    auto done = std::make_shared<std::optional<bool>>();
    [](QCoro::Task<> awaited, std::shared_ptr<std::optional<bool>> state) -> QCoro::Task<> {
        co_await awaited;
        *state = true;
    }(std::move(task), done);
    return waitFor([&] { return done->has_value(); }, milliseconds);
}

bool WindowHarness::closeAll(int milliseconds)
{
    bool idle = true;
    if (win::Contexts::running() > 0)
        idle = finish(win::Contexts::closeStarted(), milliseconds);
    win::WindowStack::of(rt::Context::main()).closeAll();
    settle(20);
    return idle && win::Contexts::running() == 0;
}
