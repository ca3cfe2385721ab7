#include "ProgramFrameFixture.h"

#include "app/procedures/ProgramProcedures.h"
#include "shell/SingleInstance.h"
#include "shell/frame/FrameMenu.h"
#include "shell/frame/Main.h"
#include "shell/frame/MainFrame.h"
#include "ui/ContentScroll.h"

#include "platform/win/Contexts.h"
#include "platform/win/Frame.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStack.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Every window the frame's menu opens, on a screen of 800×600, 1024×768 and 1366×768:
// it lies inside the frame's area (a window of its own: inside the screen's work area),
// and each of its buttons can be brought into sight there with the mouse (scrolled to
// where the window's controls scroll). The program as started: its procedures, its
// login, its frame, its menu.
//
// The offscreen screen's size is set when the application starts, so each size runs in
// a process of its own (this executable, one test, a screen configuration file).
class MenuWindowsFitTest : public ProgramFrameFixture
{
protected:
    void SetUp() override
    {
        ProgramFrameFixture::SetUp();
        closingLimit = 60000;
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({}));
        app::registerProgramProcedures();
    }
    // Every window of every procedure closed at once, then the frame.
    void closeOpenWindow() override
    {
        for (rt::Context *context : win::Contexts::started()) {
            win::WindowStack &stack = win::WindowStack::of(*context);
            stack.setClosing(true);
            stack.closeAll();
        }
        if (win::Frame *frame = win::Frame::instance(); frame && frame->isOpen())
            frame->close();
    }
};

// Where a window shows, as the screen or the frame's area sees it.
struct Shown
{
    QRect outer; // the window with its frame
    QRect room;  // where it must lie
};

Shown shownOf(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        if (QMdiArea *area = sub->mdiArea())
            return {sub->geometry(), area->viewport()->rect()};
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return {window->frameGeometry(), screen->availableGeometry()};
}

// The part of a control the user sees, in the coordinates of `shown`'s room.
QRect visiblePart(QWidget *control, QWidget *window)
{
    QRect part(control->mapTo(window, QPoint(0, 0)), control->size());
    for (QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget())
        part &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    part &= window->rect();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        const QPoint at = window->mapTo(sub, QPoint(0, 0)) + sub->pos();
        return part.translated(at) & shownOf(window).room;
    }
    return part.translated(window->mapToGlobal(QPoint(0, 0))) & shownOf(window).room;
}

// What is wrong with a window: empty when it fits and each button can be reached.
QStringList faultsOf(QWidget *window, int *buttons)
{
    QStringList faults;
    const Shown shown = shownOf(window);
    if (!shown.room.contains(shown.outer))
        faults << QStringLiteral("lies at %1,%2 %3x%4 outside %5x%6")
                      .arg(shown.outer.x())
                      .arg(shown.outer.y())
                      .arg(shown.outer.width())
                      .arg(shown.outer.height())
                      .arg(shown.room.width())
                      .arg(shown.room.height());
    QScrollArea *scroll = ui::ContentScroll::of(window);
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || button->window() != window->window())
            continue;
        if (qobject_cast<QAbstractScrollArea *>(button->parentWidget())) // a list's corner
            continue;
        ++*buttons;
        if (scroll && scroll->isAncestorOf(button))
            scroll->ensureWidgetVisible(button, 0, 0); // the scroll bars, as a mouse moves them
        const QRect part = visiblePart(button, window);
        if (part.width() < button->width() || part.height() < button->height())
            faults << QStringLiteral("button %1 \"%2\" out of reach")
                          .arg(button->objectName(), button->text());
    }
    return faults;
}

// Under a window manager (TREV_SCREENSHOT_DIR set, xcb): the screen with the mouse on
// each button of the window, scrolled to where needed.
void mouseOnEachButton(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty() || QGuiApplication::platformName() != u"xcb" ||
        name != qEnvironmentVariable("TREV_SCREENSHOT_FORM", u"CadastraCompras"_qs))
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    const QString size =
        QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height());
    QScrollArea *scroll = ui::ContentScroll::of(window);
    int n = 0;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || qobject_cast<QAbstractScrollArea *>(button->parentWidget()))
            continue;
        if (scroll && scroll->isAncestorOf(button))
            scroll->ensureWidgetVisible(button, 0, 0);
        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        QTest::qWait(300);
        screen->grabWindow(0).save(QDir(dir).filePath(
            QStringLiteral("%1-%2-%3-%4.png")
                .arg(name, size)
                .arg(++n, 2, 10, QLatin1Char('0'))
                .arg(QString(button->objectName()).remove(u'?').replace(u':', u'_'))));
    }
}

} // namespace

