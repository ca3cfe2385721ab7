/*
 * Posts stock adjustments through stock::GravaAcertoBalanco and compares the stored records with
 * balances and averages worked out by hand. prepare adds a numbered adjustment and leaves its
 * final values, with the product's new stock, in the shared ACERTBAL and PRODUTO buffers; post
 * then works from those buffers, so they have to be filled first. Results are read back as day
 * positions, posting dates and product fields. The failure tests take a snapshot between the two
 * steps and expect the stored data to equal it after a refused posting.
 */
#include "StockFixture.h"

#include "stock/CalculaEstoque.h"
#include "stock/GravaAcertoBalanco.h"
#include "stock/LastPostingDate.h"

#include "data/files/ACERTBAL.h"
#include "data/files/LASTLANC.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/rt/DayDate.h"

#include <QCoro/QCoroTask>
#include <sqlite3.h>

using namespace data;

namespace {

class AdjustmentPostingTest : public StockFixture
{
protected:
    // What the adjustment form leaves in the buffers: the numbered record it added when
    // it opened, with the final values, and the product with its new stock and cost.
    void prepare(quint32 fil, const QString &code, int32_t day, const char *quantity,
                 const char *cost, const char *type = "E")
    {
        // Held once per test: a second prepare finds the file in use and does not raise its count
        // again.
        if (ACERTBAL.useCount() == 0)
            hold(ACERTBAL);
        auto &ace = ACERTBAL.rec();
        ace.clear();
        ace.SEQUENCIA = ++m_sequence;
        ace.CODIGOFILIAL = fil;
        ace.DATAMOVIMENTO = day;
        ace.TIPOMOVIMENTO = "E";
        ASSERT_TRUE(ACERTBAL.add());
        // From here the values are in the buffer only. The stored record still lacks product,
        // quantity and cost, and a snapshot taken after prepare contains it in that state.
        ace.CODIGOPRODUTO = code;
        ace.QUANTIDADE = d(quantity);
        ace.PRECOCUSTO = d(cost);
        ace.TIPOMOVIMENTO = type;
        readProduct(fil, code);
        auto &pro = PRODUTO.rec();
        const QString t = QString::fromLatin1(type);
        // Only entries and exits move the stock. With another type, such as the X of the rounding
        // test, the product keeps the stock just read.
        if (t == u"E" || t == u"S")
            pro.ESTOQUEATUAL = *stock::CalculaEstoque(
                t == u"E" ? u"+" : u"-", rt::Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM)),
                ace.QUANTIDADE, pro.ESTOQUEATUAL);
        // The adjustment's cost goes into the product buffer, but it is not what ends up stored:
        // the first test enters 8.00 and expects 4.00 afterwards.
        pro.PRECOCUSTO = ace.PRECOCUSTO;
    }

    // Blocks until the posting coroutine ends. The tests expect 0 when it was stored, 1 when it
    // failed with a message, and 2 when the product had been changed elsewhere.
    int post() { return QCoro::waitFor(stock::GravaAcertoBalanco(1)); }

    // Raised before use, so the first adjustment of a test is number 1; the test of a changed
    // adjustment finds its record by that number.
    int m_sequence = 0;
};

// Day 7 starts from day 3's 10 at 5.00: (50 + 40) / 15 = 6.00. The second posting starts from the
// day's own record: (90 + 40) / 20 = 6.50.
TEST_F(AdjustmentPostingTest, EntryAddsTheDaysPositionFromTheEarlierDay)
{
    addProduct(1, "P1", 1, "10", "5.00");
    // The 4.00 is given to the position alone, so finding it in the product later shows that the
    // cost came from the earlier day.
    addPosition(1, "P1", day3, "10", "5.00", "4.00");
    prepare(1, "P1", day7, "5", "8.00");
    EXPECT_EQ(post(), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());

    // Each line is room/product/day, then balance, average and cost.
    EXPECT_EQ(positions(),
              (QStringList{"1/P1/80003 10.0000 5.00 4.00", "1/P1/80007 15.0000 6.00 4.00"}));
    // Day 3's position was put in directly, without a posting date, so only the posted day is
    // listed.
    EXPECT_EQ(postingDates(), QList<int32_t>{day7});
    const auto pro = product(1, "P1");
    EXPECT_EQ(pro.stock, d("15"));
    EXPECT_EQ(pro.average, d("6.00")); // the latest day's, as every posting leaves it
    EXPECT_EQ(pro.cost, d("4.00"));    // an adjustment keeps the cost price

    // A second adjustment that day rewrites the same record.
    prepare(1, "P1", day7, "5", "8.00");
    EXPECT_EQ(post(), 0);
    EXPECT_EQ(positions(),
              (QStringList{"1/P1/80003 10.0000 5.00 4.00", "1/P1/80007 20.0000 6.50 4.00"}));
    EXPECT_EQ(postingDates(), QList<int32_t>{day7});
    EXPECT_EQ(stock::UltimaDataLancamento(), day7);
}

