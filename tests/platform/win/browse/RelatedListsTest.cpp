/*
 * Checks when RelatedLists reads each of three linked lists again, and from where, by recording
 * the callbacks it makes. Each list's callbacks append a tag such as main:start to one shared
 * buffer, whose plain fields supply the keys, the sort order and the visibility the lists ask for.
 * A test changes those fields, refreshes and compares the tags in order. What a refresh does
 * depends on the one before it, so the steps inside a test cannot be reordered.
 */
#include "platform/win/browse/RelatedLists.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/rt/Context.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>

using files::expr::Value;
using win::RelatedLists;

// gtest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QString; inside the unnamed namespace below it would not be found.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Three lists as a movement browse has them: the documents of the chosen stock room
// (main), the items of the highlighted document (detail), the stock rooms (parent).
// The "buffer" holds what the highlighted rows left there.
struct RelatedBuffer
{
    int room = 1;
    int document = 10;
    bool detailShown = true;
    int mainSort = 1;
    // Tags in the order the callbacks ran; the tests compare the order as well as the content.
    QStringList calls;
};

class RelatedListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With no visible callback the main list counts as shown in every test.
        RelatedLists::List main;
        main.parentKey = [this] { return std::vector<Value>{Value::number(buffer.room)}; };
        main.sort = [this] { return buffer.mainSort; };
        main.fromStart = [this] { buffer.calls << QStringLiteral("main:start"); };
        main.atBuffer = [this] { buffer.calls << QStringLiteral("main:at"); };
        main.putBack = [this] { buffer.calls << QStringLiteral("main:put"); };
        main.reget = [this] { buffer.calls << QStringLiteral("main:reget"); };
        // The order of the add calls fixes both the order of the tags and the index of a list:
        // main is 0, detail 1, parent 2.
        lists.add(main);
        RelatedLists::List detail;
        // The key holds the room as well as the document, so moving from room 1 to room 2 restarts
        // the items even while the document number stays the same.
        detail.parentKey = [this] {
            return std::vector<Value>{Value::number(buffer.room), Value::number(buffer.document)};
        };
        detail.visible = [this] { return buffer.detailShown; };
        detail.fromStart = [this] { buffer.calls << QStringLiteral("detail:start"); };
        detail.atBuffer = [this] { buffer.calls << QStringLiteral("detail:at"); };
        detail.putBack = [this] { buffer.calls << QStringLiteral("detail:put"); };
        // One name for each part of the key, in the key's order: the second name reads back the
        // document number.
        lists.add(detail, {QStringLiteral("BRW2::Sort1:Reset:DOC:ROOM"),
                           QStringLiteral("BRW2::Sort1:Reset:DOC:NUMBER")});
        // Without a key or a sort order nothing can make this list stale, so after its first read
        // only a forced refresh reads it again.
        RelatedLists::List parent;
        parent.fromStart = [this] { buffer.calls << QStringLiteral("parent:start"); };
        parent.atBuffer = [this] { buffer.calls << QStringLiteral("parent:at"); };
        parent.putBack = [this] { buffer.calls << QStringLiteral("parent:put"); };
        lists.add(parent);
    }
    QStringList refresh(bool forced = false)
    {
        // Emptied first, so the result holds the calls of this refresh alone.
        buffer.calls.clear();
        lists.refresh(forced);
        return buffer.calls;
    }

    // Members are destroyed in reverse order: lists goes before the buffer its callbacks use, and
    // the scope before the context it refers to.
    rt::Context context;
    rt::ContextScope scope{context};
    files::expr::BindScope names;
    RelatedBuffer buffer;
    RelatedLists lists;
};

TEST_F(RelatedListsTest, TheFirstRefreshReadsEveryShownListFromItsStart)
{
    EXPECT_EQ(refresh(), (QStringList{"main:start", "detail:start", "parent:start"}));
    // Nothing changed since the first call, so each list only puts its row back.
    EXPECT_EQ(refresh(), (QStringList{"main:put", "detail:put", "parent:put"}));
}

TEST_F(RelatedListsTest, EachChangeReadsOnlyTheListsItConcerns)
{
    refresh();
    struct RelatedCase
    {
        const char *what;
        std::function<void(RelatedBuffer &)> change;
        bool forced;
        QStringList calls;
    };
    // The changes add up, since one buffer serves every case: the third case still has document 11
    // and room 2, and only its new sort order counts as a change.
    const RelatedCase cases[] = {
        {"another document: its items from their start",
         [](RelatedBuffer &b) { b.document = 11; },
         false,
         {"main:put", "detail:start", "parent:put"}},
        {"another stock room: its documents and their items from the start",
         [](RelatedBuffer &b) { b.room = 2; },
         false,
         {"main:reget", "main:start", "detail:start", "parent:put"}},
        {"another order of the main list: read again where the buffer is",
         [](RelatedBuffer &b) { b.mainSort = 2; },
         false,
         {"main:reget", "main:at", "detail:put", "parent:put"}},
        {"forced (focus gained): every list where the buffer is",
         [](RelatedBuffer &) {},
         true,
         {"main:reget", "main:at", "detail:at", "parent:at"}},
    };
    for (const RelatedCase &c : cases) {
        c.change(buffer);
        EXPECT_EQ(refresh(c.forced), c.calls) << c.what;
    }
}

TEST_F(RelatedListsTest, AHiddenListIsReadOnlyOnceShown)
{
    buffer.detailShown = false;
    EXPECT_EQ(refresh(), (QStringList{"main:start", "parent:start"}));
    buffer.document = 12; // changes while hidden: nothing read
    EXPECT_EQ(refresh(true), (QStringList{"main:reget", "main:at", "parent:at"}));
    // Index 1 is the detail list; even the forced refresh did not load it while hidden.
    EXPECT_EQ(lists.loads(1), 0);
    buffer.detailShown = true;
    // The detail has never been read, so it starts from the top although the buffer already names
    // document 12.
    EXPECT_EQ(refresh(), (QStringList{"main:put", "detail:start", "parent:put"}));
    // Hidden again and shown again on the same document: read where the buffer is.
    buffer.detailShown = false;
    refresh();
    buffer.detailShown = true;
    EXPECT_EQ(refresh(), (QStringList{"main:put", "detail:at", "parent:put"}));
}

TEST_F(RelatedListsTest, TheResetValuesAreBoundForFiltersAndHoldTheLastRead)
{
    refresh();
    const auto bound =
        files::expr::BoundNames::current().find(QStringLiteral("BRW2::Sort1:Reset:DOC:NUMBER"));
    ASSERT_TRUE(bound.has_value());
    EXPECT_EQ(bound->read().toNumber().toInt64(), 10);
    buffer.document = 11;                              // the buffer moves on ...
    EXPECT_EQ(bound->read().toNumber().toInt64(), 10); // ... the filter keeps the read's key
    refresh();
    EXPECT_EQ(bound->read().toNumber().toInt64(), 11);
}

} // namespace