// One screen size, run by the test below in a process of its own.
TEST_F(MenuWindowsFitTest, OnThisScreen)
{
    if (qEnvironmentVariable("TREV_MENU_WALK").isEmpty())
        GTEST_SKIP() << "run by EveryMenuWindowFitsEachScreen with a screen size";
    QStringList faults;
    int windows = 0, buttons = 0;

    loginFirstUser();
    startMain();
    auto *login = h.find<QLineEdit>(u"?GLO:LOGIN"_qs);
    ASSERT_TRUE(login);
    ++windows;
    for (const QString &fault : faultsOf(login->window(), &buttons))
        faults << u"login: "_qs + fault;
    login->setFocus();
    h.type(login, u"PHJ"_qs);
    h.type(u"?GLO:PASSWORD"_qs, firstPassword);
    h.click(u"?OKBUTTON"_qs);
    auto *frame = h.find<shell::MainFrame>(u"Frame"_qs);
    ASSERT_TRUE(frame);
    h.answer(win::Button::Ok); // no company profile yet
    h.settle(500);

    QList<QAction *> items;
    for (QAction *action : frame->mainWindow()->menuBar()->findChildren<QAction *>())
        if (!shell::FrameMenu::procedureOf(action).isEmpty() && !items.contains(action))
            items << action;
    ASSERT_FALSE(items.isEmpty());
    QSet<QString> walked;
    for (QAction *item : items) {
        const QString name = shell::FrameMenu::procedureOf(item);
        if (!item->isEnabled() || walked.contains(name))
            continue;
        walked.insert(name);
        const QList<rt::Context *> before = win::Contexts::started();
        item->trigger();
        rt::Context *started = nullptr;
        QList<QWidget *> shown;
        // Its windows once they have settled: shown and placed (a box it asks first is
        // checked as well).
        h.waitFor(
            [&] {
                for (rt::Context *c : win::Contexts::started())
                    if (!before.contains(c))
                        started = c;
                shown.clear();
                if (!started)
                    return false;
                for (QWidget *w : QApplication::allWidgets())
                    if (auto *window = qobject_cast<win::Window *>(w);
                        window && window->isVisible() && &window->context() == started)
                        shown << window;
                return !shown.isEmpty() || !win::Contexts::isRunning(started);
            },
            30000);
        h.settle(200);
        const auto check = [&](QWidget *window, const QString &what) {
            ++windows;
            for (const QString &fault : faultsOf(window, &buttons))
                faults << what + u" ("_qs + window->windowTitle() + u"): "_qs + fault;
        };
        QPushButton *insert = nullptr;
        for (QWidget *window : shown) {
            if (!window->isVisible())
                continue;
            check(window, name);
            if (auto *b = window->findChild<QPushButton *>(u"?Insert"_qs);
                b && b->isVisible() && b->isEnabled())
                insert = b;
        }
        // A browse's form, opened by its Insert as the clerk opens it.
        if (insert && started && win::Contexts::isRunning(started)) {
            QList<QWidget *> forms;
            const QList<QWidget *> browse = shown;
            insert->click();
            h.waitFor(
                [&] {
                    forms.clear();
                    for (QWidget *w : QApplication::allWidgets())
                        if (auto *window = qobject_cast<win::Window *>(w);
                            window && window->isVisible() && &window->context() == started &&
                            !browse.contains(window))
                            forms << window;
                    return !forms.isEmpty();
                },
                20000);
            h.settle(300);
            for (QWidget *form : forms)
                if (form->isVisible()) {
                    check(form, name + u" → Insert"_qs);
                    mouseOnEachButton(form, form->objectName());
                }
        }
        for (QDialog *dialog : frame->findChildren<QDialog *>())
            if (dialog->isVisible())
                dialog->reject();
        if (started && win::Contexts::isRunning(started)) {
            win::WindowStack &stack = win::WindowStack::of(*started);
            stack.setClosing(true);
            stack.closeAll();
            EXPECT_TRUE(h.waitFor([&] { return !win::Contexts::isRunning(started); }, 60000))
                << qPrintable(name) << " does not end";
        }
    }
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::printf("screen %dx%d: %d windows of %lld menu items checked, %d buttons\n", screen.width(),
                screen.height(), windows, qsizetype(walked.size()), buttons);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
}

TEST_F(MenuWindowsFitTest, EveryMenuWindowFitsEachScreen)
{
    if (!qEnvironmentVariable("TREV_MENU_WALK").isEmpty())
        GTEST_SKIP() << "this is the walk of one size";
    const struct
    {
        int width, height;
    } screens[] = {{800, 600}, {1024, 768}, {1366, 768}};
    for (const auto &s : screens) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(s.width).arg(s.height).toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString config = dir.filePath(u"screen.json"_qs);
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"screens": [{"name": "tela", "x": 0, "y": 0, )"
                                  R"("width": %1, "height": %2, "logicalDpi": 96}]})")
                       .arg(s.width)
                       .arg(s.height)
                       .toUtf8());
        file.close();
        QProcess walk;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen:configfile="_qs + config);
        env.insert(u"TREV_MENU_WALK"_qs, u"1"_qs);
        walk.setProcessEnvironment(env);
        walk.setProcessChannelMode(QProcess::MergedChannels);
        walk.start(QCoreApplication::applicationFilePath(),
                   {u"--gtest_filter=MenuWindowsFitTest.OnThisScreen"_qs});
        ASSERT_TRUE(walk.waitForStarted());
        ASSERT_TRUE(walk.waitForFinished(-1));
        const QString output = QString::fromLocal8Bit(walk.readAll());
        const qsizetype summary = output.indexOf(u"screen "_qs);
        if (summary >= 0)
            std::printf("%s\n",
                        qPrintable(output.mid(summary, output.indexOf(u'\n', summary) - summary)));
        EXPECT_TRUE(output.contains(QStringLiteral("screen %1x%2").arg(s.width).arg(s.height)))
            << qPrintable(output.right(4000));
        EXPECT_EQ(walk.exitCode(), 0) << qPrintable(output.right(6000));
    }
}
