/*
 * Runs the department browse in a real window and checks its list, letter tabs, popup menu, keys,
 * detail panel and stored settings. Tests fill the table first, open the browse through the
 * fixture and then wait for each effect, since keys and clicks are handled by procedures that run
 * as coroutines on the event loop. A closed browse puts its answer in procedureAnswer, which is
 * how a selection is told from a plain close. One test here is no check of its own but the second
 * process that another test starts to write to the shared folder.
 */
#include "DepartmentFixture.h"
#include "DepartmentLookup.h"

#include "data/files/CLIENTES.h"
#include "platform/files/Files.h"
#include "platform/rt/Ini.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using data::CLIENTES;

namespace {

const QColor yellowStripe(255, 255, 0);

// Reads the background of column 1. A row without a stripe may give no brush at all, so validity
// is tested before the colour.
bool striped(win::BrowsePanel *panel, int row)
{
    const QVariant brush = panel->model().data(panel->model().index(row, 1), Qt::BackgroundRole);
    return brush.isValid() && brush.value<QBrush>().color() == yellowStripe;
}

} // namespace

class DepartmentBrowseTest : public DepartmentFixture
{
protected:
    // The names run in alphabetical order with the codes only if case is ignored, and two are in
    // lower case on purpose for the letter tests. Only Oficina has the city PORTO ALEGRE, which
    // the detail panel test waits for.
    void addFew()
    {
        addDepartment(1, QStringLiteral("ALMOXARIFADO"), QStringLiteral("PR"));
        addDepartment(2, QStringLiteral("compras"), QStringLiteral("SP"), QStringLiteral("SANTOS"));
        addDepartment(3, QStringLiteral("manutencao"));
        addDepartment(4, QStringLiteral("Oficina"), QStringLiteral("RS"),
                      QStringLiteral("PORTO ALEGRE"));
        addDepartment(5, QStringLiteral("ZELADORIA"));
    }
    // Whether pressing something opened the form; a form that opened is cancelled.
    bool formOpened()
    {
        // Most callers expect no form, so the wait is short; it is used up in full each time
        // nothing opens.
        win::FormPanel *form = formPanel(300);
        if (!form)
            return false;
        // A form left open would make the next call report an opening that never happened.
        harness.click(form->findChild<QPushButton *>(QStringLiteral("?Cancel")));
        formClosed();
        return true;
    }
    // Opens the popup with a context menu event at a point inside the list and triggers the entry
    // whose text matches exactly. A text that is not in the menu triggers nothing.
    void pressMenuItem(win::BrowsePanel *panel, const QString &text)
    {
        QMetaObject::invokeMethod(panel->list()->viewport(), [panel] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    panel->list()->viewport()->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(panel->list()->viewport(), &event);
        });
        harness.waitFor([panel] { return panel->popup()->isVisible(); });
        for (QAction *action : panel->popup()->actions())
            if (action->text() == text)
                action->trigger();
        // Triggering an action from code does not close the menu as a mouse click would.
        panel->popup()->hide();
    }
};

// A toolbar move that reaches the browse while it is still opening, before its first
// page is read, does nothing: the list then opens on its first department.
TEST_F(DepartmentBrowseTest, AMoveBeforeTheFirstPageIsReadDoesNothing)
{
    addFew();
    // Started by hand because openBrowse returns only after the first page is read, which is too
    // late for the moves posted below.
    rt::Context &context = harness.start([this]() -> QCoro::Task<> {
        co_await parties::PesquisaDepartamentos();
        procedureAnswer = rt::Context::current().resposta;
    });
    for (const int move : {2008, 2004, 2009})
        ASSERT_TRUE(win::Window::postTo(context, move));
    win::BrowsePanel *panel = browsePanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(harness.waitFor([&] { return panel->model().tab() >= 0; }));
    // Had one of the moves been kept and carried out after the page was read, the highlight could
    // stand on another row.
    EXPECT_EQ(panel->model().highlighted(), 0);
    ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
    ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaDepartamentos")));
}

