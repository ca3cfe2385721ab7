/*
 * Tests which record and tab a browse opens on, and how the filter button and the search button
 * change its list. The tab comes from an ini entry that storeOrder writes before the window opens,
 * and a lookup also takes its starting name from the record buffer. The filter and search tests
 * work through the demo's globals: patternTags holds record positions, and patternSearch stands
 * for the search and returns its answer. The fixture's thousand records make the expected names
 * and codes computable.
 */
#include "PatternFixture.h"

#include "data/files/REPRESEN.h"
#include "platform/rt/Ini.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using data::REPRESEN;

// Where a browse opens, and its filtered switch.
class PatternOpeningTest : public PatternFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first, because it names the files the records go into.
        PatternFixture::SetUp();
        addRepresentatives();
    }
    // The stored number counts from 1 and the model's tab from 0, so storeOrder(2) opens tab 1.
    static void storeOrder(int tab)
    {
        rt::putIni(QStringLiteral("Preferences"),
                   QStringLiteral("ktSelectedTab93_PesquisaPadraoRepresentantes_CurrentTab"),
                   QString::number(tab), QStringLiteral("GALVERO.INI"));
    }
};

TEST_F(PatternOpeningTest, APlainBrowseOnItsSecondTabStartsAtTheHeadOfTheFirstOrder)
{
    storeOrder(2);
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->model().tab(), 1);
    // The tab shown is sorted by code, yet the record highlighted is the first by name. Code 25
    // gets the letter A, and no lower code does.
    const QString head = namesInOrder().first(); // "AREP 0025", not code 1
    EXPECT_EQ(highlighted(browse, 1), head);
    EXPECT_EQ(highlighted(browse, 0), u"000025");
    ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 1);
}

TEST_F(PatternOpeningTest, ALookupOnARecordDeletedMeanwhileOpensAtTheNextOneInTheTabUsedLast)
{
    const QString gone = representativeName(30);
    const QStringList names = namesInOrder();
    // Code 30 is "KREP 0030", and the next K name is "KREP 0055". By code the next would be 31, so
    // the test tells the two orders apart. The names are computed, not read from the file, so the
    // deleted one is still in the list.
    const QString next = names.at(names.indexOf(gone) + 1);
    removeRepresentative(30);
    for (int tab : {1, 2}) {
        storeOrder(tab);
        // A letter chosen last would be chosen again, and the list would show it.
        rt::putIni(QStringLiteral("Preferences"),
                   QStringLiteral("ktSelectedTab93_PesquisaPadraoRepresentantes_LocatorSheet"),
                   QString(), QStringLiteral("GALVERO.INI"));
        answer = -1;
        harness.start([&]() -> QCoro::Task<> {
            // The buffer is filled inside the coroutine, just before the call, so the lookup
            // starts from this name.
            REPRESEN.rec().clear();
            REPRESEN.rec().NOMEREPRESENT = gone;
            answer = co_await win::call(4, patterndemo::PesquisaPadraoRepresentantes);
        });
        QWidget *window = harness.find(QStringLiteral("PesquisaPadraoRepresentantes"));
        auto *browse = window ? window->findChild<win::BrowsePanel *>() : nullptr;
        ASSERT_TRUE(browse);
        ASSERT_TRUE(harness.waitFor([&] { return browse->model().tab() == tab - 1; }));
        EXPECT_EQ(highlighted(browse, 1), next) << tab;
        ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
        ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
        // Closing a lookup without choosing a record answers 2, where the plain browse above
        // answered 1.
        EXPECT_EQ(answer, 2);
    }
}

TEST_F(PatternOpeningTest, TheFilteredSwitchShowsOnlyTheTaggedRecords)
{
    // The order by code is the one with the entry locator and the numeric steps checked below.
    storeOrder(2);
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    auto *button = harness.find<QPushButton>(QStringLiteral("?OptFilterButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), u"&Filtrados");
    EXPECT_EQ(button->toolTip(), u"Mostra \"Todos\" ou itens \"Localizados\" ?");

    // Nothing tagged: an empty list, no steps, nothing to change or locate.
    ASSERT_TRUE(harness.click(button));
    EXPECT_TRUE(browse->filtered());
    EXPECT_EQ(button->text(), u"&Todos");
    EXPECT_EQ(browse->model().rowCount(), 0);
    EXPECT_TRUE(browse->model().thumbTable().steps().empty());
    EXPECT_FALSE(harness.find<QPushButton>(QStringLiteral("?Change"))->isEnabled());
    EXPECT_FALSE(browse->locatorEntry()->isEnabled());
    EXPECT_EQ(browse->thumb()->value(), 0);

    // The tags are record positions, not codes, so each code is looked up first.
    for (quint32 code : {40u, 700u, 900u})
        patterndemo::patternTags.insert(positionOf(code));
    ASSERT_TRUE(harness.click(button)); // all again
    EXPECT_EQ(browse->model().rowCount(), 10);
    // End highlights code 1003, which is not tagged. No tagged record follows it, so the filtered
    // list ends up on its last one, 900.
    browse->scroll(Qt::Key_End);
    ASSERT_TRUE(harness.click(button)); // only the tagged, from the highlighted one on
    ASSERT_EQ(browse->model().rowCount(), 3);
    EXPECT_EQ(browse->model().textAt(0, 0).trimmed(), u"000040");
    EXPECT_EQ(highlighted(browse, 0), u"000900");
    EXPECT_FALSE(browse->thumb()->isVisible()); // a short page
    const auto &steps = browse->model().thumbTable().steps();
    // The table has 100 steps even for three records, since they divide the range of codes from 40
    // to 900.
    ASSERT_EQ(steps.size(), 100u);
    EXPECT_EQ(steps.front().toText(), u"40"); // between the first and last tagged
    EXPECT_EQ(steps.back().toText(), u"900");
}

TEST_F(PatternOpeningTest, TheSearchShowsWhatItFoundOrTurnsTheSwitchOnForWhatItTagged)
{
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    selectOrder(browse, 1);
    auto *search = harness.find<QPushButton>(QStringLiteral("?QBE"));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->text(), u"&Procura");
    EXPECT_EQ(search->toolTip(), u"Procura Imediata");
    // 1: the record the search left in the buffer is highlighted.
    const qint64 found = positionOf(700);
    patterndemo::patternSearch = [found] {
        REPRESEN.getPosition(found);
        return 1;
    };
    ASSERT_TRUE(harness.click(search));
    ASSERT_TRUE(harness.waitFor([&] { return highlighted(browse, 0) == u"000700"; }));
    // 13 with the switch off: it turns on and shows the tagged records.
    patterndemo::patternSearch = [] {
        for (quint32 code : {5u, 6u})
            patterndemo::patternTags.insert(positionOf(code));
        return 13;
    };
    ASSERT_TRUE(harness.click(search));
    ASSERT_TRUE(harness.waitFor([&] { return browse->filtered(); }));
    EXPECT_EQ(harness.find<QPushButton>(QStringLiteral("?OptFilterButton"))->text(), u"&Todos");
    // Only 5 and 6 are tagged, as SetUp emptied the set.
    ASSERT_EQ(browse->model().rowCount(), 2);
    // 13 with the switch on: the list is read again.
    patterndemo::patternSearch = [] {
        // 5 and 6 stay in the set, so adding 9 makes the three rows awaited below.
        patterndemo::patternTags.insert(positionOf(9));
        return 13;
    };
    ASSERT_TRUE(harness.click(search));
    ASSERT_TRUE(harness.waitFor([&] { return browse->model().rowCount() == 3; }));
    EXPECT_TRUE(browse->filtered());
}
