/*
 * Drives the path selection window and its edit form through their widgets, then checks what they
 * leave behind in the Paths table, in GALVERO.INI and in DataPathManager. A test puts rows in the
 * table first, starts the window's coroutine, works the buttons and waits for the ended flag,
 * which turns true when the coroutine has returned from the window. The table is filled and read
 * back through separate contexts, apart from the one the window runs in. The current folder, the
 * browse services and the folder dialog hook are process-wide, so they are set up before a test
 * touches the window.
 */
#include "ShellFixture.h"

#include "data/DataPathManager.h"
#include "data/files/Paths.h"
#include "platform/rt/Context.h"
#include "platform/rt/Ini.h"
#include "platform/win/browse/BrowseServices.h"
#include "shell/SelectPath.h"
#include "shell/browse/BrowseServicesSetup.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using data::DataPathManager;
using data::Paths;

class SelectPathTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Must be read before the next line changes the current folder, or TearDown would go back
        // to the test's folder instead of the original one.
        m_saved = QDir::currentPath();
        QDir::setCurrent(folder()); // PATHS lives in the program's folder
        shell::installBrowseServices();
        // Stands in for the folder dialog. The lambda reads picked when it is called, so a test
        // may set the answer after the window is already open.
        DataPathManager::instance().setFolderDialog([this](const QString &, const QString &start) {
            return picked.isEmpty() ? start : picked;
        });
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        win::BrowseServices::restoreDefaults();
        // The current folder belongs to the whole process, so later tests would inherit this one's
        // if it were not put back.
        QDir::setCurrent(m_saved);
    }
    void addPaths(const QStringList &paths)
    {
        // The scope makes this context the current one until the method ends, so the rows are
        // written through a record buffer and file state chosen here.
        rt::Context writer;
        rt::ContextScope scope(writer);
        // A failed open is taken as "no table yet": the table is created and opened a second time.
        // A table that is already there just gets more rows, so calls add up.
        if (!Paths.open()) {
            Paths.createIfMissing();
            Paths.open();
        }
        for (const QString &path : paths) {
            // Clears the previous row's values, as PATH is the one field filled here.
            Paths.rec().clear();
            Paths.rec().PATH = path;
            Paths.add();
        }
        Paths.close();
    }
    // Gives the paths in KEYSORT order, not in the order they were added. A table that cannot be
    // opened gives an empty list, the same answer as a table without rows.
    QStringList stored()
    {
        rt::Context reader;
        rt::ContextScope scope(reader);
        QStringList list;
        if (Paths.open()) {
            // The key order is set before the first next(), because the loop walks the rows in
            // that order.
            Paths.setKeyOrder(Paths.rec().KEYSORT);
            while (Paths.next())
                list << Paths.rec().PATH.clipped();
            Paths.close();
        }
        return list;
    }
    // Starts SelectPath as the start-up does, with request 4.
    QWidget *start(int request = 4)
    {
        // The request is put into the coroutine's current context before SelectPath runs, so the
        // window finds it from its first step. It is captured by value because start() returns
        // while the window is still open.
        h.start([this, request]() -> QCoro::Task<> {
            rt::Context::current().solicitacao = request;
            co_await shell::SelectPath();
            ended = true;
        });
        return h.find(u"SelectPath"_qs);
    }
    // Gives 0 when there is no list, so it can be polled while the window is still being built.
    int listRows()
    {
        auto *list = h.find<QTableView>(u"?Browse:1"_qs);
        return list ? list->model()->rowCount() : 0;
    }
    QString highlightedPath()
    {
        auto *list = h.find<QTableView>(u"?Browse:1"_qs);
        // The path is read from column 0 of the current row, whichever column the current cell is
        // in. With no current cell the result is an empty string, which lets a waitFor simply try
        // again.
        const QModelIndex at = list->currentIndex();
        return at.isValid() ? list->model()->index(at.row(), 0).data().toString().trimmed()
                            : QString();
    }

    QString picked;
    // start() does not clear this. A test that opens the window twice must set it to false in
    // between, or the next wait for the end would succeed at once.
    bool ended = false;

