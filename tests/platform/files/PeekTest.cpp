/*
 * Checks look-ups that fill chosen fields from a neighbouring record without moving the file. The
 * first test holds them against set() followed by next() or previous() from the same start values;
 * the one bounded to leading key components uses fixed codes. SetUp() stores nine items with
 * repeating groups and prices, and the helpers fill the shared record buffer, run one read and
 * turn the outcome into a code, 0 for none. The last tests cover scans that fill in a few fields,
 * and the refusal to write back a record read that way.
 */
#include "FilesFixture.h"

#include "platform/files/Peek.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

class PeekTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        files::Transaction tx({&ITEM}, 1);
        // Groups and prices repeat, some codes have no CA (left out of the Opt key).
        for (int codigo = 10; codigo <= 90; codigo += 10) {
            // The remainder by 30 gives three prices in turn: 10 costs 1.00, 20 costs 2.00, 30
            // costs 0.00, and 40 starts again at 1.00. The remainder by 20 puts 10, 30, 50, 70 and
            // 90 in G10 and the others in G0. Items 40 and 80 get no CA.
            const auto preco = QByteArray::number((codigo % 30) / 10.0, 'f', 2);
            ASSERT_TRUE(addItem(codigo, QStringLiteral("n%1").arg(codigo),
                                QStringLiteral("G%1").arg(codigo % 20), preco.constData(),
                                codigo % 40 == 0 ? QString() : QStringLiteral("C%1").arg(codigo)));
        }
        ASSERT_TRUE(tx.commit());
    }

    // The code set(key) and next()/previous() read from the start values, 0 for none.
    static int readBySet(const files::Key &key, const std::function<void(ItemRecord &)> &start,
                         bool forward)
    {
        // Cleared so that nothing but the start values places the read. readByPeek() does the
        // same, so a test may run the two in either order.
        auto &r = ITEM.rec();
        r.clear();
        start(r);
        ITEM.set(key);
        // 0 can stand for none because the stored codes begin at 10.
        return (forward ? ITEM.next() : ITEM.previous()) ? int(r.CODIGO) : 0;
    }

    static int readByPeek(const files::Key &key, const std::function<void(ItemRecord &)> &start,
                          bool forward)
    {
        auto &r = ITEM.rec();
        r.clear();
        start(r);
        const bool found = forward ? files::peekNext(ITEM, key, {&r.CODIGO})
                                   : files::peekPrevious(ITEM, key, {&r.CODIGO});
        // Result and error code must agree, so a look-up that failed for some other reason does
        // not pass as "none".
        EXPECT_EQ(found, files::errorCode() == 0);
        if (!found) {
            EXPECT_EQ(files::errorCode(), files::RecordNotAvailable);
        }
        return found ? int(r.CODIGO) : 0;
    }

    // The start values of a look-up.
    using Start = std::function<void(ItemRecord &)>;
    static Start code(int c)
    {
        return [c](ItemRecord &r) { r.CODIGO = c; };
    }
    static Start name(const char *n)
    {
        return [n](ItemRecord &r) { r.NOME = QString::fromLatin1(n); };
    }
    // The price is given in hundredths: 150 is 1.50.
    static Start group(const char *g, int cents)
    {
        return [g, cents](ItemRecord &r) {
            r.GRUPO = QString::fromLatin1(g);
            r.PRECO = rt::Decimal::fromUnits(cents, 2);
        };
    }
    static Start ca(const char *c)
    {
        return [c](ItemRecord &r) { r.CA = QString::fromLatin1(c); };
    }
};

TEST_F(PeekTest, FindsTheRecordThatSetAndNextOrPreviousRead)
{
    auto &r = ITEM.rec();
    struct Case
    {
        const char *what;
        const files::Key &key;
        Start start;
    };
    // Start values below, on, between and beyond the stored ones. clear(1) sets the highest value
    // a field can take, so from there only the way back finds a record, 90. The blank CA leads
    // forward to C10, as items without a CA are not in that key.
    const Case cases[] = {
        {"code below all", r.CHAVE_01, code(0)},
        {"code equal", r.CHAVE_01, code(50)},
        {"code between", r.CHAVE_01, code(55)},
        {"code above all", r.CHAVE_01, code(1000)},
        {"highest code", r.CHAVE_01, [](ItemRecord &r) { r.CODIGO.clear(1); }},
        {"name in other case", r.CHAVE_02, name("N50")},
        {"name between", r.CHAVE_02, name("N55")},
        {"group, price descending", r.CHAVE_03, group("G10", 100)},
        {"group, between prices", r.CHAVE_03, group("G10", 150)},
        {"group absent", r.CHAVE_03, group("G5", 0)},
        {"optional key past blanks", r.CHAVE_04, ca("")},
        {"optional key equal", r.CHAVE_04, ca("C50")},
    };
    for (const auto &c : cases) {
        for (bool forward : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (forward ? " forward" : " back"));
            // No codes are written down here: the ordinary read from the same start is the
            // measure, including where it finds nothing.
            EXPECT_EQ(readByPeek(c.key, c.start, forward), readBySet(c.key, c.start, forward));
        }
    }
}

