#include "ProgramFrameFixture.h"
#include "ScreenOfItsOwn.h"

#include "app/procedures/ProgramProcedures.h"
#include "shell/SingleInstance.h"
#include "shell/frame/FrameMenu.h"
#include "shell/frame/Main.h"
#include "shell/frame/MainFrame.h"
#include "ui/ContentScroll.h"

#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"
#include "platform/files/DataFile.h"
#include "platform/files/Layout.h"
#include "platform/rt/Context.h"
#include "platform/rt/Decimal.h"
#include "platform/rt/Picture.h"
#include "platform/win/Contexts.h"
#include "platform/win/DialogUnits.h"
#include "platform/win/Frame.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStack.h"
#include "platform/win/browse/BrowseModel.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/ListColumns.h"
#include "ui/UiFiles.h"
#include "ui/WindowFontSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// Mixed letters and spaces `length` long, as a clerk types a name.
QString mixedLetters(int length)
{
    return QStringLiteral("CadastraFornec Wagner Almoxarifado Obras ")
        .repeated(length / 10 + 1)
        .left(length);
}

// Every window the frame's menu opens, on a screen of 800×600, 1024×768, 1366×768 and
// 1280×900: it lies inside the frame's area (a window of its own: inside the screen's
// work area), and each of its buttons can be brought into sight there with the mouse
// (scrolled to where the window's controls scroll); at 1280×900 every browse opens with
// its buttons in sight. Every list of those windows draws its rows whole and holds its
// headings, its pictures' longest values and the values its rows hold, at the designed font
// and, at 1280×900, with Sans Serif 14 chosen as the window font; at 1280×900 the lookups
// the windows' "..." buttons open (of the menu's windows and of the forms their Insert
// opens) as well, over master files whose every field holds its longest value. The program
// as started: its procedures, its login, its frame, its menu. tools/menu-fit-checks.sh runs one
// size under a window manager, where the lists draw their rows at their height on screen.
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
        // The program runs in its own folder, as run.sh starts it: the files named without
        // a folder (the NF-e list) are made there.
        ASSERT_NO_FATAL_FAILURE(enterFolder(folder()));
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({}));
        ASSERT_NO_FATAL_FAILURE(seedLongestRecords());
        registerStartProcedures(); // what the start-up registers and binds
    }
    // The master files the lists and lookups show, each with a record whose every field
    // holds its longest value (six-digit codes and CAs, consumer 65535, names as long as
    // their fields, a 255-character NF-e file name), in stock room 1 and beside it room 999.
    void seedLongestRecords()
    {
        rt::Context setup;
        rt::ContextScope scope(setup);
        for (const char *label : {"FILIAIS", "FORNECE", "PRODUTO", "CLIENTES", "HISTORIC", "GRUPO",
                                  "FABRICAN", "REPRESEN", "EMPRESAS", "XMLCAD"}) {
            files::DataFile *file = files::DataFile::byLabel(QString::fromLatin1(label));
            ASSERT_TRUE(file && file->create()) << label << qPrintable(files::error());
            ASSERT_TRUE(file->open()) << label;
            fillLongest(file->record());
            if (file == &data::FILIAIS)
                data::FILIAIS.rec().CODIGOFILIAL = 999;
            if (file == &data::PRODUTO) {
                data::PRODUTO.rec().CODIGOFILIAL = 1;
                data::PRODUTO.rec().SITUACAO = u"ATIVO"_qs;
            }
            ASSERT_TRUE(file->add()) << label << qPrintable(files::error());
            if (file == &data::FILIAIS) { // the working room, as long
                data::FILIAIS.rec().CODIGOFILIAL = 1;
                ASSERT_TRUE(file->add()) << label << qPrintable(files::error());
            }
            file->close();
        }
    }
    static void fillLongest(files::RecordBase &record)
    {
        record.clear();
        const std::vector<files::FieldInfo> &fields = record.layout().fields;
        for (int i = 0; i < int(fields.size()); ++i) {
            const files::FieldInfo &f = fields[size_t(i)];
            if (f.over >= 0)
                continue;
            switch (f.type) {
            case files::FieldType::String:
            case files::FieldType::CString: {
                const int length = f.type == files::FieldType::CString ? f.size - 1 : f.size;
                win::FieldAccess::write(record, i,
                                        files::expr::Value::string(mixedLetters(length)));
                break;
            }
            case files::FieldType::UShort:
                win::FieldAccess::write(record, i, files::expr::Value::number(65535));
                break;
            case files::FieldType::Short:
                win::FieldAccess::write(record, i, files::expr::Value::number(9999));
                break;
            case files::FieldType::Long:
            case files::FieldType::ULong:
                win::FieldAccess::write(record, i, files::expr::Value::number(999999));
                break;
            case files::FieldType::Decimal:
                win::FieldAccess::write(
                    record, i,
                    files::expr::Value::number(*rt::Decimal::parse(
                        u'0' + QString(f.digits - f.places, u'9') +
                        (f.places > 0 ? u'.' + QString(f.places, u'9') : QString()))));
                break;
            default: // flags and groups keep what CLEAR gives
                break;
            }
        }
    }
    // Every window of every procedure closed at once, then the frame (a box the closing
    // asks answered first).
    void closeOpenWindow() override
    {
        if (win::MessageBox *box = h.messageBox(0)) {
            if (!qEnvironmentVariable("TREV_MENU_TRACE").isEmpty())
                std::fprintf(stderr, "closing: box %s\n", qPrintable(box->windowTitle()));
            ProgramFrameFixture::closeOpenWindow();
            return;
        }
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
// the picture's width long; the most nines that fit a number's picture, a date or a time
// as shown. Empty for a column without a picture.
QString longestValue(const win::BrowseColumn &column)
{
    const rt::Picture picture = rt::Picture::parse(column.picture);
    if (column.picture.isEmpty() || !picture.isValid() || picture.width() <= 0)
        return {};
    if (picture.kind() == rt::Picture::Kind::String)
        return mixedLetters(picture.width());
    return win::longestShownText(picture);
}

// The Part gives a text column its whole field when its width holds four fifths of the
// picture's characters at four dialog units (8 px) a character: "Produto:" (@s15, 100 px)
// and "Procedure" (@s14, 100 px) are, "Nome:" (@s255, 414 px) is not. A date or a time
// shows whole always, a number at the Part's width.
bool givenItsWholeField(const win::BrowseColumn &column)
{
    const rt::Picture picture = rt::Picture::parse(column.picture);
    if (column.picture.isEmpty() || !picture.isValid() || picture.width() <= 0)
        return false;
    if (picture.kind() == rt::Picture::Kind::String)
        return column.width >= 0.8 * 8 * picture.width();
    return picture.kind() != rt::Picture::Kind::Number;
}

// A value the list must show whole: every value of a column the Part gives its whole field
// or that has no picture; else one wider than its picture (a six-digit CA under "@n05").
bool showsWhole(const win::BrowseColumn &column, const QString &shown)
{
    const rt::Picture picture = rt::Picture::parse(column.picture);
    return column.picture.isEmpty() || !picture.isValid() || givenItsWholeField(column) ||
           shown.size() > picture.width();
}

// Every list of the framework in the window draws its rows whole at its font; each column
// holds its heading, the longest value of its picture where the Part gives it its whole
// field, and the values of its rows that show whole; it opens near the Part's width
// (scaled with a chosen font), wider only by what those need; and where the Part's widths
// (and its whole fields) fit the list, every heading is inside it as the list opens. `figures` gets
// a line a list: its headings shown and its columns at 1.25 times the Part's width or more.
QStringList listFaultsOf(QWidget *window, int *columns, int *cells, QStringList *figures)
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
        const int stretched = win::stretchedColumn(header);
        const double scale = win::designedScale(header);
        const int room = list->viewport()->width();
        int partWidths = 0, headings = 0, headingsShown = 0;
        QStringList wide, widths;
        for (int i = 0; i < int(declared.size()); ++i) {
            if (list->isColumnHidden(i))
                continue;
            const win::BrowseColumn &column = declared[size_t(i)];
            const int heading = header->sectionSizeHint(i);
            const int part = int(std::lround(column.width * scale));
            int needed = heading;
            if (givenItsWholeField(column))
                needed = std::max(needed, metrics.horizontalAdvance(longestValue(column)) + 6);
            // What the Part gives the column: its width, its heading, its whole field where
            // it sizes the column for that.
            partWidths += i == stretched ? heading : std::max(part, needed);
            ++headings;
            // A heading shows when its text lies inside the list (a column narrower than its
            // text cuts it in place).
            const int left = header->sectionViewportPosition(i);
            const int text = header->fontMetrics().horizontalAdvance(column.header) + 4;
            if (left >= 0 && left + std::min(text, header->sectionSize(i)) <= room)
                ++headingsShown;
            if (i == stretched)
                continue;
            ++*columns;
            const QString what = QStringLiteral("%1 column \"%2\" (%3, %4 px)")
                                     .arg(list->objectName(), column.header, column.picture)
                                     .arg(column.width);
            const int width = list->columnWidth(i);
            if (width < needed)
                faults << QStringLiteral("%1 %2 px wide for \"%3\" (%4 px)")
                              .arg(what)
                              .arg(width)
                              .arg(givenItsWholeField(column) ? longestValue(column)
                                                              : column.header)
                              .arg(needed);
            // The values the rows hold, as the list draws them (a bold column in bold, a
            // box beside its value).
            int held = 0;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex cell = model->index(row, i);
                const QString shown = cell.data().toString();
                ++*cells;
                if (!showsWhole(column, shown))
                    continue;
                const QFont font = cell.data(Qt::FontRole).value<QFont>().resolve(list->font());
                const int box =
                    cell.data(Qt::DecorationRole).isNull() ? 0 : list->iconSize().width() + 4;
                const int drawn = QFontMetrics(font).horizontalAdvance(shown) + 6 + box;
                held = std::max(held, drawn);
                if (width < drawn) {
                    faults << QStringLiteral("%1 %2 px wide for its row's \"%3\" (%4 px)")
                                  .arg(what)
                                  .arg(width)
                                  .arg(shown)
                                  .arg(drawn);
                    break;
                }
            }
            // Near the Part's width: wider only by what its heading and its whole values
            // need, with a character's slack.
            const int slack = metrics.averageCharWidth() + 6;
            const int allowed = std::max({part, needed + slack, held + slack});
            widths << QStringLiteral("%1 %2/%3").arg(column.header).arg(width).arg(part);
            if (width >= 1.25 * part)
                wide << QStringLiteral("\"%1\" %2 px for %3")
                            .arg(column.header)
                            .arg(width)
                            .arg(part);
            if (width > allowed && width >= 1.25 * part)
                faults << QStringLiteral("%1 %2 px wide, at most %3 (the Part's %4 px)")
                              .arg(what)
                              .arg(width)
                              .arg(allowed)
                              .arg(part);
        }
        if (partWidths <= room && headingsShown < headings)
            faults << QStringLiteral("%1 shows %2 of its %3 headings in %4 px, where the Part's "
                                     "widths (%5 px) fit")
                          .arg(list->objectName())
                          .arg(headingsShown)
                          .arg(headings)
                          .arg(room)
                          .arg(partWidths);
        *figures << QStringLiteral("%1 %2: headings %3 of %4 in %5 px (Part's widths %6 px); "
                                   "at 1.25x the Part or more: %7 [%8]")
                        .arg(window->windowTitle(), list->objectName())
                        .arg(headingsShown)
                        .arg(headings)
                        .arg(room)
                        .arg(partWidths)
                        .arg(wide.isEmpty() ? u"none"_qs : wide.join(u", "_qs),
                             widths.join(u"; "_qs));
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