private:
    QString m_saved;
};

TEST_F(SelectPathTest, AnEmptyListOffersOnlyInsertThenTheNewPathIsSelected)
{
    const QString dados = pathOf(u"dados"_qs);
    QDir().mkpath(dados);
    QWidget *window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), u"Selecionar o caminho da base de dados"_qs);
    // The buttons are greyed some time after the window appears, so the test waits for one of them
    // before it looks at the others.
    ASSERT_TRUE(h.waitFor([&] { return !h.find(u"?Change"_qs)->isEnabled(); }));
    EXPECT_TRUE(h.find(u"?Insert"_qs)->isEnabled());
    EXPECT_FALSE(h.find(u"?Delete"_qs)->isEnabled());
    EXPECT_FALSE(h.find(u"?Select"_qs)->isEnabled()); // a blank folder is never tested

    ASSERT_TRUE(h.click(u"?Insert"_qs));
    QWidget *form = h.find(u"UpdatePaths"_qs);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(h.type(u"?PAT:Path"_qs, dados));
    ASSERT_TRUE(h.type(u"?PAT:Comments"_qs, u"Matriz"_qs));
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(form, u"?OK"_qs)));
    ASSERT_TRUE(h.ended(u"UpdatePaths"_qs));
    EXPECT_EQ(stored(), QStringList{dados});

    // Select becomes usable after the form has closed and the list holds the new row, hence a wait
    // and not a plain check.
    ASSERT_TRUE(h.waitFor([&] { return h.find(u"?Select"_qs)->isEnabled(); }));
    ASSERT_TRUE(h.click(u"?Select"_qs));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_TRUE(DataPathManager::instance().IsAccepted());
    // cleanPath turns separators into "/" and drops redundant ones, so the comparison does not
    // depend on how the manager ends the path. The INI value below is compared as it stands.
    EXPECT_EQ(QDir::cleanPath(DataPathManager::instance().GetPathToData()), dados);
    EXPECT_EQ(rt::getIni(u"SelectPath"_qs, u"PreviousPath"_qs, {}, u"GALVERO.INI"_qs), dados);
}

// One opening of the window and the menu expected from it. In the menu text "|" parts the items
// and "-" is a separator, so "&Inclui|~&Altera" means a usable Inclui followed by a greyed Altera.
struct PathMenuCase
{
    int request;
    int paths;
    const char *menu; // "~" before a greyed item
};