TEST_F(DepartmentBrowseTest, OddRowsStayStripedAfterScrolling)
{
    // Sixty rows are meant to outrun one page, so that the keys scroll. The zeros keep name order
    // equal to number order: 7 gives DEPTO 007.
    for (int i = 1; i <= 60; ++i)
        addDepartment(quint32(i), QStringLiteral("DEPTO %1").arg(i, 3, 10, QChar(u'0')));
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel);
    for (int key : {int(Qt::Key_PageDown), int(Qt::Key_Down), int(Qt::Key_End), int(Qt::Key_Up)}) {
        // The name is compared, not the row, because after a scroll the highlight can stand on the
        // same row with another department in it.
        const QString before = highlightedName(panel);
        QTest::keyClick(panel->list(), Qt::Key(key));
        // Each of these keys moves the highlight: the page is read once it has.
        ASSERT_TRUE(harness.waitFor([&] { return highlightedName(panel) != before; })) << key;
        const int rows = panel->model().rowCount();
        // With more than three rows both striped and plain rows are left to check, even though the
        // highlighted one is skipped.
        ASSERT_GT(rows, 3);
        for (int row = 0; row < rows; ++row) {
            if (row == panel->model().highlighted())
                continue; // the highlight keeps the selected colours
            // Rows count from zero here, so the striped ones are 0, 2, 4, which are the first,
            // third and fifth on the screen.
            EXPECT_EQ(striped(panel, row), row % 2 == 0) << "key " << key << " row " << row;
        }
    }
}

struct MenuTextCase
{
    int request;
    bool rows;
    // Entries are parted by bars, a tilde marks a greyed one and a lone hyphen is a separator.
    const char *text;
};

TEST_F(DepartmentBrowseTest, MenuTextFollowsModeAndRows)
{
    // The order matters: the cases without rows come first, because the departments added for the
    // third case stay for the fourth. The entry with F5 is free only when there are rows and the
    // request is 4.
    const MenuTextCase cases[] = {
        {0, false, "F2 Inclui|~F4 Altera|~F6 Exclui|-|~Copia|~F5 Este|-|&Clique Aqui"},
        {4, false, "F2 Inclui|~F4 Altera|~F6 Exclui|-|~Copia|~F5 Este|-|&Clique Aqui"},
        {0, true, "F2 Inclui|F4 Altera|F6 Exclui|-|Copia|~F5 Este|-|&Clique Aqui"},
        {4, true, "F2 Inclui|F4 Altera|F6 Exclui|-|Copia|F5 Este|-|&Clique Aqui"},
    };
    for (const MenuTextCase &c : cases) {
        // Adds the departments once. Doing it again for the fourth case would repeat codes 1 to 5.
        if (c.rows && departments().isEmpty())
            addFew();
        win::BrowsePanel *panel = openBrowse(c.request);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->popupText(), QString::fromUtf8(c.text)) << c.request << c.rows;
        ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
        ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaDepartamentos")));
    }
}

TEST_F(DepartmentBrowseTest, LetterReachesFirstNameAtOrAfterItInEitherCase)
{
    addFew();
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel && panel->letters());
    // No name starts with N, so that letter moves on to Oficina, while M and C must find names
    // written in lower case.
    const std::pair<char, const char *> cases[] = {
        {'M', "manutencao"}, {'N', "Oficina"}, {'C', "compras"}, {'Z', "ZELADORIA"}};
    for (const auto &[letter, name] : cases) {
        // The tabs run from A at index 0, so M is 12 and Z is 25.
        panel->letters()->setCurrentIndex(letter - 'A');
        const QString wanted = QString::fromLatin1(name);
        harness.waitFor([&] { return highlightedName(panel) == wanted; });
        EXPECT_EQ(highlightedName(panel), QString::fromLatin1(name)) << letter;
    }
    // The letter is stored on closing, so the browse has to end before the setting can be read.
    ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
    ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaDepartamentos")));
    // The settings are written once the closed window's procedure resumes.
    const auto storedLetter = [] {
        return rt::getIni(QStringLiteral("Preferences"),
                          QStringLiteral("ktSelectedTab14_PesquisaDepartamentos_LocatorSheet"),
                          QString(), QStringLiteral("GALVERO.INI"));
    };
    harness.waitFor([&] { return !storedLetter().isEmpty(); });
    // The stored number counts from one: Z was chosen last, at index 25, and is written as 26.
    EXPECT_EQ(storedLetter(), QStringLiteral("26"));
}

