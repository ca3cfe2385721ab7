/*
 * Checks how the demo browse pages through a large file: how many records each move reads, which
 * row ends up highlighted and where the thumb stands. The suite writes its manufacturers once into
 * a shared folder. Each test then points the data files at that folder, while its INI files stay
 * in the folder DemoFixture::SetUp() chose. Expected rows come from nameOf(n), which works because
 * codes and names run in the same order. The tests add no records, so they can share the data.
 */
#include "DemoFixture.h"

#include "data/files/FABRICAN.h"
#include "platform/rt/Ini.h"
#include "platform/win/browse/ListColumns.h"

#include "platform/files/CreateRoots.h"
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <algorithm>

#include <QTemporaryDir>
#include <QTest>

using data::FABRICAN;

// 100,000 manufacturers, built once for the tests that only read them.
class BrowsePagingTest : public DemoFixture
{
protected:
    // With this count the last name is "FABRICANTE AFRYD" (99,999 in base 26). The locator test
    // relies on it: ACVAA and ACZZZ lie inside the file, "ag" past its end.
    static constexpr int records = 100000;

    static void SetUpTestSuite()
    {
        s_folder = new QTemporaryDir;
        files::CreateRoots::add(s_folder->path()); // the suite's data folder
        // Must come before addManufacturers(), which writes wherever FABRICAN's name points at
        // that moment.
        useFolder(s_folder->path());
        addManufacturers(records);
    }
    static void TearDownTestSuite()
    {
        // The path is read from s_folder, so this has to precede the delete, which by default also
        // removes the directory.
        files::CreateRoots::remove(s_folder->path());
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override
    {
        DemoFixture::SetUp();
        // DemoFixture::SetUp() has just pointed the files at the test's own folder, so this must
        // follow it; in the other order the browse would miss the shared records.
        useFolder(s_folder->path());
    }

    static inline QTemporaryDir *s_folder = nullptr;
};

TEST_F(BrowsePagingTest, OpeningReadsOnePagePlusTheFirstAndLastRecords)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->model().rowCount(), 12);
    // One page of 12 rows plus the two end records, between which the thumb's steps are laid out:
    // 14 reads at most out of 100,000.
    EXPECT_LE(browse->model().recordsRead(), 12 + 2);
    EXPECT_EQ(highlightedName(browse), nameOf(1));
    EXPECT_EQ(browse->thumb()->value(), 0);
}

TEST_F(BrowsePagingTest, ScrollsReadOnlyTheRowsTheyBringIn)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    auto &model = browse->model();
    struct Step
    {
        int key;
        qint64 reads; // records the step reads
        QString highlighted;
        int thumb; // -1: not checked
    };
    // Each step starts on the row the one before it left. From the second row of the first page,
    // PageDown reads records 13 to 24 and keeps the second row highlighted, giving 14; End then
    // reads the last 12.
    const Step steps[] = {
        {Qt::Key_Down, 0, nameOf(2), -1},
        {Qt::Key_PageDown, 12, nameOf(14), -1},
        {Qt::Key_End, 12, nameOf(records), 100},
        {Qt::Key_Up, 0, nameOf(records - 1), -1},
        // Turning round at an end reads the page's edge row again, and nothing more.
        {Qt::Key_PageDown, 1, nameOf(records), 100},
        {Qt::Key_Home, 12, nameOf(1), 0},
        {Qt::Key_Up, 1, nameOf(1), 0},
    };
    for (int i = 0; i < 11; ++i)
        browse->scroll(Qt::Key_Down); // to the page's last row
    ASSERT_EQ(highlightedName(browse), nameOf(12));
    // recordsRead() keeps counting from the opening on, so a move is measured as a difference.
    const qint64 before = model.recordsRead();
    browse->scroll(Qt::Key_Down); // past the page's edge: one row comes in
    EXPECT_EQ(model.recordsRead() - before, 1);
    EXPECT_EQ(highlightedName(browse), nameOf(13));
    // The page now holds records 2 to 13.
    EXPECT_EQ(model.textAt(0, 1).trimmed(), nameOf(2));
    // Back to record 1, where the first step of the table expects to start.
    browse->scroll(Qt::Key_Home);
    for (const Step &step : steps) {
        const qint64 read = model.recordsRead();
        browse->scroll(step.key);
        EXPECT_EQ(model.recordsRead() - read, step.reads) << step.key;
        EXPECT_EQ(highlightedName(browse), step.highlighted) << step.key;
        EXPECT_EQ(model.rowCount(), 12) << step.key;
        if (step.thumb >= 0) {
            EXPECT_EQ(browse->thumb()->value(), step.thumb) << step.key;
        }
    }
}

