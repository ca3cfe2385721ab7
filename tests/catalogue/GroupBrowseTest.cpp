/*
 * Checks how the group list searches as the user types and what it answers when it is used as a
 * lookup. Groups are added before the list opens, keys are typed on it, and the highlighted row is
 * compared with the expected code or name; column 0 holds the code padded to five digits and
 * column 1 the name. Typed characters add up in a locator string until Backspace, a change of
 * order or scrolling shortens or empties it, so the steps inside a test depend on their order.
 */
#include "CatalogueFixture.h"

#include "catalogue/PesquisaGrupos.h"

#include "data/files/GRUPO.h"
#include "platform/rt/Context.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const QString groupBrowseName = QStringLiteral("PesquisaGrupos");

class GroupBrowseTest : public CatalogueFixture
{
protected:
    win::BrowsePanel *open(int request = 0)
    {
        return openBrowse(catalogue::PesquisaGrupos, groupBrowseName, request);
    }
};

struct GroupLocatorCase
{
    const char *keys; // '\b' is Backspace
    const char *code; // highlighted afterwards
};

TEST_F(GroupBrowseTest, DigitsTypedInTheCodeOrderFindTheFirstCodeAtOrAfterThem)
{
    for (quint32 code : {1u, 5u, 11u, 12u, 13u, 120u, 200u})
        addGroup(code, QStringLiteral("GRUPO %1").arg(code));
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    // Each row continues the string of the row before it.
    const GroupLocatorCase cases[] = {
        {"1", "00001"}, {"2", "00012"}, {"\b", "00001"}, {"\b", "00001"},
        {"6", "00011"}, {"0", "00120"}, {"0", "00200"}, // 600 is past the last: last page
    };
    // The string is compared as a number, not as a prefix: "12" finds 12, "6" finds 11, "60" finds
    // 120. The first Backspace turns "12" into "1" and goes back to code 1; the second empties the
    // string and the highlight stays there.
    for (const GroupLocatorCase &c : cases) {
        typeOnList(panel, QString::fromLatin1(c.keys));
        EXPECT_EQ(highlighted(panel, 0), QString::fromLatin1(c.code))
            << "after " << (c.keys[0] == '\b' ? "Backspace" : c.keys) << ", string \""
            << panel->locatorText().toStdString() << '"';
    }
}

TEST_F(GroupBrowseTest, ALowerCasePrefixInTheNameOrderReachesNamesInAnyCase)
{
    addGroup(1, QStringLiteral("ABRASIVOS"));
    addGroup(2, QStringLiteral("Ferramentas manuais"));
    addGroup(3, QStringLiteral("FERRAGENS"));
    addGroup(4, QStringLiteral("ferro"));
    addGroup(5, QStringLiteral("EPI"));
    addGroup(6, QStringLiteral("Limpeza"));
    addGroup(7, QStringLiteral("EPI"));
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    selectOrder(panel, 1);
    // Upper and lower case count as equal, so "ferr" stops at FERRAGENS, the first of three names
    // that begin with it.
    typeOnList(panel, QStringLiteral("ferr"));
    EXPECT_EQ(highlighted(panel), QStringLiteral("FERRAGENS"));
    // The string is now "ferram". FERRAGENS sorts before it, as G comes before M, so the highlight
    // moves on to the next name.
    typeOnList(panel, QStringLiteral("am"));
    EXPECT_EQ(highlighted(panel), QStringLiteral("Ferramentas manuais"));
    // No name begins with "ferramx". It sorts after "Ferramentas" and before "ferro", so the
    // search lands on the latter.
    typeOnList(panel, QStringLiteral("x"));
    EXPECT_EQ(highlighted(panel), QStringLiteral("ferro"));
    // Two groups with one name stand next to each other.
    EXPECT_EQ(shown(panel, 1).join(u','),
              QStringLiteral("ABRASIVOS,EPI,EPI,FERRAGENS,Ferramentas manuais,ferro,Limpeza"));
    // A change of order empties the string: typing starts a new search.
    selectOrder(panel, 0);
    selectOrder(panel, 1);
    EXPECT_EQ(panel->locatorText(), QString());
    // Had the old string been kept, "ferramxl" would highlight ferro again instead of Limpeza.
    typeOnList(panel, QStringLiteral("l"));
    EXPECT_EQ(highlighted(panel), QStringLiteral("Limpeza"));
}