// The buttons and the list menu read as the window's hint names them, and grey what
// would act on nothing.
TEST_F(SelectPathTest, ButtonsAndListMenuCarryTheirOwnWords)
{
    // An empty list greys Altera, Exclui and Seleciona. Request 0 greys Seleciona alone, even with
    // two paths to choose from.
    const PathMenuCase cases[] = {
        {4, 0, "&Inclui|~&Altera|~&Exclui|-|~&Seleciona|-|&Clique Aqui"},
        {4, 2, "&Inclui|&Altera|&Exclui|-|&Seleciona|-|&Clique Aqui"},
        {0, 2, "&Inclui|&Altera|&Exclui|-|~&Seleciona|-|&Clique Aqui"},
    };
    // Rows stay in the table from one case to the next, so the cases must be in rising order of
    // paths. With 0, 2, 2 the second case adds both rows and the third adds none.
    int added = 0;
    for (const PathMenuCase &c : cases) {
        SCOPED_TRACE(c.menu);
        if (c.paths > added) {
            addPaths({pathOf(u"um"_qs), pathOf(u"dois"_qs)});
            added = c.paths;
        }
        ended = false;
        QWidget *window = start(c.request);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(h.waitFor([&] { return listRows() == c.paths; }));
        const std::pair<const char *, const char *> buttons[] = {{"?Select", "&Seleciona"},
                                                                 {"?Insert", "&Inclui"},
                                                                 {"?Change", "&Altera"},
                                                                 {"?Delete", "&Exclui"},
                                                                 {"?Close", "Saí&da"}};
        // The names are plain Latin-1, but the captions go through fromUtf8 because "Saí&da" has
        // an accent.
        for (const auto &[name, text] : buttons) {
            auto *button = h.findIn<QPushButton>(window, QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->text(), QString::fromUtf8(text));
        }
        // The hint's button is there to click.
        auto *hint = h.findIn<QLabel>(window, u"?Hint"_qs);
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->text().contains(u"\"Seleciona\""_qs));
        EXPECT_TRUE(h.findIn<QPushButton>(window, u"?Select"_qs)->isVisible());

        auto *list = h.findIn<QTableView>(window, u"?Browse:1"_qs);
        ASSERT_TRUE(h.waitFor([&] { return list->hasFocus(); }));
        QTest::keyClick(list, Qt::Key_Menu);
        QMenu *menu = window->findChild<QMenu *>(u"?BrowsePopup"_qs);
        ASSERT_TRUE(h.waitFor([&] { return menu && menu->isVisible(); }));
        QStringList items;
        // Rebuilds the menu in the notation of the cases: a greyed "&Altera" becomes "~&Altera".
        for (QAction *item : menu->actions())
            items << (item->isSeparator()
                          ? u"-"_qs
                          : (item->isEnabled() ? QString() : u"~"_qs) + item->text());
        EXPECT_EQ(items.join(u'|'), QString::fromUtf8(c.menu));
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(h.waitFor([&] { return !menu->isVisible(); }));
        ASSERT_TRUE(h.click(h.findIn<QPushButton>(window, u"?Close"_qs)));
        // The procedure must have returned before the next case starts another window of the same
        // name.
        ASSERT_TRUE(h.waitFor([&] { return ended; }));
    }
}

TEST_F(SelectPathTest, AMissingFolderIsMadeOnYesAndNotAcceptedOnNo)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // The Yes case uses three missing levels, so the whole chain novo, a and b has to be made,
        // not just the last folder. The No case needs a single level.
        const QString missing = pathOf(yes ? u"novo/a/b"_qs : u"outro"_qs);
        QDir(folder()).remove(u"PATHS.db3"_qs);
        addPaths({missing});
        ended = false;
        ASSERT_NE(start(), nullptr);
        ASSERT_TRUE(h.waitFor([&] { return listRows() > 0; }));
        ASSERT_TRUE(h.click(u"?Select"_qs));
        win::MessageBox *box = h.messageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->findChild<QLabel *>(u"Text"_qs)->text(),
                  u"Caminho não encontrado, criar ?"_qs);
        ASSERT_TRUE(h.answer(yes ? win::Button::Yes : win::Button::No));
        // Either answer ends the procedure; what differs is whether the path was accepted and the
        // folder exists.
        ASSERT_TRUE(h.waitFor([&] { return ended; }));
        EXPECT_EQ(DataPathManager::instance().IsAccepted(), yes);
        EXPECT_EQ(QDir(missing).exists(), yes);
        {
            rt::Context c;
            rt::ContextScope s(c);
            Paths.open();
            Paths.rec().PATH = missing;
            // Looks the row up by its path through KEYSORT and deletes it when found, so this
            // pass's path is not left for the next one.
            if (Paths.get(Paths.rec().KEYSORT))
                Paths.deleteRecord();
            Paths.close();
        }
    }
}

TEST_F(SelectPathTest, TheNextOpeningStandsOnThePreviousPath)
{
    addPaths({u"C:\\ALFA"_qs, u"C:\\BETA"_qs, u"C:\\GAMA"_qs});
    // Written in lower case on purpose: the row "C:\BETA" must be found whatever the case of the
    // kept path.
    rt::putIni(u"SelectPath"_qs, u"PreviousPath"_qs, u"c:\\beta"_qs, u"GALVERO.INI"_qs);
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(h.waitFor([&] { return highlightedPath() == u"C:\\BETA"_qs; }))
        << highlightedPath().toStdString();
    // A path no longer in the list: the first one after it.
    h.click(u"?Close"_qs);
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_FALSE(DataPathManager::instance().IsAccepted());
    // "C:\BZ" sorts after "C:\BETA" and before "C:\GAMA", so the highlight must land on GAMA.
    rt::putIni(u"SelectPath"_qs, u"PreviousPath"_qs, u"C:\\BZ"_qs, u"GALVERO.INI"_qs);
    ended = false;
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(h.waitFor([&] { return highlightedPath() == u"C:\\GAMA"_qs; }))
        << highlightedPath().toStdString();
}