TEST_F(BrowsePagingTest, TheToolbarMovesTheList)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    // The button is posted to the browse's context and takes effect later, so each check waits,
    // unlike those after a direct scroll().
    toolbar(2004);
    EXPECT_TRUE(harness.waitFor([&] { return highlightedName(browse) == nameOf(records); }));
    toolbar(2007);
    // The highlight stays on the page's bottom row while the page moves back by 12: 100,000 - 12
    // is record 99,988.
    EXPECT_TRUE(harness.waitFor([&] { return highlightedName(browse) == nameOf(records - 12); }));
    toolbar(2005);
    EXPECT_TRUE(harness.waitFor([&] { return highlightedName(browse) == nameOf(1); }));
    toolbar(2008);
    EXPECT_TRUE(harness.waitFor([&] { return highlightedName(browse) == nameOf(2); }));
}

TEST_F(BrowsePagingTest, TheIncrementalLocatorFollowsTheTypedNameWithoutRegardToCase)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    QTest::keyClicks(browse->list(), QStringLiteral("fabricante acv"));
    EXPECT_EQ(browse->locatorText(), QStringLiteral("fabricante acv"));
    // The highlight goes to the first name that starts with the typed text, here the one ending in
    // AA.
    EXPECT_EQ(highlightedName(browse), u"FABRICANTE ACVAA");
    QTest::keyClick(browse->list(), Qt::Key_Backspace);
    QTest::keyClicks(browse->list(), QStringLiteral("zzz"));
    EXPECT_EQ(highlightedName(browse), u"FABRICANTE ACZZZ");
    // Cuts "fabricante aczzz" back to "fabricante a", so the next key makes it "ag". No name is
    // that high, and the highlight stops at the last record.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(browse->list(), Qt::Key_Backspace);
    QTest::keyClicks(browse->list(), QStringLiteral("g")); // after the last name
    EXPECT_EQ(browse->locatorText(), QStringLiteral("fabricante ag"));
    EXPECT_EQ(highlightedName(browse), nameOf(records));
}

TEST_F(BrowsePagingTest, TheStepLocatorGoesToTheFirstCodeStartingWithTheKey)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    browse->findChild<QTabBar *>(QStringLiteral("?CurrentTab"))->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return browse->model().tab() == 1; }));
    QTest::keyClick(browse->list(), Qt::Key_7);
    EXPECT_EQ(browse->model().textAt(browse->model().highlighted(), 0).trimmed(), u"7");
    QTest::keyClick(browse->list(), Qt::Key_4);
    // The second key replaces the first instead of extending it to "74".
    EXPECT_EQ(browse->locatorText(), u"4");
    EXPECT_EQ(browse->model().textAt(browse->model().highlighted(), 0).trimmed(), u"4");
}

TEST_F(BrowsePagingTest, AThumbDragLandsOnItsStep)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    // Moves the thumb as a mouse would: hold, move, release. The position has to differ from the
    // current one, or QScrollBar reports no move.
    auto drag = [&](int position) {
        QScrollBar *bar = browse->thumb();
        bar->setSliderDown(true);
        bar->setSliderPosition(position);
        bar->setSliderDown(false);
    };
    // Name tab: text steps between the first and the last name.
    const auto &nameSteps = browse->model().thumbTable().steps();
    ASSERT_EQ(nameSteps.size(), 100u);
    drag(40);
    const QString landed = highlightedName(browse);
    // Position 40 is step index 39. A text step need not be an existing name, so the test asks
    // only for a name at or after it.
    EXPECT_GE(landed.toUpper(), nameSteps[39].toText().trimmed());
    // Bounds the opening and the drag together, at fewer than 56 reads.
    EXPECT_LT(browse->model().recordsRead(), 4 * 14);

    // Code tab: numeric steps, truncated for the integer key.
    browse->findChild<QTabBar *>(QStringLiteral("?CurrentTab"))->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return browse->model().tab() == 1; }));
    const auto &codeSteps = browse->model().thumbTable().steps();
    ASSERT_EQ(codeSteps.size(), 100u);
    EXPECT_EQ(codeSteps[0].toText(), u"1");
    EXPECT_EQ(codeSteps[99].toText(), QString::number(records));
    // Positions count the steps from 1; position 1 is the first page.
    for (int position : {2, 50, 98}) {
        drag(position);
        // Codes run from 1 to 100,000 without gaps, so a truncated step is itself an existing code
        // and the match can be exact.
        EXPECT_EQ(browse->model().textAt(browse->model().highlighted(), 0).trimmed(),
                  codeSteps[size_t(position - 1)].toText())
            << position;
        EXPECT_EQ(browse->thumb()->value(), position);
    }
    drag(100);
    EXPECT_EQ(highlightedName(browse), nameOf(records));
    drag(1); // 1 and 0 are the top
    EXPECT_EQ(highlightedName(browse), nameOf(1));
    // Leaves the top again, so that the drag to 0 has something to move.
    drag(100);
    drag(0);
    EXPECT_EQ(highlightedName(browse), nameOf(1));
}