// Bounded to the first components of the key: the record set() and next()/previous()
// would read when it shares them, none when the read would cross into other values.
TEST_F(PeekTest, WithinLeadingComponentsFindsNoNeighbour)
{
    auto &r = ITEM.rec();
    struct Case
    {
        const char *what;
        const files::Key &key;
        Start start;
        // A record equal to the start values counts both ways, so code 50 expects 50 twice. Among
        // equal records forward takes the first and back the last: G10 at 0.00 gives 30 and 90.
        int next, previous; // codes, 0 for none
    };
    // Group ascending, price descending: G0 is 20, 80 (2,00), 40 (1,00), 60 (0,00); G10
    // is 50 (2,00), 10, 70 (1,00), 30, 90 (0,00).
    const Case cases[] = {
        {"code equal", r.CHAVE_01, code(50), 50, 50},
        {"code absent", r.CHAVE_01, code(55), 0, 0},
        {"name in other case", r.CHAVE_02, name("N50"), 50, 50},
        {"name absent", r.CHAVE_02, name("N55"), 0, 0},
        {"group, between prices", r.CHAVE_03, group("G10", 150), 10, 50},
        {"group, at its lowest price", r.CHAVE_03, group("G10", 0), 30, 90},
        {"group, above its prices", r.CHAVE_03, group("G10", 300), 50, 0},
        {"group, below its prices", r.CHAVE_03, group("G0", -100), 0, 60},
        {"group absent", r.CHAVE_03, group("G5", 0), 0, 0},
        {"optional key equal", r.CHAVE_04, ca("C50"), 50, 50},
        {"optional key blank", r.CHAVE_04, ca(""), 0, 0},
    };
    for (const auto &c : cases) {
        for (bool forward : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (forward ? " forward" : " back"));
            r.clear();
            c.start(r);
            // One leading component is kept. G10 at 1.50 lies between 50 (2.00) and 10 (1.00), so
            // forward gives 10 and back gives 50. At 3.00 forward gives 50, but the record before
            // that is 60 of G0, so back gives none.
            const bool found = forward ? files::peekNextWithin(ITEM, c.key, 1, {&r.CODIGO})
                                       : files::peekPreviousWithin(ITEM, c.key, 1, {&r.CODIGO});
            EXPECT_EQ(found ? int(r.CODIGO) : 0, forward ? c.next : c.previous);
            EXPECT_EQ(files::errorCode(), found ? 0 : files::RecordNotAvailable);
        }
    }
}

TEST_F(PeekTest, ReadsOnlyItsFieldsAndLeavesTheCurrentRecordAndOrder)
{
    auto &r = ITEM.rec();
    r.CODIGO = 30;
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    // The position of record 30, which must still be the current one after a look-up that starts
    // from 70.
    const qint64 current = ITEM.pointer();

    r.CODIGO = 70;
    // Marks in two fields the look-up does not ask for; filling the whole buffer would overwrite
    // them.
    r.GRUPO = u"MEU";
    r.OBS = "minha";
    ASSERT_TRUE(files::peekNext(ITEM, r.CHAVE_01, {&r.NOME, &r.PRECO}));
    EXPECT_EQ(r.NOME.clipped(), u"n70");
    EXPECT_EQ(r.PRECO.value(), rt::Decimal::fromUnits(100, 2));
    EXPECT_EQ(r.GRUPO.clipped(), u"MEU");
    EXPECT_EQ(r.OBS.text(), u"minha");
    EXPECT_EQ(ITEM.pointer(), current);

    // The reading goes on from the record read before the look-up.
    ASSERT_TRUE(ITEM.next());
    // Had the look-up moved the file to 70, 80 would come here.
    EXPECT_EQ(int(r.CODIGO), 40);
}

