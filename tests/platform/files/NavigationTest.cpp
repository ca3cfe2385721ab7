/*
 * Checks that reading forward and backward gives exactly the records, in exactly the order, that a
 * plain in-memory model predicts. SetUp() writes 300 records to ITEM and keeps a copy of each in
 * `items`; the tests sort or filter that copy, place the file with set(), setEqual(),
 * setRecordOrder() or reset(), and compare what read() collects. Reads overwrite the fields of
 * ITEM.rec(), which also carry the start value, so the fields are filled again before a new
 * positioning. Several tests write from a second context while a read is under way, to see that
 * rows read ahead do not hide the change.
 */
#include "FilesFixture.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// The model of one stored record. The price is kept in whole cents so that it compares exactly,
// and `position` is filled in once the record has been added.
struct Item
{
    int codigo;
    QString grupo;
    int cents;
    qint64 position;
};

class NavigationTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // 300 records in scrambled order, so that reads cross every read-ahead batch.
        files::Transaction tx({&ITEM}, 1);
        for (int i = 0; i < 300; ++i) {
            // 7919 shares no factor with 1000, so the 300 codes are all different: 1, 920, 839 and
            // so on. Group and cents depend only on the code modulo 100, and each remainder turns
            // up three times, so every group and price pair in use has exactly three records.
            // Codes 1, 901 and 801, for instance, are all G1 at 0.37.
            const int codigo = (i * 7919) % 1000 + 1;
            Item item{codigo, QStringLiteral("G%1").arg(codigo % 4), (codigo * 37) % 50, 0};
            const auto preco = QByteArray::number(item.cents / 100.0, 'f', 2);
            ASSERT_TRUE(addItem(codigo, QStringLiteral("N%1").arg(codigo), item.grupo, preco));
            // Taken straight after the add, while the new record is still the current one.
            item.position = ITEM.pointer();
            items.push_back(item);
        }
        ASSERT_TRUE(tx.commit());
    }

    // The order expected of CHAVE_03: group ascending, price descending, equal pairs by position.
    // Negating the cents turns the descending part into an ordinary ascending comparison.
    static auto byGroup(const Item &i) { return std::tuple(i.grupo, -i.cents, i.position); }

    // Collects codes until `limit` is reached or a read fails. The size is tested first, so a full
    // result makes no extra read and leaves the file on the last record returned, and a limit of 0
    // reads nothing. The default is above the number of records these tests store, so it means "to
    // the end", where the failed read leaves its error code.
    std::vector<int> read(bool forward, int limit = 1000)
    {
        std::vector<int> out;
        while (int(out.size()) < limit && (forward ? ITEM.next() : ITEM.previous()))
            out.push_back(ITEM.rec().CODIGO);
        return out;
    }

    std::vector<Item> items;
};

TEST_F(NavigationTest, KeyOrderFromAnyStartValueBothWays)
{
    auto sorted = items;
    std::sort(sorted.begin(), sorted.end(), [](auto &a, auto &b) { return a.codigo < b.codigo; });
    // The values cover both ends, codes that exist and gaps between them. Code 2 is not stored, so
    // from 2 the forward read begins at 4 and the backward read gives just 1. The highest code is
    // 997, so from 998 on nothing lies ahead and everything lies behind.
    for (int start : {0, 1, 2, 500, 501, 998, 999, 1000, 1001}) {
        std::vector<int> up, down;
        for (auto &i : sorted)
            if (i.codigo >= start)
                up.push_back(i.codigo);
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
            if (it->codigo <= start)
                down.push_back(it->codigo);
        ITEM.rec().CODIGO = start;
        ITEM.set(ITEM.rec().CHAVE_01);
        EXPECT_EQ(read(true), up) << "next from " << start;
        // Set again because the forward read left the last code it reached in this field.
        ITEM.rec().CODIGO = start;
        ITEM.set(ITEM.rec().CHAVE_01);
        EXPECT_EQ(read(false), down) << "previous from " << start;
        EXPECT_EQ(files::errorCode(), files::RecordNotAvailable);
    }
}

