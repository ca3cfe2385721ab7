#include "ProgramFrameFixture.h"
#include "ScreenOfItsOwn.h"

#include "app/procedures/ProgramProcedures.h"
#include "shell/SingleInstance.h"
#include "shell/frame/FrameMenu.h"
#include "shell/frame/Main.h"
#include "shell/frame/MainFrame.h"
#include "ui/ContentScroll.h"

#include "platform/rt/Decimal.h"
#include "platform/rt/Picture.h"
#include "platform/win/Contexts.h"
#include "platform/win/Frame.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStack.h"
#include "platform/win/browse/BrowseModel.h"
#include "platform/win/browse/BrowsePanel.h"
#include "ui/UiFiles.h"
#include "ui/WindowFontSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// Every window the frame's menu opens, on a screen of 800×600, 1024×768, 1366×768 and
// 1280×900: it lies inside the frame's area (a window of its own: inside the screen's
// work area), and each of its buttons can be brought into sight there with the mouse
// (scrolled to where the window's controls scroll); at 1280×900 every browse opens with
// its buttons in sight. Every list of those windows draws its rows whole and holds its
// headings and its pictures' longest values, at the designed font and, at 1280×900, with
// Sans Serif 14 chosen as the window font. The program as started: its procedures, its
// login, its frame, its menu. tools/menu-fit-checks.sh runs one size under a window manager, where
// the lists draw their rows at their height on screen.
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

// A screen as large as 1280×900 holds every browse whole: its buttons in sight as it
// opens, never behind the scroll bars smaller screens need.
bool browsesOpenWhole()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return screen.width() >= 1280 && screen.height() >= 900;
}

bool isBrowse(QWidget *window)
{
    return window->findChild<win::BrowsePanel *>() != nullptr;
}

// The longest value a column's picture shows, as a clerk fills a field: mixed letters
// the picture's width long; digits as wide as the picture for a number, a date or a time.
// Empty for a column without a picture.
QString longestValue(const win::BrowseColumn &column)
{
    const rt::Picture picture = rt::Picture::parse(column.picture);
    if (column.picture.isEmpty() || !picture.isValid() || picture.width() <= 0)
        return {};
    if (picture.kind() == rt::Picture::Kind::String)
        return QStringLiteral("CadastraFornec Wagner Almoxarifado Obras ")
            .repeated(picture.width() / 10 + 1)
            .left(picture.width());
    return QString(picture.width(), u'9');
}

// Every list of the framework in the window draws its rows whole at its font and each
// column holds the longest value of its picture and its heading.
QStringList listFaultsOf(QWidget *window, int *columns)
{
    QStringList faults;
    for (QTableView *list : window->findChildren<QTableView *>()) {
        auto *model = qobject_cast<win::BrowseModel *>(list->model());
        if (!model || !list->isVisible())
            continue;
        const QFontMetrics metrics = list->fontMetrics();
        if (list->verticalHeader()->defaultSectionSize() < metrics.height())
            faults << QStringLiteral("%1 rows %2 px high for a line of %3 px")
                          .arg(list->objectName())
                          .arg(list->verticalHeader()->defaultSectionSize())
                          .arg(metrics.height());
        const std::vector<win::BrowseColumn> &declared = model->declaration().columns;
        QHeaderView *header = list->horizontalHeader();
        for (int i = 0; i < int(declared.size()); ++i) {
            if (list->isColumnHidden(i) ||
                (header->stretchLastSection() && i == header->count() - 1))
                continue;
            ++*columns;
            const QString value = longestValue(declared[size_t(i)]);
            const int needed =
                std::max(metrics.horizontalAdvance(value) + 6, header->sectionSizeHint(i));
            if (list->columnWidth(i) < needed)
                faults << QStringLiteral("%1 column \"%2\" (%3) %4 px wide for \"%5\" (%6 px)")
                              .arg(list->objectName(), declared[size_t(i)].header,
                                   declared[size_t(i)].picture)
                              .arg(list->columnWidth(i))
                              .arg(value)
                              .arg(needed);
        }
    }
    return faults;
}

