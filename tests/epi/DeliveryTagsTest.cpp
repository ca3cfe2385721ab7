/*
 * Checks the tag set on its own, with no data files or windows: what each operation leaves tagged,
 * which rows a show mode lets through and when a consumer counts as having tags. The operation
 * table seeds a fresh set for each row, applies one operation and compares the tags that tagged()
 * then finds.
 */
#include "epi/DeliveryTags.h"

#include <gtest/gtest.h>

using epi::DeliveryTag;
using epi::DeliveryTags;

namespace {

// Consumer 1 of department 10 has three deliveries, two of them on one day with one
// CA; consumer 2 has one.
const DeliveryTag firstGlove{10, 1, 80000, 1234};
// Equal to firstGlove in each value: a tag carries no file position, so two such deliveries share
// one tag.
const DeliveryTag sameGlove{10, 1, 80000, 1234};
const DeliveryTag helmet{10, 1, 80001, 777};
const DeliveryTag otherConsumers{10, 2, 80000, 1234};
const std::vector<DeliveryTag> firstConsumers{firstGlove, sameGlove, helmet};

// Probes in a fixed order, which the expected lists must follow; sameGlove is left out because it
// would report firstGlove's tag twice.
std::vector<DeliveryTag> tagged(const DeliveryTags &tags)
{
    std::vector<DeliveryTag> out;
    for (const DeliveryTag &t : {firstGlove, helmet, otherConsumers})
        if (tags.isTagged(t))
            out.push_back(t);
    return out;
}

} // namespace

TEST(DeliveryTagsTest, TheOperationsActOnTheConsumersDeliveries)
{
    struct TagOperationCase
    {
        const char *what;
        std::vector<DeliveryTag> before;
        std::function<void(DeliveryTags &)> operation;
        std::vector<DeliveryTag> after;
    };
    // In the reverse row the glove comes twice in firstConsumers yet ends tagged; flipping it once
    // per delivery would tag and untag it again.
    const TagOperationCase cases[] = {
        {"toggle tags", {}, [](DeliveryTags &t) { EXPECT_TRUE(t.toggle(helmet)); }, {helmet}},
        {"toggle untags", {helmet}, [](DeliveryTags &t) { EXPECT_FALSE(t.toggle(helmet)); }, {}},
        {"a shared tag: one toggle tags both",
         {},
         [](DeliveryTags &t) {
             t.toggle(firstGlove);
             EXPECT_TRUE(t.isTagged(sameGlove));
         },
         {firstGlove}},
        {"all drops another consumer's",
         {otherConsumers},
         [](DeliveryTags &t) { t.tagOnly(firstConsumers); },
         {firstGlove, helmet}},
        {"untag all", {firstGlove, otherConsumers}, [](DeliveryTags &t) { t.clear(); }, {}},
        {"reverse",
         {helmet, otherConsumers},
         [](DeliveryTags &t) { t.reverse(firstConsumers); },
         {firstGlove}},
    };
    for (const TagOperationCase &c : cases) {
        SCOPED_TRACE(c.what);
        DeliveryTags tags;
        // Toggling seeds the set only while `before` names a tag once; a repeat would take it off
        // again.
        for (const DeliveryTag &t : c.before)
            tags.toggle(t);
        c.operation(tags);
        EXPECT_EQ(tagged(tags), c.after);
    }
}

TEST(DeliveryTagsTest, TheShowModesCycleAndFilterRows)
{
    using Show = DeliveryTags::Show;
    EXPECT_EQ(DeliveryTags::next(Show::All), Show::Tagged);
    EXPECT_EQ(DeliveryTags::next(Show::Tagged), Show::Untagged);
    EXPECT_EQ(DeliveryTags::next(Show::Untagged), Show::All);
    EXPECT_STREQ(DeliveryTags::caption(Show::All), "Mostra Todos");
    EXPECT_STREQ(DeliveryTags::caption(Show::Tagged), "Mostra Marcados");
    EXPECT_STREQ(DeliveryTags::caption(Show::Untagged), "Mostra Desmarcados");
    struct ShowCase
    {
        Show mode;
        bool taggedRow, untaggedRow;
    };
    const ShowCase cases[] = {
        {Show::All, true, true}, {Show::Tagged, true, false}, {Show::Untagged, false, true}};
    for (const ShowCase &c : cases) {
        EXPECT_EQ(DeliveryTags::shows(c.mode, true), c.taggedRow);
        EXPECT_EQ(DeliveryTags::shows(c.mode, false), c.untaggedRow);
    }
}

TEST(DeliveryTagsTest, AConsumerIsHeldOnlyByHisOwnTags)
{
    DeliveryTags tags;
    tags.toggle(otherConsumers);
    EXPECT_TRUE(tags.holdsConsumer(10, 2));
    EXPECT_FALSE(tags.holdsConsumer(10, 1));
    // Department and consumer must both match: the tag is of 10 and 2, so 20 and 2 finds nothing.
    EXPECT_FALSE(tags.holdsConsumer(20, 2));
    tags.toggle(helmet);
    EXPECT_TRUE(tags.holdsConsumer(10, 1));
}
