#include "MovementFixture.h"
#include "StockRecords.h"

#include "inventory/PeriodDeletion.h"
#include "stock/BalanceRebuild.h"

#include "data/files/ABERTURA.h"
#include "data/files/COMPRAS.h"
#include "data/integrity/CascadeRoutines.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/ProcessDeclaration.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <array>

using namespace data;

namespace {

constexpr int32_t august1 = 80001, august3 = 80003, august5 = 80005, august6 = 80006,
                  august7 = 80007, august31 = 80031;

// Stock that no opening or position explains, met by the postings, a rebuild and the
// deletion of a period: every day starts from a record.
class RestOpeningTest : public MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        createCascadeFiles();
        shell::bindProgramGlobals();
        shell::run::processTickInterval = 1;
        ASSERT_TRUE(work.isValid());
    }
    void TearDown() override
    {
        shell::run::processTickInterval = 50;
        MovementFixture::TearDown();
    }

    bool rebuild(int32_t from, int32_t to)
    {
        stock::BalanceRebuild run(1, from, to, work.path());
        run.sliceMillis = 50;
        return QCoro::waitFor(run.run());
    }

    QTemporaryDir work;
};

struct SameDayCase
{
    const char *what;
    std::vector<std::array<const char *, 3>> items; // quantity, price, total
};

void PrintTo(const SameDayCase &c, std::ostream *out)
{
    *out << c.what;
}

class RestOpeningDayTest : public RestOpeningTest, public testing::WithParamInterface<SameDayCase>
{
};

// 10 at 5,00 held with no position, bought 5 at 8,00 and 5 at 10,00 on one day:
// (50 + 40 + 50) / 20 = 7,00, however the day's purchases are posted; the 10 become an
// opening of their own, and a rebuild changes nothing.
TEST_P(RestOpeningDayTest, ADayWithNoEarlierPositionStartsFromTheStocksOpening)
{
    addProduct(1, u"LUVA"_qs, 1, "10", "5.00");
    ASSERT_EQ(newPurchase(1, august5), 0);
    for (const auto &[quantity, price, total] : GetParam().items)
        ASSERT_EQ(newPurchaseItem(u"LUVA"_qs, quantity, price, total), 0);
    EXPECT_EQ(stockOf(u"LUVA"_qs), u"20.0000 7.00"_qs);
    EXPECT_EQ(position(1, u"LUVA"_qs, august5)->average, d("7.00"));
    EXPECT_EQ(openings(), QStringList{u"1/LUVA/4 10.0000 5.00"_qs});
    const QStringList posted = positions();
    for (const int32_t from : {august3, 0}) {
        ASSERT_TRUE(rebuild(from, august7));
        EXPECT_EQ(positions(), posted) << from;
        EXPECT_EQ(stockOf(u"LUVA"_qs), u"20.0000 7.00"_qs) << from;
    }
    EXPECT_EQ(openings(), QStringList{u"1/LUVA/4 10.0000 5.00"_qs});
}

INSTANTIATE_TEST_SUITE_P(
    Postings, RestOpeningDayTest,
    testing::Values(SameDayCase{"two items", {{"5", "8.0000", "40.00"}, {"5", "10.0000", "50.00"}}},
                    SameDayCase{"one item", {{"10", "9.0000", "90.00"}}}));

// A product whose stock no record explains and that is sent out before its first
// position: the rest opens at the average that position started from.
TEST_F(RestOpeningTest, AMovementBeforeTheFirstPositionStartsFromWhatItStartedFrom)
{
    addProduct(1, u"LUVA"_qs, 1, "10", "6.00");
    addPosition(1, u"LUVA"_qs, august7, "10", "6.00"); // an older folder: no opening, no sums
    ASSERT_EQ(newPurchase(1, august5), 0);
    ASSERT_EQ(newPurchaseItem(u"LUVA"_qs, "10", "8.0000", "80.00"), 0);
    EXPECT_EQ(openings(), QStringList{u"1/LUVA/4 10.0000 6.00"_qs});
    EXPECT_EQ(stockOf(u"LUVA"_qs), u"20.0000 7.00"_qs); // (60 + 80) / 20
    EXPECT_EQ(position(1, u"LUVA"_qs, august7)->average, d("7.00"));
}

struct OpenedFirstDayCase
{
    const char *what;
    bool openingBetween; // an opening of 06/08 with no position of its own
};

void PrintTo(const OpenedFirstDayCase &c, std::ostream *out)
{
    *out << c.what;
}

class OpenedFirstDayTest : public RestOpeningTest,
                           public testing::WithParamInterface<OpenedFirstDayCase>
{
};