// What is wrong with a window: empty when it fits and each button can be reached (in
// sight as it opens, where `unscrolled`).
QStringList faultsOf(QWidget *window, int *buttons, bool unscrolled = false)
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
        if (scroll && scroll->isAncestorOf(button) && !unscrolled)
            scroll->ensureWidgetVisible(button, 0, 0); // the scroll bars, as a mouse moves them
        const QRect part = visiblePart(button, window);
        if (part.width() < button->width() || part.height() < button->height())
            faults << QStringLiteral("button %1 \"%2\" out of %3")
                          .arg(button->objectName(), button->text(),
                               unscrolled ? u"sight"_qs : u"reach"_qs);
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
    // A window font chosen in "Fontes" ("Sans Serif:14"): the lists grow with it.
    const QString chosenFont = qEnvironmentVariable("TREV_MENU_FONT");
    if (!chosenFont.isEmpty()) {
        ui::WindowFontSettings font;
        font.name = chosenFont.section(u':', 0, 0);
        font.size = chosenFont.section(u':', 1, 1).toInt();
        font.writeFont(ui::galveroIni);
        ui::WindowFontSettings::forgetProgramWide();
    }
    QStringList faults;
    int windows = 0, buttons = 0, browses = 0, columns = 0;
    QList<int> rowHeights; // of the browses, as drawn on this screen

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
            const bool whole = browsesOpenWhole() && chosenFont.isEmpty() && isBrowse(window);
            browses += whole ? 1 : 0;
            if (whole)
                rowHeights << window->findChild<win::BrowsePanel *>()
                                  ->list()
                                  ->verticalHeader()
                                  ->defaultSectionSize();
            for (const QString &fault : listFaultsOf(window, &columns))
                faults << what + u" ("_qs + window->windowTitle() + u"): "_qs + fault;
            for (const QString &fault : faultsOf(window, &buttons, whole))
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
    std::sort(rowHeights.begin(), rowHeights.end());
    std::printf("screen %dx%d on %s, font %s: %d windows of %lld menu items checked, %d "
                "buttons, %d list columns; %d browses whole, rows %d to %d px high\n",
                screen.width(), screen.height(), qPrintable(QGuiApplication::platformName()),
                qPrintable(chosenFont.isEmpty() ? u"designed"_qs : chosenFont), windows,
                qsizetype(walked.size()), buttons, columns, browses,
                rowHeights.isEmpty() ? 0 : rowHeights.front(),
                rowHeights.isEmpty() ? 0 : rowHeights.back());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
}

TEST_F(MenuWindowsFitTest, EveryMenuWindowFitsEachScreen)
{
    if (!qEnvironmentVariable("TREV_MENU_WALK").isEmpty())
        GTEST_SKIP() << "this is the walk of one size";
    const struct
    {
        int width, height;
        const char *font;
    } screens[] = {{800, 600, ""},
                   {1024, 768, ""},
                   {1366, 768, ""},
                   {1280, 900, ""},
                   {1280, 900, "Sans Serif:14"}};
    for (const auto &s : screens) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2 %3").arg(s.width).arg(s.height).arg(s.font).toStdString());
        QProcessEnvironment walk;
        walk.insert(u"TREV_MENU_WALK"_qs, u"1"_qs);
        walk.insert(u"TREV_MENU_FONT"_qs, QString::fromLatin1(s.font));
        const screen_of_its_own::Run run = screen_of_its_own::run(
            {s.width, s.height}, u"MenuWindowsFitTest.OnThisScreen"_qs, walk);
        const QString &output = run.output;
        const qsizetype summary = output.indexOf(u"screen "_qs);
        if (summary >= 0)
            std::printf("%s\n",
                        qPrintable(output.mid(summary, output.indexOf(u'\n', summary) - summary)));
        EXPECT_TRUE(output.contains(QStringLiteral("screen %1x%2").arg(s.width).arg(s.height)))
            << qPrintable(output.right(4000));
        EXPECT_EQ(run.exitCode, 0) << qPrintable(output.right(6000));
    }
}