TEST_F(NavigationTest, MixedDirectionKeyWithDuplicates)
{
    auto sorted = items;
    std::sort(sorted.begin(), sorted.end(),
              [](auto &a, auto &b) { return byGroup(a) < byGroup(b); });
    struct Start
    {
        const char *grupo;
        int cents;
    };
    // Starts before, between and after the stored values. G1 has only odd cents, so from G1 at 20
    // the forward read begins at 19 and the backward one at 21, prices being in descending order.
    // An empty group comes before everything and G9 after everything.
    for (auto s : {Start{"G0", 49}, Start{"G1", 20}, Start{"G2", 0}, Start{"G3", 100}, Start{"", 0},
                   Start{"G9", 0}}) {
        // Position is left out, so all records equal to the start value count as reached in both
        // directions.
        const auto key = std::tuple(QString::fromLatin1(s.grupo), -s.cents);
        std::vector<int> up, down;
        for (auto &i : sorted)
            if (std::tuple(i.grupo, -i.cents) >= key)
                up.push_back(i.codigo);
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
            if (std::tuple(it->grupo, -it->cents) <= key)
                down.push_back(it->codigo);
        auto &r = ITEM.rec();
        r.GRUPO = QString::fromLatin1(s.grupo);
        r.PRECO = rt::Decimal::fromUnits(s.cents, 2);
        ITEM.set(r.CHAVE_03);
        EXPECT_EQ(read(true), up) << s.grupo << " " << s.cents;
        r.GRUPO = QString::fromLatin1(s.grupo);
        r.PRECO = rt::Decimal::fromUnits(s.cents, 2);
        ITEM.set(r.CHAVE_03);
        EXPECT_EQ(read(false), down) << s.grupo << " " << s.cents;
    }
}

TEST_F(NavigationTest, TurningBackAndPastTheEnds)
{
    auto sorted = items;
    std::sort(sorted.begin(), sorted.end(), [](auto &a, auto &b) { return a.codigo < b.codigo; });
    ITEM.setKeyOrder(ITEM.rec().CHAVE_01);
    const auto first40 = read(true, 40);
    ASSERT_EQ(first40.size(), 40u);
    // After 40 reads the file stands on index 39, so PREVIOUS gives 38, and the next two NEXT give
    // 39 and 40.
    EXPECT_EQ(read(false, 1), std::vector<int>{sorted[38].codigo});
    EXPECT_EQ(read(true, 2), (std::vector<int>{sorted[39].codigo, sorted[40].codigo}));

    read(true);
    EXPECT_FALSE(ITEM.next());
    // A failed NEXT leaves the file past the last record, not on it, so PREVIOUS returns that last
    // record itself.
    EXPECT_EQ(read(false, 1), std::vector<int>{sorted.back().codigo});

    // From the start value of the highest possible key, PREVIOUS gives the last record.
    ITEM.rec().CODIGO.clear(1);
    ITEM.set(ITEM.rec().CHAVE_01);
    EXPECT_EQ(read(false, 1), std::vector<int>{sorted.back().codigo});
}

TEST_F(NavigationTest, RecordOrderAndPositions)
{
    ITEM.setRecordOrder();
    const auto all = read(true);
    ASSERT_EQ(all.size(), items.size());
    // Record order follows position, which here is the order in which SetUp() added the records.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(all[i], items[i].codigo);

    // The given position is included: its own record is the first one read.
    ITEM.setRecordOrder(items[100].position);
    EXPECT_EQ(read(true, 1), std::vector<int>{items[100].codigo});

    ASSERT_TRUE(ITEM.getPosition(items[7].position));
    EXPECT_EQ(int(ITEM.rec().CODIGO), items[7].codigo);
    EXPECT_EQ(ITEM.pointer(), items[7].position);
    EXPECT_EQ(ITEM.bytes(), ItemRecord::recordLayout().recordSize);
    // Must be remembered before the current record is dropped below; reget() and reset() both go
    // back to it.
    const auto where = ITEM.position(ITEM.rec().CHAVE_02);

    // Position 0 succeeds but leaves no current record, so the put() that follows has nothing to
    // write to.
    ASSERT_TRUE(ITEM.getPosition(0));
    EXPECT_EQ(ITEM.pointer(), 0);
    EXPECT_FALSE(ITEM.put());
    EXPECT_EQ(files::errorCode(), files::RecordNotAvailable);

    ASSERT_TRUE(ITEM.reget(ITEM.rec().CHAVE_02, where));
    EXPECT_EQ(int(ITEM.rec().CODIGO), items[7].codigo);

    // RESET: the next NEXT in that key's order starts at the remembered record.
    ASSERT_TRUE(ITEM.reset(ITEM.rec().CHAVE_02, where));
    EXPECT_EQ(read(true, 1), std::vector<int>{items[7].codigo});

    EXPECT_FALSE(ITEM.getPosition(99999));
    EXPECT_EQ(files::errorCode(), files::RecordNotFound);
}