// The days are posted in the order 3, 9, 5, so the last posting has a later position to correct as
// well as its own to add.
TEST_F(AdjustmentPostingTest, BackDatedPostingCarriesThroughTheLaterDays)
{
    addProduct(1, "P1", 12, "0", "0");
    prepare(1, "P1", day3, "10", "5.00"); // 10 at 5,00
    ASSERT_EQ(post(), 0);
    prepare(1, "P1", day9, "2", "17.00"); // (50 + 34) / 12 = 7,00
    ASSERT_EQ(post(), 0);
    prepare(1, "P1", day5, "2", "5.00");
    EXPECT_EQ(post(), 0);
    // Day 5: (50 + 10) / 12 = 5,00; day 9 moves by 2 and is closed again from day 5:
    // (60 + 34) / 14 = 6,714... Adjustments keep the cost price (the product's 0,00).
    EXPECT_EQ(positions(),
              (QStringList{"1/P1/80003 10.0000 5.00 0.00", "1/P1/80005 12.0000 5.00 0.00",
                           "1/P1/80009 14.0000 6.71 0.00"}));
    EXPECT_EQ(product(1, "P1").stock, d("14"));
    EXPECT_EQ(postingDates(), (QList<int32_t>{day3, day5, day9}));
    // The greatest date counts, not the one added last: day 5 went in after day 9.
    EXPECT_EQ(stock::UltimaDataLancamento(), day9);
}

// The product has no earlier position, only neighbours in the key. Starting from either of them
// would give a balance of 105 at 940 / 105 = 8.95.
TEST_F(AdjustmentPostingTest, AnotherProductsPositionIsNeverTheEarlierDay)
{
    addProduct(1, "P1", 1, "0", "0");
    addPosition(1, "P0", day3, "100", "9.00"); // just before in key order
    addPosition(0, "P1", day3, "100", "9.00"); // another stock room
    prepare(1, "P1", day7, "5", "8.00");
    EXPECT_EQ(post(), 0);
    const auto row = position(1, "P1", day7);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->saldo, d("5"));
    EXPECT_EQ(row->average, d("8.00")); // from its own stock of 0, not another's 900
}

// The second case catches rounding in two steps: 0.0049997 taken first to four decimals is 0.0050,
// which would then become 0.01.
TEST_F(AdjustmentPostingTest, AverageIsRoundedOnceHalfAwayFromZero)
{
    const struct
    {
        const char *start, *quantity, *cost, *type, *average;
    } cases[] = {
        {"1", "1", "0.01", "E", "0.01"},      // 0.01 / 2 = 0.005
        {"1.0001", "1", "0.01", "E", "0.00"}, // 0.01 / 2.0001 = 0.0049997...
        {"3", "1", "0.01", "S", "0.00"},      // -0.01 / 2 would be negative: kept
        {"2", "1", "0.01", "X", "0.00"},      // another type moves no value
    };
    // Each case gets its own room, so none starts from the position an earlier case left.
    quint32 fil = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.average);
        addProduct(fil, "P1", 1000, c.start, "0.00"); // the stock held adds no value
        prepare(fil, "P1", day7, c.quantity, c.cost, c.type);
        EXPECT_EQ(post(), 0);
        const auto row = position(fil, "P1", day7);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->average, d(c.average));
        ++fil;
    }
}

// The day keeps the average it started from: its position before, not the product's.
TEST_F(AdjustmentPostingTest, NoStockLeftKeepsTheAverageTheDayStartedFrom)
{
    addProduct(1, "P1", 12, "2.06", "4.56");
    addPosition(1, "P1", day3, "2.06", "4.50");
    prepare(1, "P1", day7, "2.06", "3.00", "S");
    EXPECT_EQ(post(), 0);
    const auto row = position(1, "P1", day7);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->saldo, d("0"));
    // A balance of 0 leaves nothing to divide by. A 4.56 here would mean the product's average was
    // used, a 3.00 the exit's cost.
    EXPECT_EQ(row->average, d("4.50"));
}