TEST_F(BrowsePagingTest, ColumnWidthsAndTabStayUntilTheDesignChanges)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    browse->list()->horizontalHeader()->resizeSection(1, 333);
    browse->findChild<QTabBar *>(QStringLiteral("?CurrentTab"))->setCurrentIndex(1);
    ASSERT_TRUE(harness.waitFor([&] { return browse->model().tab() == 1; }));
    ASSERT_TRUE(harness.closeAll());
    // The INI counts tabs from 1 and the model from 0, so tab 1 is stored as "2". The 90 in the
    // entry's name is the browse's iniNumber.
    EXPECT_EQ(rt::getIni(QStringLiteral("Preferences"),
                         QStringLiteral("ktSelectedTab90_PesquisaDemoFabricantes_CurrentTab"),
                         QString(), QStringLiteral("GALVERO.INI")),
              u"2");

    browse = openBrowse();
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->list()->horizontalHeader()->sectionSize(1), 333);
    EXPECT_EQ(browse->model().tab(), 1);
    ASSERT_TRUE(harness.closeAll());

    // Another design (as a changed column would give) drops the user's format.
    rt::putIni(QStringLiteral("Preferences"),
               QStringLiteral("ktBrowseFormat90_PesquisaDemoFabricantes_Browse:1_Default"),
               QStringLiteral("0:60,1:100"), QStringLiteral("GALVERO.INI"));
    browse = openBrowse();
    ASSERT_TRUE(browse);
    // The designed width: the column was given part of its name field, not the whole.
    ASSERT_FALSE(win::sizedForWholeField(browse->declaration().columns[1]));
    EXPECT_EQ(browse->list()->horizontalHeader()->sectionSize(1), 220);
    // Reopening must also replace the stored design with the current one, or the user's next
    // widths would be dropped again.
    EXPECT_EQ(
        rt::getIni(QStringLiteral("Preferences"),
                   QStringLiteral("ktBrowseFormat90_PesquisaDemoFabricantes_Browse:1_Default"),
                   QString(), QStringLiteral("GALVERO.INI")),
        browse->designedFormat());
}

TEST_F(BrowsePagingTest, ABrowseCalledToSelectLeavesTheChosenRecordForItsCaller)
{
    int answer = -1;
    quint32 chosen = 0;
    // Goes through win::call() instead of openBrowse(), because the record has to be read in the
    // calling context once the call returns.
    harness.start([&]() -> QCoro::Task<> {
        answer = co_await win::call(4, demo::PesquisaDemoFabricantes);
        chosen = FABRICAN.rec().CODFABRICANTE;
    });
    win::BrowsePanel *browse = browsePanel();
    ASSERT_TRUE(browse);
    // browsePanel() waits only for the window; scrolling needs the page filled.
    ASSERT_TRUE(harness.waitFor([&] { return browse->model().rowCount() == 12; }));
    auto *select = harness.find<QPushButton>(QStringLiteral("?Select"));
    ASSERT_TRUE(select);
    browse->scroll(Qt::Key_Down);
    browse->scroll(Qt::Key_Down);
    ASSERT_TRUE(harness.click(select));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 1);
    // Two moves down from record 1 highlight code 3.
    EXPECT_EQ(chosen, 3u);

    // Without this reset the wait below would end at once on the earlier answer of 1.
    answer = -1;
    harness.start(
        [&]() -> QCoro::Task<> { answer = co_await win::call(4, demo::PesquisaDemoFabricantes); });
    ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 2);
}