TEST_F(NavigationTest, DuplicatesResumeAtTheGivenPosition)
{
    // Every record of one group and price, then SET(key, key, position) on the middle one.
    std::vector<const Item *> same;
    // Collects all records sharing the group and price of `a`. They come in position order,
    // because `items` is in the order of adding.
    for (auto &a : items) {
        same.clear();
        for (auto &i : items)
            if (i.grupo == a.grupo && i.cents == a.cents)
                same.push_back(&i);
        if (same.size() >= 3)
            break;
    }
    // Stops the test before same[1] is used if no group is large enough.
    ASSERT_GE(same.size(), 3u);
    auto &r = ITEM.rec();
    r.GRUPO = same[1]->grupo;
    r.PRECO = rt::Decimal::fromUnits(same[1]->cents, 2);
    // The values alone would start at the first of the equal records; the position moves the start
    // to the second. With codes 1, 901 and 801 the read must give 901.
    ITEM.set(r.CHAVE_03, same[1]->position);
    EXPECT_EQ(read(true, 1), std::vector<int>{same[1]->codigo});
}

// The rows read ahead after each positioning are sized on the reads before it: short
// lookups, groups of every length and whole scans, one after the other, both ways,
// each give exactly the rows in key order from its start value.
TEST_F(NavigationTest, PositioningsOfEveryLengthReadTheRowsInOrder)
{
    std::vector<int> codes;
    for (const auto &i : items)
        codes.push_back(i.codigo);
    std::sort(codes.begin(), codes.end());
    struct NavigationRead
    {
        size_t from; // index of the start value in key order
        int rows;
        bool forward;
    };
    // Short and long reads alternate, so a size learnt from one positioning is wrong for the next.
    // {200, 0} positions without reading, and {280, 30} runs off the end, where 20 rows are left.
    const NavigationRead reads[] = {
        {10, 1, true},     {20, 1, true},   {30, 11, true},    {50, 11, true},  {70, 3, true},
        {0, 300, true},    {5, 1, true},    {100, 40, true},   {150, 2, false}, {299, 300, false},
        {40, 12, true},    {60, 12, false}, {200, 0, true},    {250, 1, true},  {280, 30, true},
        {299, 200, false}, {10, 150, true}, {200, 120, false}, {30, 1, false},  {31, 2, false},
    };
    auto &r = ITEM.rec();
    for (const NavigationRead &step : reads) {
        r.CODIGO = codes[step.from];
        ITEM.set(r.CHAVE_01);
        std::vector<int> expected;
        for (int k = 0; k < step.rows; ++k) {
            // Worked out in a signed type, so that stepping back below index 0 gives a negative
            // number rather than wrapping round.
            const long at = long(step.from) + (step.forward ? k : -k);
            if (at < 0 || at >= long(codes.size()))
                break;
            expected.push_back(codes[size_t(at)]);
        }
        EXPECT_EQ(read(step.forward, step.rows), expected)
            << "from " << step.from << ", " << step.rows << " rows";
    }
}

// Rows read ahead stay across writes to other files, and a write to this file by
// another context of the process shows at the next read.
TEST_F(NavigationTest, ReadAheadKeepsOtherFilesWritesAndSeesThisFilesOwn)
{
    ASSERT_TRUE(LOG.create());
    ASSERT_TRUE(LOG.open());
    std::vector<int> codes;
    for (const auto &i : items)
        codes.push_back(i.codigo);
    std::sort(codes.begin(), codes.end());
    ITEM.setKeyOrder(ITEM.rec().CHAVE_01);
    std::vector<int> seen;
    QString renamed;
    while (ITEM.next()) {
        seen.push_back(ITEM.rec().CODIGO);
        // The fifth row was not touched, so it must still carry the name SetUp() gave it.
        if (seen.size() == 5)
            renamed = ITEM.rec().NOME.clipped(); // unchanged so far
        if (seen.size() == 6) {
            EXPECT_EQ(ITEM.rec().NOME.clipped(), u"OUTRO NOME");
        }
        auto &log = LOG.rec();
        log.clear();
        log.CODIGO = ITEM.rec().CODIGO;
        ASSERT_TRUE(LOG.add());
        // After the fourth row, the sixth, codes[5], is renamed from another context. One
        // unchanged row lies between, so the new name has to appear on a row that may already have
        // been read ahead.
        if (seen.size() == 4) {
            rt::Context other;
            // Makes `other` current until the end of the block, so ITEM here is that context's own
            // opening and the outer loop keeps its place.
            rt::ContextScope scope(other);
            ASSERT_TRUE(ITEM.open());
            auto &r = ITEM.rec();
            r.CODIGO = codes[5];
            ASSERT_TRUE(ITEM.get(r.CHAVE_01));
            r.NOME = u"OUTRO NOME"_s;
            ASSERT_TRUE(ITEM.put());
            ITEM.close();
        }
    }
    EXPECT_EQ(seen, codes);
    EXPECT_EQ(LOG.records(), qint64(codes.size()));
    EXPECT_EQ(renamed, QStringLiteral("N%1").arg(codes[4]));
}