TEST_F(DepartmentBrowseTest, LookupOpensOnTheCallersDepartmentUnlessALetterIsStored)
{
    addFew();
    // Calls the browse as a lookup, with only the department's name filled in by the caller. It
    // waits for the first page, since the highlight means nothing before that, and gives null if
    // no window opens.
    const auto lookup = [this]() -> win::BrowsePanel * {
        harness.start([this]() -> QCoro::Task<> {
            CLIENTES.rec().clear();
            CLIENTES.rec().NOMECLIENTE = "Oficina";
            rt::Context::current().solicitacao = 4;
            co_await win::call(4, departmentLookup());
            procedureAnswer = rt::Context::current().resposta;
        });
        win::BrowsePanel *panel = browsePanel();
        if (panel)
            harness.waitFor([&] { return panel->model().tab() >= 0; });
        return panel;
    };
    win::BrowsePanel *panel = lookup();
    ASSERT_TRUE(panel);
    EXPECT_EQ(highlightedName(panel), QStringLiteral("Oficina"));
    ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
    ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaDepartamentos")));

    // Letter 3 is C, counted from one. It wins over the caller's Oficina, so the second lookup
    // opens on compras.
    rt::putIni(QStringLiteral("Preferences"),
               QStringLiteral("ktSelectedTab14_PesquisaDepartamentos_LocatorSheet"),
               QStringLiteral("3"), QStringLiteral("GALVERO.INI"));
    panel = lookup();
    ASSERT_TRUE(panel);
    EXPECT_EQ(highlightedName(panel), QStringLiteral("compras"));
    // F5 chooses the highlighted department and hands it back whole.
    QTest::keyClick(panel->list(), Qt::Key_F5);
    ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer == 1; }));
}

TEST_F(DepartmentBrowseTest, ChangeWaitsForTheRightAndWorksOnceGrantedAndFocused)
{
    addFew();
    // The missing bit has the value 4. Button, key and menu entry are then tried in turn, as each
    // could reach the form by its own path.
    loginWith(0b1011); // no "Altera"
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel);
    auto *change = harness.find<QPushButton>(QStringLiteral("?Change"));
    ASSERT_TRUE(change);
    EXPECT_FALSE(change->isEnabled());
    harness.click(change);
    EXPECT_FALSE(formOpened());
    QTest::keyClick(panel->list(), Qt::Key_F4);
    EXPECT_FALSE(formOpened());
    pressMenuItem(panel, QStringLiteral("F4 Altera"));
    EXPECT_FALSE(formOpened());
    // Greyed only by an empty page: the button checks the right when pressed.
    EXPECT_TRUE(panel->popupText().contains(QStringLiteral("|F4 Altera|")));

    // Changes the right while the browse is open. The button is expected to follow only when the
    // window becomes active again.
    grantBrowse(0b1111);
    // Another window has to take the activation first; a window that is already active would get
    // no new activation event.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QWidget *window = panel->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(harness.waitFor([&] { return change->isEnabled(); }));
    QTest::keyClick(panel->list(), Qt::Key_F4);
    EXPECT_TRUE(formOpened());
}

// Run by the test below as another station: adds one department to the shared folder.
TEST(DepartmentStation, AddsADepartment)
{
    const QString folder = qEnvironmentVariable("TREV_STATION_FOLDER");
    // In an ordinary run the variable is not set and the test is skipped, so it never writes
    // outside the refresh test.
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the other station of the browse refresh test";
    // This process has no fixture to place the data files, so the table is pointed at the other
    // process's file before it is opened.
    CLIENTES.setName(QDir(folder).filePath(QStringLiteral("CLIENTES")));
    rt::Context writer;
    rt::ContextScope scope(writer);
    ASSERT_TRUE(CLIENTES.open()) << qPrintable(files::error());
    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = quint32(qEnvironmentVariableIntValue("TREV_STATION_CODE"));
    cli.NOMECLIENTE = qEnvironmentVariable("TREV_STATION_NAME");
    cli.SITUACAO = "ATIVO";
    ASSERT_TRUE(CLIENTES.add()) << qPrintable(files::error());
    CLIENTES.close();
}