TEST_F(GroupBrowseTest, ScrollingEmptiesTheLocatorSoTypingStartsAgain)
{
    // Sixty groups give the paging keys somewhere to go. Names are padded to two digits, as in
    // "GRUPO 02".
    for (quint32 code = 1; code <= 60; ++code)
        addGroup(code, QStringLiteral("GRUPO %1").arg(code, 2, 10, QChar(u'0')));
    win::BrowsePanel *panel = open();
    ASSERT_TRUE(panel);
    for (int key : {int(Qt::Key_PageDown), int(Qt::Key_Down), int(Qt::Key_Home)}) {
        typeOnList(panel, QStringLiteral("2"));
        ASSERT_EQ(panel->locatorText(), QStringLiteral("2"));
        ASSERT_EQ(highlighted(panel, 0), QStringLiteral("00002"));
        QTest::keyClick(panel->list(), Qt::Key(key));
        // A timeout here is not checked by itself; the next expectation reports a string that is
        // still there.
        harness.waitFor([&] { return panel->locatorText().isEmpty(); });
        EXPECT_EQ(panel->locatorText(), QString()) << key;
        typeOnList(panel, QStringLiteral("3"));
        EXPECT_EQ(highlighted(panel, 0), QStringLiteral("00003")) << key; // not 23
        // Moves off row 3 and empties the string, so each round starts alike. A leftover "3" would
        // turn the next round's "2" into "32".
        QTest::keyClick(panel->list(), Qt::Key_End);
        ASSERT_TRUE(harness.waitFor([&] { return highlighted(panel, 0) != u"00003"; }));
    }
}

TEST_F(GroupBrowseTest, ALookupOnAnEmptyFileAnswersOneWithCodeZeroAndCloseAnswersTwo)
{
    // Starts at a value no group here has, so the 0 expected later must have been written by the
    // coroutine.
    quint32 chosen = 99;
    const auto lookup = [&] {
        procedureAnswer = -1;
        harness.start([&]() -> QCoro::Task<> {
            data::GRUPO.rec().clear();
            data::GRUPO.rec().CODIGOGRUPO = 55; // the code the caller did not find
            // Request 4 opens the list as a lookup, and it must be set before the browse starts.
            rt::Context::current().solicitacao = 4;
            co_await catalogue::PesquisaGrupos();
            procedureAnswer = rt::Context::current().resposta;
            // Nothing suspends between the answer and this line, so a test that has waited for
            // procedureAnswer can also read chosen.
            chosen = data::GRUPO.rec().CODIGOGRUPO;
        });
        win::BrowsePanel *panel = browsePanel(groupBrowseName);
        harness.settle();
        return panel;
    };
    ASSERT_TRUE(lookup());
    auto *select = harness.find<QPushButton>(QStringLiteral("?Select"));
    ASSERT_TRUE(select);
    EXPECT_TRUE(select->isEnabled());
    // Finding Select has shown that the window is up, so the other buttons are looked up with no
    // wait.
    EXPECT_FALSE(harness.find<QPushButton>(QStringLiteral("?Change"), 0)->isEnabled());
    EXPECT_TRUE(harness.find<QPushButton>(QStringLiteral("?Insert"), 0)->isEnabled());
    ASSERT_TRUE(harness.click(select));
    ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer != -1; }));
    EXPECT_EQ(procedureAnswer, 1);
    // The 55 put in the buffer before the lookup has been replaced: choosing from an empty list
    // yields code 0.
    EXPECT_EQ(chosen, 0u);

    // With groups, the list opens at the next code; Close chooses nothing.
    addGroup(7, QStringLiteral("EPI"));
    addGroup(60, QStringLiteral("LIMPEZA"));
    win::BrowsePanel *panel = lookup();
    ASSERT_TRUE(panel);
    // The buffer again holds 55, which lies between 7 and 60, so the list opens at 60.
    EXPECT_EQ(highlighted(panel), QStringLiteral("LIMPEZA"));
    ASSERT_TRUE(harness.click(QStringLiteral("?Close")));
    ASSERT_TRUE(harness.waitFor([&] { return procedureAnswer != -1; }));
    EXPECT_EQ(procedureAnswer, 2);
}

} // namespace