// Under a window manager (TREV_SCREENSHOT_DIR set, xcb): the screen with each window that
// shows a list of the framework, the first time a window of its title is checked.
void screenOfLists(QWidget *window)
{
    static QSet<QString> taken;
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty() || QGuiApplication::platformName() != u"xcb" ||
        taken.contains(window->windowTitle()))
        return;
    const QList<QTableView *> lists = window->findChildren<QTableView *>();
    if (std::none_of(lists.begin(), lists.end(), [](QTableView *list) {
            return list->isVisible() && qobject_cast<win::BrowseModel *>(list->model());
        }))
        return;
    taken.insert(window->windowTitle());
    const QString font = qEnvironmentVariable("TREV_MENU_FONT", u"designed"_qs);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(dir).filePath(QStringLiteral("%1-%2.png")
                               .arg(window->windowTitle(), font)
                               .replace(u' ', u'-')
                               .replace(u':', u'-')
                               .replace(u'/', u'-')));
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
    int windows = 0, buttons = 0, browses = 0, columns = 0, cells = 0;
    QStringList listFigures; // a line a list: headings shown, columns far wider than the Part
    QList<int> rowHeights;   // of the browses, as drawn on this screen
    // The lookups the windows' "..." buttons open, on the screen where every browse opens
    // whole (at the designed font and at the chosen one).
    const bool lookupsWalked = browsesOpenWhole();
    int lookups = 0;
    QSet<QString> lookupTitles;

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
    // The start-up asks for the working stock room: room 1, whose products the lookups list.
    auto *room = h.find<QLineEdit>(u"?GLO:FilialAtual"_qs);
    ASSERT_TRUE(room);
    room->setFocus();
    h.type(room, u"1"_qs);
    h.click(u"?OkButton"_qs);
    h.answer(win::Button::Yes);
    ASSERT_TRUE(h.waitFor([] { return WindowHarness::gone(u"?GLO:FilialAtual"_qs); }));
    h.settle(500);

    QList<QAction *> items;
    for (QAction *action : frame->mainWindow()->menuBar()->findChildren<QAction *>())
        if (!shell::FrameMenu::procedureOf(action).isEmpty() && !items.contains(action))
            items << action;
    ASSERT_FALSE(items.isEmpty());
    QSet<QString> walked;
    // A few of the menu's procedures only, while a fault is looked into.
    const QStringList only = qEnvironmentVariable("TREV_MENU_ONLY").split(u',', Qt::SkipEmptyParts);
    for (QAction *item : items) {
        const QString name = shell::FrameMenu::procedureOf(item);
        if (!item->isEnabled() || walked.contains(name) ||
            (!only.isEmpty() && !only.contains(name)))
            continue;
        walked.insert(name);
        if (!qEnvironmentVariable("TREV_MENU_TRACE").isEmpty())
            std::fprintf(stderr, "menu %s\n", qPrintable(name));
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
            screenOfLists(window);
            for (const QString &fault : listFaultsOf(window, &columns, &cells, &listFigures))
                faults << what + u" ("_qs + window->windowTitle() + u"): "_qs + fault;
            for (const QString &fault : faultsOf(window, &buttons, whole))
                faults << what + u" ("_qs + window->windowTitle() + u"): "_qs + fault;
        };
        // The lookups the window's "..." buttons open as the clerk clicks them, each
        // checked once it shows its rows and closed by its "Saída" (a box asked on the
        // way answered; a lookup the form opens itself meanwhile checked as well).
        const auto walkLookups = [&](QWidget *window, const QString &what) {
            if (!lookupsWalked)
                return;
            for (QPushButton *button : window->findChildren<QPushButton *>()) {
                if (!win::Window::isLookupButton(button) || !button->isVisible() ||
                    !button->isEnabled() || button->window() != window->window())
                    continue;
                const QString by = what + u" "_qs + button->objectName();
                QList<QWidget *> before;
                for (QWidget *w : QApplication::allWidgets())
                    if (qobject_cast<win::Window *>(w) && w->isVisible())
                        before << w;
                const auto opened = [&]() -> QWidget * {
                    for (QWidget *w : QApplication::allWidgets())
                        if (auto *panel = w->findChild<win::BrowsePanel *>();
                            qobject_cast<win::Window *>(w) && w->isVisible() &&
                            !before.contains(w) && panel && panel->model().tab() >= 0)
                            return w;
                    return nullptr;
                };
                const bool traced = !qEnvironmentVariable("TREV_MENU_TRACE").isEmpty();
                if (traced)
                    std::fprintf(stderr, "lookup by %s\n", qPrintable(by));
                h.click(button);
                int seen = 0;
                for (int step = 0; step < 6; ++step) {
                    QWidget *lookup = nullptr;
                    win::MessageBox *box = nullptr;
                    const auto appeared = [&] {
                        lookup = opened();
                        box = lookup ? nullptr : h.messageBox(0);
                        return lookup || box;
                    };
                    if (!(step == 0 ? h.waitFor(appeared, 20000) : (h.settle(300), appeared())))
                        break;
                    if (traced)
                        std::fprintf(
                            stderr, "  %s\n",
                            qPrintable(box ? u"box "_qs + box->windowTitle() + u": "_qs +
                                                 (box->findChild<QLabel *>(u"Text"_qs)
                                                      ? box->findChild<QLabel *>(u"Text"_qs)->text()
                                                      : QString())
                                           : lookup->windowTitle()));
                    if (box) {
                        for (int answer : {int(win::Button::Ok), int(win::Button::Cancel), 1})
                            if (h.press(box, answer))
                                break;
                        continue;
                    }
                    h.settle(200);
                    ++seen;
                    ++lookups;
                    lookupTitles.insert(lookup->windowTitle());
                    check(lookup, by);
                    QPointer<QWidget> closing = lookup;
                    h.click(h.findIn(lookup, u"?Close"_qs));
                    if (!h.waitFor([&] { return !closing || !closing->isVisible(); }, 20000))
                        faults << by + u": its lookup does not close"_qs;
                }
                if (seen == 0)
                    faults << by + u": opens no lookup"_qs;
            }
        };
        QPushButton *insert = nullptr;
        for (QWidget *window : shown) {
            if (!window->isVisible())
                continue;
            check(window, name);
            walkLookups(window, name);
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
                    walkLookups(form, name + u" → Insert"_qs);
                    mouseOnEachButton(form, form->objectName());
                }
        }
        for (QDialog *dialog : frame->findChildren<QDialog *>())
            if (dialog->isVisible())
                dialog->reject();
        if (!qEnvironmentVariable("TREV_MENU_TRACE").isEmpty())
            std::fprintf(stderr, "closing %s\n", qPrintable(name));
        if (started && win::Contexts::isRunning(started)) {
            win::WindowStack &stack = win::WindowStack::of(*started);
            stack.setClosing(true);
            stack.closeAll();
            // A box the closing asks (changes left by a lookup) answered as the clerk does.
            EXPECT_TRUE(h.waitFor(
                [&] {
                    if (!win::Contexts::isRunning(started))
                        return true;
                    if (win::MessageBox *box = h.messageBox(0)) {
                        if (!qEnvironmentVariable("TREV_MENU_TRACE").isEmpty())
                            std::fprintf(stderr, "  box %s\n", qPrintable(box->windowTitle()));
                        for (int answer : {int(win::Button::Yes), int(win::Button::Ok), 1})
                            if (h.press(box, answer))
                                break;
                    }
                    return !win::Contexts::isRunning(started);
                },
                60000))
                << qPrintable(name) << " does not end";
        }
    }
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::sort(rowHeights.begin(), rowHeights.end());
    QStringList titles(lookupTitles.begin(), lookupTitles.end());
    titles.sort();
    std::printf("screen %dx%d on %s, font %s: %d windows of %lld menu items checked, %d "
                "buttons, %d list columns (%d values of their rows); %d browses whole, rows %d "
                "to %d px high; %d lookups opened by \"...\" (%s)\n",
                screen.width(), screen.height(), qPrintable(QGuiApplication::platformName()),
                qPrintable(chosenFont.isEmpty() ? u"designed"_qs : chosenFont), windows,
                qsizetype(walked.size()), buttons, columns, cells, browses,
                rowHeights.isEmpty() ? 0 : rowHeights.front(),
                rowHeights.isEmpty() ? 0 : rowHeights.back(), lookups,
                qPrintable(titles.join(u", "_qs)));
    if (!qEnvironmentVariable("TREV_LIST_FIGURES").isEmpty())
        for (const QString &line : listFigures)
            std::printf("list %s\n", qPrintable(line));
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
    // Each size in a process of its own, all at once: every walk has its own data folder.
    std::vector<std::unique_ptr<screen_of_its_own::Started>> walks;
    for (const auto &s : screens) {
        QProcessEnvironment walk;
        walk.insert(u"TREV_MENU_WALK"_qs, u"1"_qs);
        walk.insert(u"TREV_MENU_FONT"_qs, QString::fromLatin1(s.font));
        walks.push_back(std::make_unique<screen_of_its_own::Started>(
            QSize(s.width, s.height), u"MenuWindowsFitTest.OnThisScreen"_qs, walk));
    }
    for (size_t i = 0; i < walks.size(); ++i) {
        const auto &s = screens[i];
        SCOPED_TRACE(
            QStringLiteral("%1x%2 %3").arg(s.width).arg(s.height).arg(s.font).toStdString());
        const screen_of_its_own::Run run = walks[i]->wait();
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