// What another station wrote shows when the window gets the focus back or is resized,
// without a scroll.
TEST_F(DepartmentBrowseTest, AnotherStationsDepartmentShowsOnFocusAndOnResize)
{
    addFew();
    struct RefreshCase
    {
        int code;
        const char *name;
        bool resize;
    };
    const RefreshCase cases[] = {{6, "CANTINA", false}, {7, "BIBLIOTECA", true}};
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel);
    QWidget *window = panel->window();
    // Looks only at the rows the model holds, without touching the list, so the search itself
    // cannot cause a refresh.
    const auto shown = [panel](const QString &name) {
        for (int row = 0; row < panel->model().rowCount(); ++row)
            if (panel->model().textAt(row, 1).trimmed() == name)
                return true;
        return false;
    };
    for (const RefreshCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        QProcess station;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TREV_STATION_FOLDER"), folder());
        env.insert(QStringLiteral("TREV_STATION_CODE"), QString::number(c.code));
        env.insert(QStringLiteral("TREV_STATION_NAME"), name);
        station.setProcessEnvironment(env);
        station.setProcessChannelMode(QProcess::MergedChannels);
        // Starts this same program again with a filter that leaves only the station test. The
        // environment tells it the folder, code and name to write.
        station.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=DepartmentStation.*")});
        ASSERT_TRUE(station.waitForFinished(240000));
        const QString output = QString::fromLocal8Bit(station.readAll());
        // A skipped test is not counted as passed, so this also catches a station that did not
        // receive its folder.
        ASSERT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(output);
        // The record is in the file by now but not on the page, so what shows it later must be the
        // focus or the resize.
        EXPECT_FALSE(shown(name));
        if (c.resize) {
            window->resize(window->width() + 40, window->height() + 40);
        } else {
            QWidget other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        EXPECT_TRUE(harness.waitFor([&] { return shown(name); }));
    }
}

TEST_F(DepartmentBrowseTest, EnterChangesInMaintenanceAndSelectsInALookup)
{
    addFew();
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel);
    // With the default request Enter opens the change form. With request 4 below, the same key
    // chooses the row and ends the browse with answer 1.
    QTest::keyClick(panel->list(), Qt::Key_Return);
    EXPECT_TRUE(formOpened());
    ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
    ASSERT_TRUE(harness.ended(QStringLiteral("PesquisaDepartamentos")));

    panel = openBrowse(4);
    ASSERT_TRUE(panel);
    QTest::keyClick(panel->list(), Qt::Key_Return);
    ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer == 1; }));
}

TEST_F(DepartmentBrowseTest, DetailPanelShowsTheHighlightedDepartment)
{
    addFew();
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel);
    panel->letters()->setCurrentIndex('O' - 'A');
    harness.waitFor([&] {
        // Searches without a wait of its own, because the surrounding wait repeats it until the
        // city appears.
        auto *shown = harness.find<QLineEdit>(QStringLiteral("?CLI:CIDADER"), 0);
        return shown && shown->text().trimmed() == u"PORTO ALEGRE";
    });
    auto *city = harness.find<QLineEdit>(QStringLiteral("?CLI:CIDADER"));
    ASSERT_TRUE(city);
    EXPECT_EQ(city->text().trimmed(), QStringLiteral("PORTO ALEGRE"));
    auto *active = harness.find<QWidget>(QStringLiteral("?CLI:SITUACAO:ATIVO"));
    ASSERT_TRUE(active);
    // The control is found as a plain widget, so its state is read through the property and not
    // through a button class.
    EXPECT_TRUE(active->property("checked").toBool());
    EXPECT_TRUE(city->isReadOnly());
}

// Looks at the browse with its change form open: set TREV_SCREENSHOTS to a folder.
TEST_F(DepartmentBrowseTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("TREV_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TREV_SCREENSHOTS not set";
    addFew();
    // The codes run from 11 to 30, clear of the five already added.
    for (int i = 1; i <= 20; ++i)
        addDepartment(quint32(10 + i), QStringLiteral("SETOR %1").arg(i, 2, 10, QChar(u'0')),
                      QStringLiteral("PR"), QStringLiteral("CURITIBA"));
    win::BrowsePanel *panel = openBrowse();
    ASSERT_TRUE(panel);
    panel->letters()->setCurrentIndex('O' - 'A');
    ASSERT_TRUE(harness.waitFor([&] { return highlightedName(panel) == u"Oficina"; }));
    QTest::keyClick(panel->list(), Qt::Key_F4);
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    harness.settle(300);
    const QPixmap browse = panel->window()->grab();
    const QPixmap change = form->window()->grab();
    // Wide enough for both pictures and a gap of 10, and as high as the taller one. The grey fill
    // shows in the gap and below the shorter picture.
    QPixmap both(browse.width() + change.width() + 10, std::max(browse.height(), change.height()));
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, browse);
    painter.drawPixmap(browse.width() + 10, 0, change);
    // The painter must let go of the pixmap before it is saved.
    painter.end();
    ASSERT_TRUE(both.save(folder + QStringLiteral("/departamentos.png")));
}