TEST_F(SelectPathTest, RelativePathAndTheCloseCheck)
{
    QDir(folder()).mkpath(u"dados"_qs);
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(h.waitFor([&] { return !h.find(u"?Change"_qs)->isEnabled(); }));
    ASSERT_TRUE(h.click(u"?Insert"_qs));
    QWidget *form = h.find(u"UpdatePaths"_qs);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return h.findIn<QPushButton>(form, u"?xSelectPath"_qs); }));
    // An absolute path inside the current folder; ticking the box must turn it into one that
    // starts from ".".
    picked = pathOf(u"dados"_qs); // the folder dialog's choice
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(form, u"?xSelectPath"_qs)));
    ASSERT_TRUE(h.click(h.findIn<QCheckBox>(form, u"?LOC:RelativePath"_qs)));
    // The separator is the platform's own, giving "./dados" or ".\dados".
    const QString expected = u"."_qs + QDir::separator() + u"dados"_qs;
    EXPECT_EQ(h.findIn<QLineEdit>(form, u"?PAT:Path"_qs)->text().trimmed(), expected);

    // Leaving the changed form asks warning 33; No writes nothing.
    form->close();
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->findChild<QLabel *>(u"Text"_qs)->text().contains(u"gravar"_qs));
    ASSERT_TRUE(h.answer(win::Button::No));
    ASSERT_TRUE(h.ended(u"UpdatePaths"_qs));
    EXPECT_TRUE(stored().isEmpty());

    // Again, and stored with OK.
    ASSERT_TRUE(h.click(u"?Insert"_qs));
    form = h.find(u"UpdatePaths"_qs);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return h.findIn<QCheckBox>(form, u"?LOC:RelativePath"_qs); }));
    // This time the path is typed, not picked, so both ways of filling the field lead to the same
    // relative path.
    ASSERT_TRUE(h.type(u"?PAT:Path"_qs, pathOf(u"dados"_qs)));
    ASSERT_TRUE(h.click(h.findIn<QCheckBox>(form, u"?LOC:RelativePath"_qs)));
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(form, u"?OK"_qs)));
    ASSERT_TRUE(h.ended(u"UpdatePaths"_qs));
    EXPECT_EQ(stored(), QStringList{expected});
}

} // namespace

namespace {

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
TEST_F(SelectPathTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    QWidget *empty = start();
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return !h.find(u"?Change"_qs)->isEnabled(); }));
    h.settle(300);
    // save() returns false when the file cannot be written, so a wrong folder shows up as a
    // failure.
    EXPECT_TRUE(empty->grab().save(QDir(dir).filePath(u"SelectPath-empty.png"_qs)));
    ASSERT_TRUE(h.click(h.findIn<QPushButton>(empty, u"?Close"_qs)));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    ended = false;
    // Added after the first window has closed, so the first picture shows an empty list and the
    // second shows two rows.
    addPaths({u"\\\\SERVIDOR\\DADOS"_qs, u".\\DADOS"_qs});
    QWidget *window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return listRows() == 2; }));
    h.settle(300);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(u"SelectPath.png"_qs)));
    ASSERT_TRUE(h.click(u"?Change"_qs));
    QWidget *form = h.find(u"UpdatePaths"_qs);
    ASSERT_NE(form, nullptr);
    h.settle(300);
    EXPECT_TRUE(form->grab().save(QDir(dir).filePath(u"UpdatePaths.png"_qs)));
}

} // namespace