// 10 at 6,00 counted by an opening of 07/08, bought 10 at 8,00 on 05/08: the opening
// explains 07/08, so 05/08 starts from nothing, no opening is added and the count stands,
// whatever other opening lies between.
TEST_P(OpenedFirstDayTest, AMovementBeforeAnOpenedFirstPositionStartsFromNothing)
{
    addProduct(1, u"LUVA"_qs, 1, "10", "6.00");
    addOpening(1, u"LUVA"_qs, august7, "10", "6.00");
    if (GetParam().openingBetween) {
        rt::Context other;
        rt::ContextScope in(other);
        writeOpening({1, u"LUVA"_qs, august6, d("3"), d("4.00"), {}});
    }
    const QStringList before = openings();
    ASSERT_EQ(newPurchase(1, august5), 0);
    ASSERT_EQ(newPurchaseItem(u"LUVA"_qs, "10", "8.0000", "80.00"), 0);
    EXPECT_EQ(openings(), before);
    const auto bought = position(1, u"LUVA"_qs, august5);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->saldo, d("10"));
    EXPECT_EQ(bought->average, d("8.00"));
    EXPECT_EQ(stockOf(u"LUVA"_qs), u"10.0000 6.00"_qs);
}

INSTANTIATE_TEST_SUITE_P(Openings, OpenedFirstDayTest,
                         testing::Values(OpenedFirstDayCase{"that day's alone", false},
                                         OpenedFirstDayCase{"another between", true}));

struct DeletionCase
{
    const char *what;
    bool throughTheDeletion; // else the bare cascade: the document and its items alone
};

void PrintTo(const DeletionCase &c, std::ostream *out)
{
    *out << c.what;
}

class DeletedPeriodTest : public RestOpeningTest, public testing::WithParamInterface<DeletionCase>
{
};

// Room 1: bought 12 at 5,00 on 03/08 and 8 at 10,00 on 07/08: 20 at 7,00. The movements
// of 01/08 to 05/08 deleted, a rebuild of August keeps 07/08 and the product at 20 at
// 7,00, and so does a rebuild of the deleted days alone.
TEST_P(DeletedPeriodTest, ARebuildAfterTheDeletionKeepsTheLaterDays)
{
    addProduct(1, u"P"_qs, 1, "0", "0");
    ASSERT_EQ(newPurchase(1, august3), 0);
    ASSERT_EQ(newPurchaseItem(u"P"_qs, "12", "5.0000", "60.00"), 0);
    ASSERT_EQ(newPurchase(2, august7), 0);
    ASSERT_EQ(newPurchaseItem(u"P"_qs, "8", "10.0000", "80.00"), 0);
    ASSERT_EQ(stockOf(u"P"_qs), u"20.0000 7.00"_qs);

    if (GetParam().throughTheDeletion) {
        shell::SelectionRanges::Numero1 = 1;
        shell::SelectionRanges::Numero2 = 1;
        shell::SelectionRanges::Data1 = august1;
        shell::SelectionRanges::Data2 = august5;
        QCoro::waitFor(inventory::deletePeriodMovements());
        // The day after the period opens at the balance it had: nothing else changes (the
        // opening of nothing before every movement keeps the cost price P had before its
        // first purchase raised it).
        EXPECT_EQ(openings(), (QStringList{u"1/P/4 0.0000 0.00"_qs, u"1/P/80006 12.0000 5.00"_qs}));
    } else {
        readPurchase(1);
        ASSERT_EQ(QCoro::waitFor(CascadeDelete(COMPRAS)), 0);
    }
    ASSERT_EQ(purchases().size(), 1);
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.front().text);
    ASSERT_TRUE(rebuild(august1, august31));
    EXPECT_EQ(position(1, u"P"_qs, august7)->saldo, d("20"));
    EXPECT_EQ(position(1, u"P"_qs, august7)->average, d("7.00"));
    EXPECT_EQ(stockOf(u"P"_qs), u"20.0000 7.00"_qs);
    const QStringList rebuilt = positions();
    for (const auto &[from, to] : {std::pair(august1, august31), std::pair(august1, august5)}) {
        ASSERT_TRUE(rebuild(from, to));
        EXPECT_EQ(positions(), rebuilt) << to;
        EXPECT_EQ(stockOf(u"P"_qs), u"20.0000 7.00"_qs) << to;
    }
}

INSTANTIATE_TEST_SUITE_P(Deletions, DeletedPeriodTest,
                         testing::Values(DeletionCase{"through the deletion", true},
                                         DeletionCase{"bare cascade", false}));

} // namespace