// A scan of a few fields, in each order both ways, over more rows than one read ahead
// holds: the rows come as a whole-row scan gives them, their fields asked for filled in.
TEST_F(PeekTest, NarrowReadsScanAsWholeRowsDoWithOnlyTheirFields)
{
    {
        files::Transaction tx({&ITEM}, 1);
        // 80 rows more, 89 in all. The key on CA holds 87, as 40 and 80 have none, so scans in
        // each order stay above the 64 asserted below.
        for (int codigo = 100; codigo < 180; ++codigo)
            ASSERT_TRUE(addItem(codigo, QStringLiteral("m%1").arg(codigo),
                                QStringLiteral("G%1").arg(codigo % 3), codigo % 2 ? "1.50" : "2.00",
                                QStringLiteral("C%1").arg(codigo)));
        ASSERT_TRUE(tx.commit());
    }
    auto &r = ITEM.rec();
    struct Seen
    {
        int code;
        QString name;
        QString group;
        bool operator==(const Seen &) const = default;
    };
    const auto scan = [&](const files::Key &key, bool forward, bool narrow) {
        // Declared outside the `if` so that it lasts for set() and the whole scan; it ends on
        // return, and the next scan starts without it.
        std::optional<files::NarrowReads> only;
        if (narrow)
            only.emplace(ITEM, std::initializer_list<const files::FieldBase *>{&r.CODIGO, &r.NOME});
        r.clear();
        // Going back, the start must lie past the last record. The price runs downwards in
        // CHAVE_03, but the group comes first there, and its highest value settles the place.
        if (!forward)
            r.CODIGO.clear(1), r.NOME.clear(1), r.GRUPO.clear(1), r.PRECO.clear(1), r.CA.clear(1);
        ITEM.set(key);
        std::vector<Seen> seen;
        while (forward ? ITEM.next() : ITEM.previous()) {
            seen.push_back({int(r.CODIGO), r.NOME.clipped(), r.GRUPO.clipped()});
            // CHAVE_01 and CHAVE_02 hold neither CA nor the memo, and neither was asked for, so
            // both must come blank. CHAVE_04 is outside the check because it is the key on CA.
            if (narrow && key.index() < r.CHAVE_03.index())
                EXPECT_TRUE(r.CA.clipped().isEmpty() && r.OBS.text().isEmpty()) << int(r.CODIGO);
            if (!narrow || key.index() != r.CHAVE_03.index())
                seen.back().group.clear(); // the group only where the order holds it
        }
        // The loop ends in the same way at the last record and on a failed read; the error code
        // tells them apart.
        EXPECT_EQ(files::errorCode(), files::RecordNotAvailable);
        return seen;
    };
    for (const files::Key *key : {&r.CHAVE_01, &r.CHAVE_02, &r.CHAVE_03, &r.CHAVE_04}) {
        for (bool forward : {true, false}) {
            SCOPED_TRACE("key " + std::to_string(key->index()) + (forward ? " forward" : " back"));
            const auto whole = scan(*key, forward, false);
            const auto narrow = scan(*key, forward, true);
            ASSERT_GT(whole.size(), 64u);
            // An ASSERT, because the loop below uses one index for both lists.
            ASSERT_EQ(narrow.size(), whole.size());
            for (size_t i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(narrow[i].code, whole[i].code) << i;
                EXPECT_EQ(narrow[i].name, whole[i].name) << i;
            }
        }
    }
    // Past the scope, whole rows again.
    r.clear();
    r.CODIGO = 120;
    ITEM.set(r.CHAVE_01);
    ASSERT_TRUE(ITEM.next());
    // CA was not among the narrow fields, so finding it filled shows that the whole row was read.
    EXPECT_EQ(r.CA.clipped(), u"C120");
}

// A record read in part would blank its other fields if written back: the write is
// refused and the row stays as it was.
TEST_F(PeekTest, NarrowReadRecordIsNotWrittenBack)
{
    auto &r = ITEM.rec();
    r.CODIGO = 20;
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    // Gives record 20 a memo, so that the buffer holds something that could carry over to record
    // 30.
    r.OBS = "nota";
    ASSERT_TRUE(ITEM.put());
    {
        // Lasts to the end of this block, so the get() after it reads the whole row.
        files::NarrowReads only(ITEM, {&r.CODIGO, &r.PRECO});
        // The memo of the record read before is not taken for this one's.
        r.CODIGO = 30;
        ITEM.set(r.CHAVE_01);
        ASSERT_TRUE(ITEM.next());
        ASSERT_EQ(int(r.CODIGO), 30);
        EXPECT_TRUE(r.OBS.text().isEmpty());
        EXPECT_TRUE(r.NOME.clipped().isEmpty());
        // PRECO is one of the fields that were read, yet the put is refused: NOME is blank in the
        // buffer and would be stored so.
        r.PRECO = rt::Decimal::fromUnits(999, 2);
        EXPECT_FALSE(ITEM.put());
        EXPECT_NE(files::errorCode(), 0);
        EXPECT_TRUE(files::error().contains(u"lido só em parte")) << files::error().toStdString();
    }
    r.clear();
    r.CODIGO = 30;
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    EXPECT_EQ(r.NOME.clipped(), u"n30");
    // Item 30 was stored at 0.00 (30 % 30 is 0); the 9.99 of the refused put must not show.
    EXPECT_EQ(r.PRECO.value(), rt::Decimal::fromUnits(0, 2));
    // Read whole, it is written as ever.
    r.PRECO = rt::Decimal::fromUnits(999, 2);
    EXPECT_TRUE(ITEM.put());
}

} // namespace
