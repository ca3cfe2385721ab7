#include "FilesFixture.h"

#include <tuple>
#include <vector>

namespace {

// A product's days per room, as the stock positions are kept.
struct ShelfRecord : files::Record<ShelfRecord>
{
    files::UShortField ROOM{this, "ROOM"};
    files::StringField CODE{this, "CODE", 6};
    files::LongField DAY{this, "DAY"};
    files::LongField QTY{this, "QTY"};
    files::Key BYDAY{this, "BYDAY", {ROOM, CODE, DAY}, files::Dup | files::NoCase | files::Opt};
    files::Key LATEST{this, "LATEST", {ROOM, CODE, files::descending(DAY)}, files::Dup};
};

files::File<ShelfRecord> SHELF{"SHELF", "SHE"};

class WithinReadTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        SHELF.setName(pathOf("SHELF"));
        ASSERT_TRUE(SHELF.create());
        ASSERT_TRUE(SHELF.open());
        files::Transaction tx({&SHELF}, 1);
        // Codes stored in either case; "B1" holds more days than any read-ahead batch.
        const std::vector<std::tuple<int, const char *, int>> runs = {
            {1, "A1", 3}, {1, "a1", 5}, {1, "B1", 300}, {2, "A1", 4}, {1, "C1", 1}};
        int qty = 0;
        for (const auto &[room, code, days] : runs)
            for (int day = 1; day <= days; ++day) {
                auto &r = SHELF.rec();
                r.clear();
                r.ROOM = room;
                r.CODE = QString::fromLatin1(code);
                r.DAY = day * 10;
                r.QTY = ++qty;
                ASSERT_TRUE(SHELF.add());
                rows.push_back({room, QString::fromLatin1(code).toUpper(), day * 10, qty});
            }
        ASSERT_TRUE(tx.commit());
    }

    using Row = std::tuple<int, QString, int, int>; // room, code, day, qty
    std::vector<Row> rows;

    // The quantities next() serves after setWithin() from (room, code, day).
    std::vector<int> readWithin(const files::Key &key, int leading, int room, const char *code,
                                int day)
    {
        auto &r = SHELF.rec();
        r.clear();
        r.ROOM = room;
        r.CODE = QString::fromLatin1(code);
        r.DAY = day;
        SHELF.setWithin(key, leading);
        std::vector<int> out;
        while (SHELF.next())
            out.push_back(r.QTY);
        EXPECT_EQ(files::errorCode(), files::RecordNotAvailable);
        return out;
    }

    // The same from the rows kept here: those whose first `leading` values equal, at or
    // after (room, code, day), in key order.
    std::vector<int> expected(int leading, int room, const char *code, int day) const
    {
        std::vector<Row> sorted = rows;
        std::sort(sorted.begin(), sorted.end(), [](const Row &a, const Row &b) {
            return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a)) <
                   std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b), std::get<3>(b));
        });
        const Row from{room, QString::fromLatin1(code).toUpper(), day, 0};
        std::vector<int> out;
        for (const Row &row : sorted) {
            if (std::tie(std::get<0>(row), std::get<1>(row), std::get<2>(row)) <
                std::tie(std::get<0>(from), std::get<1>(from), std::get<2>(from)))
                continue;
            if (std::get<0>(row) != room ||
                (leading >= 2 && std::get<1>(row) != std::get<1>(from)) ||
                (leading >= 3 && std::get<2>(row) != day))
                continue;
            out.push_back(std::get<3>(row));
        }
        return out;
    }
};

// Only the records whose leading key values equal the buffer's, from its values on, in
// key order and across read-ahead batches; then 33, with no record of the next value read.
TEST_F(WithinReadTest, ServesTheLeadingValuesAlone)
{
    struct Case
    {
        int leading, room;
        const char *code;
        int day;
    };
    const auto &key = SHELF.rec().BYDAY;
    for (const Case c :
         {Case{2, 1, "a1", 0}, Case{2, 1, "A1", 30}, Case{2, 1, "a1", 51}, Case{2, 1, "B1", 2000},
          Case{2, 1, "B1", 0}, Case{2, 1, "Z9", 0}, Case{2, 3, "A1", 0}, Case{1, 1, "B1", 2990},
          Case{3, 1, "A1", 20}, Case{3, 1, "A1", 25}}) {
        EXPECT_EQ(readWithin(key, c.leading, c.room, c.code, c.day),
                  expected(c.leading, c.room, c.code, c.day))
            << c.leading << " " << c.room << " " << c.code << " " << c.day;
        EXPECT_FALSE(SHELF.next()) << "stays at the end";
    }
    // Past the last one, the buffer holds that record: nothing of the next value came in.
    readWithin(key, 2, 1, "A1", 0);
    EXPECT_EQ(SHELF.rec().CODE.clipped().toUpper(), u"A1");
    EXPECT_EQ(int(SHELF.rec().DAY), 50);
}

// Going back reads on as after SET; a key with a descending component reads on past the
// leading values, as after SET, for the caller to check.
TEST_F(WithinReadTest, BackAndDescendingKeysReadOnAsAfterSet)
{
    auto &r = SHELF.rec();
    r.clear();
    r.ROOM = 1;
    r.CODE = u"B1"_s;
    r.DAY = 10;
    SHELF.setWithin(r.BYDAY, 2);
    ASSERT_TRUE(SHELF.next());
    ASSERT_TRUE(SHELF.previous());
    EXPECT_EQ(r.CODE.clipped().toUpper(), u"A1") << "the record before B1's first";

    r.clear();
    r.ROOM = 1;
    r.CODE = u"A1"_s;
    r.DAY = 20;
    SHELF.setWithin(r.LATEST, 2);
    std::vector<QString> codes;
    while (SHELF.next() && codes.size() < 20)
        codes.push_back(r.CODE.clipped());
    ASSERT_FALSE(codes.empty());
    EXPECT_NE(codes.back().toUpper(), u"A1") << "ran on into the next code";
}

} // namespace