// SET bounded to one key value: the equal records alone, in key order, then 33; a
// record added meanwhile by another context still shows.
TEST_F(NavigationTest, EqualReadServesTheRecordsOfOneKeyValueAlone)
{
    auto &r = ITEM.rec();
    struct Case
    {
        const char *grupo;
        int cents;
    };
    // Only G2 at 0 has records: codes 250, 150 and 50, in position order. The other pairs match
    // nothing, as G0 has even cents, G1 odd ones, no price reaches 51 and there is no G9, so their
    // reads must end at once.
    for (const Case c :
         {Case{"G1", 10}, Case{"G2", 0}, Case{"G0", 49}, Case{"G3", 51}, Case{"G9", 10}}) {
        std::vector<int> expected; // same values: position order
        for (const auto &i : items)
            if (i.grupo == QLatin1StringView(c.grupo) && i.cents == c.cents)
                expected.push_back(i.codigo);
        r.clear();
        r.GRUPO = QString::fromLatin1(c.grupo);
        r.PRECO = rt::Decimal::fromUnits(c.cents, 2);
        ITEM.setEqual(r.CHAVE_03);
        EXPECT_EQ(read(true), expected) << c.grupo << " " << c.cents;
        EXPECT_EQ(files::errorCode(), files::RecordNotAvailable);
        // A further NEXT must not slip on to the records of the following key value.
        EXPECT_FALSE(ITEM.next()) << "stays at the end";
    }

    // A unique key that ignores case: "n5" is the record "N5".
    r.clear();
    r.NOME = u"n"_s + QString::number(items[5].codigo);
    ITEM.setEqual(r.CHAVE_02);
    EXPECT_EQ(read(true), std::vector<int>{items[5].codigo});

    r.clear();
    r.GRUPO = items[0].grupo;
    r.PRECO = rt::Decimal::fromUnits(items[0].cents, 2);
    ITEM.setEqual(r.CHAVE_03);
    // Reads to the end first, so the record added next arrives after the file has already reported
    // that there are no more.
    const std::vector<int> before = read(true);
    rt::Context other;
    in(other, [&] {
        ASSERT_TRUE(ITEM.open());
        // Same group and price as the records just read, with a later position, so it belongs
        // right after them.
        ASSERT_TRUE(addItem(5000, u"NOVO"_s, items[0].grupo,
                            QByteArray::number(items[0].cents / 100.0, 'f', 2)));
        ITEM.close();
    });
    ASSERT_TRUE(ITEM.next()) << "a record added after the last one read";
    EXPECT_EQ(int(ITEM.rec().CODIGO), 5000);
    EXPECT_FALSE(ITEM.next());
    EXPECT_FALSE(before.empty());
}

// More equal records than any read-ahead batch, between other values.
TEST_F(NavigationTest, EqualReadCrossesEveryBatch)
{
    std::vector<int> expected;
    {
        files::Transaction tx({&ITEM}, 1);
        for (int i = 0; i < 400; ++i) {
            // Two of every three records are SAME, 266 in all, starting with 2001, 2002 and 2004.
            // SAMF comes directly after SAME in the key, so a read going too far would pick up
            // codes that are not expected.
            const bool same = i % 3 != 0;
            ASSERT_TRUE(addItem(2000 + i, QStringLiteral("M%1").arg(i),
                                same ? u"SAME"_s : u"SAMF"_s, "1.25"));
            if (same)
                expected.push_back(2000 + i);
        }
        ASSERT_TRUE(tx.commit());
    }
    auto &r = ITEM.rec();
    r.clear();
    r.GRUPO = u"SAME"_s;
    r.PRECO = rt::Decimal::fromUnits(125, 2);
    ITEM.setEqual(r.CHAVE_03);
    EXPECT_EQ(read(true), expected);
    // Going back reads on as after SET, past the equal records.
    ITEM.setEqual(r.CHAVE_03);
    ASSERT_TRUE(ITEM.next());
    ASSERT_TRUE(ITEM.next());
    // The file stood on the second equal record, so this returns to the first.
    ASSERT_TRUE(ITEM.previous());
    EXPECT_EQ(int(ITEM.rec().CODIGO), expected[0]);
    // Leaves the equal records at their lower end and reaches the record before them in the key,
    // one of group G3.
    ASSERT_TRUE(ITEM.previous());
    EXPECT_NE(ITEM.rec().GRUPO.clipped(), u"SAME");
}

} // namespace