// Only 31 December 2070 itself is skipped; the day before it counts as an ordinary date. An empty
// file gives 0.
TEST_F(AdjustmentPostingTest, LastPostingDateSkipsTheFarFutureMark)
{
    hold(LASTLANC);
    EXPECT_EQ(stock::UltimaDataLancamento(), 0);
    addPostingDate(day3);
    addPostingDate(rt::makeDate(12, 31, 2070));
    EXPECT_EQ(stock::UltimaDataLancamento(), day3);
    addPostingDate(rt::makeDate(12, 30, 2070));
    EXPECT_EQ(stock::UltimaDataLancamento(), rt::makeDate(12, 30, 2070));
    // Just the test's own hold remains, so the calls left the use count as they found it.
    EXPECT_EQ(LASTLANC.useCount(), 1);
}

// One write to make fail, and the message caption expected for it. The name also becomes the
// test's suffix, so it has to be unique and made of letters, digits or underscores.
struct FailureCase
{
    const char *name;
    files::DataFile *file;
    Fault::Operation operation;
    bool sameDay; // a position and a posting date of that day exist already
    const char *caption;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.name;
}

class AdjustmentFailureTest : public AdjustmentPostingTest,
                              public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(AdjustmentFailureTest, FailureAtAStepChangesNothing)
{
    const FailureCase &c = GetParam();
    addProduct(1, "P1", 12, "10", "5.00");
    addPosition(1, "P1", day3, "10", "5.00");
    // Existing records for day 7 make the posting update them; without them it inserts. That
    // decides whether an armed Insert or Update fault is reached.
    if (c.sameDay) {
        addPosition(1, "P1", day7, "10", "5.00");
        addPostingDate(day7);
    }
    prepare(1, "P1", day7, "0.06", "8.00");
    const auto before = snapshot();
    // Compared after the failure, so a file still held on an error path shows up even when the
    // data is unchanged.
    const auto counts = useCounts();
    armedFault().file = c.file;
    armedFault().operation = c.operation;

    EXPECT_EQ(post(), 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(useCounts(), counts);

    // Nothing was left half done: the same posting goes through once the fault is gone.
    armedFault() = Fault();
    // prepare is not called again: the buffers must have come through the failure still fit to
    // post.
    EXPECT_EQ(post(), 0);
    EXPECT_EQ(product(1, "P1").stock, d("10.06"));
}

// A failed insert of the posting date is expected under the update caption, unlike a failed insert
// of a position.
INSTANTIATE_TEST_SUITE_P(Steps, AdjustmentFailureTest,
                         ::testing::Values(FailureCase{"ACERTBAL", &ACERTBAL, Fault::Update, false,
                                                       "Erro de Operação de Atualização"},
                                           FailureCase{"PRODUTO", &PRODUTO, Fault::Update, false,
                                                       "Erro de Operação de Atualização"},
                                           FailureCase{"POSESTOKadd", &POSESTOK, Fault::Insert,
                                                       false, "Erro de Inclusão de Registro"},
                                           FailureCase{"POSESTOKput", &POSESTOK, Fault::Update,
                                                       true, "Erro de Operação de Atualização"},
                                           FailureCase{"LASTLANCadd", &LASTLANC, Fault::Insert,
                                                       false, "Erro de Operação de Atualização"},
                                           FailureCase{"LASTLANCput", &LASTLANC, Fault::Update,
                                                       true, "Erro de Operação de Atualização"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AdjustmentPostingTest, AverageThatDoesNotFitFailsInsteadOfBeingCut)
{
    addProduct(1, "P1", 1, "0", "5.00");
    prepare(1, "P1", day7, "1", "999999999.99");
    // Set after prepare, which had worked out a stock of 1; dividing by so small a stock is what
    // makes the average too large for its field.
    PRODUTO.rec().ESTOQUEATUAL = d("0.0001"); // 999999999.99 / 0.0001 has 13 integer digits
    const auto before = snapshot();
    EXPECT_EQ(post(), 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Operação de Atualização"));
    EXPECT_TRUE(recorder.messages[0].text.contains(u"POSE:PRECOCUSTOMEDIO"))
        << qPrintable(recorder.messages[0].text);
    EXPECT_TRUE(recorder.messages[0].text.endsWith(u"POSESTOK."));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AdjustmentPostingTest, WriteLockHeldElsewhereGivesWarning34)
{
    addProduct(1, "P1", 1, "10", "5.00");
    prepare(1, "P1", day7, "1", "5.00");
    const auto before = snapshot();
    const auto counts = useCounts();
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(qPrintable(pathOf("trevolandime.db3")), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, while a plain BEGIN would take none
    // before the first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(post(), 1);
    // The lock is given up before the next ASSERT, which would leave the function on failure with
    // the second connection still open.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Composição de Transação"));
    EXPECT_TRUE(recorder.messages[0].text.contains(u"gravando transação em ACERTBAL"))
        << qPrintable(recorder.messages[0].text);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(useCounts(), counts);
}

TEST_F(AdjustmentPostingTest, ProductChangedElsewhereGives38AndItsVersion)
{
    addProduct(1, "P1", 1, "10", "5.00");
    prepare(1, "P1", day7, "1", "5.00");
    // Changed after prepare has read the product, so the buffer holds an outdated version when
    // post runs.
    changeProductElsewhere(1, "P1", "42");
    const auto before = snapshot();
    const auto counts = useCounts();
    EXPECT_EQ(post(), 2);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Registro Não Foi Atualizado"));
    // The refused posting has replaced the entered stock of 11 with the stored record, which the
    // user then sees.
    EXPECT_EQ(PRODUTO.rec().ESTOQUEATUAL, d("42"));
    EXPECT_EQ(PRODUTO.rec().NOMEPRODUTO.clipped(), QStringLiteral("Mudado na outra"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(useCounts(), counts);

    // The user enters the change again over the other station's version.
    PRODUTO.rec().ESTOQUEATUAL = d("43");
    // The buffer now rests on the current version, so the same call is accepted and stores the
    // stock entered, 43.
    EXPECT_EQ(post(), 0);
    EXPECT_EQ(product(1, "P1").stock, d("43"));
}

// The product's key ignores the code's case: "p1" (an import's spelling) is P1.
TEST_F(AdjustmentPostingTest, CaseVariantsOfTheCodeAreOneProduct)
{
    // The product's average differs from day 3's on purpose: starting from 3.00 would give (30 +
    // 40) / 15 = 4.67.
    addProduct(1, "P1", 1, "10", "3.00");
    addPosition(1, "p1", day3, "10", "5.00");
    prepare(1, "P1", day7, "5", "8.00");
    EXPECT_EQ(post(), 0);
    EXPECT_EQ(position(1, "P1", day7)->average, d("6.00")); // (50 + 40) / 15, from day 3
}

} // namespace

namespace {

// A changed adjustment moves its day by the difference: its stored version comes out.
TEST_F(AdjustmentPostingTest, AChangedAdjustmentReplacesItsStoredVersionInItsDay)
{
    addProduct(1, "P1", 1, "10", "5.00");
    addPosition(1, "P1", day3, "10", "5.00", "4.00");
    prepare(1, "P1", day7, "5", "8.00"); // 15 at (50 + 40) / 15 = 6,00
    ASSERT_EQ(post(), 0);
    prepare(1, "P1", day9, "5", "6.00"); // 20 at (90 + 30) / 20 = 6,00
    ASSERT_EQ(post(), 0);
    ASSERT_EQ(positions(),
              (QStringList{"1/P1/80003 10.0000 5.00 4.00", "1/P1/80007 15.0000 6.00 4.00",
                           "1/P1/80009 20.0000 6.00 4.00"}));

    // The first becomes an exit of 3 at 5,00, as the form leaves it: day 7 is 10 − 3 = 7
    // at (50 − 15) / 7 = 5,00; day 9 7 + 5 = 12 at (35 + 30) / 12 = 5,42.
    auto &ace = ACERTBAL.rec();
    // The buffers are filled by hand because prepare would add a third adjustment. Number 1 is the
    // entry of day 7.
    ace.clear();
    ace.SEQUENCIA = 1;
    ACERTBAL.watch();
    ASSERT_TRUE(ACERTBAL.get(ace.CHAVE_02));
    // Changed in the buffer only; the stored record is still the entry of 5 at 8.00. Taking that
    // out and the exit of 3 in moves the balances of days 7 and 9 by -8: 15 to 7 and 20 to 12.
    ace.TIPOMOVIMENTO = "S";
    ace.QUANTIDADE = d("3");
    ace.PRECOCUSTO = d("5.00");
    readProduct(1, "P1");
    PRODUTO.rec().ESTOQUEATUAL = d("12"); // 20 − 5 − 3
    PRODUTO.rec().PRECOCUSTO = d("5.00");
    EXPECT_EQ(post(), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(positions(),
              (QStringList{"1/P1/80003 10.0000 5.00 4.00", "1/P1/80007 7.0000 5.00 4.00",
                           "1/P1/80009 12.0000 5.42 4.00"}));
    EXPECT_EQ(product(1, "P1").stock, d("12"));
}

} // namespace
