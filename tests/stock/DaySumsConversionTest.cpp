#include "RebuildFixture.h"

#include "stock/BalanceRebuild.h"
#include "stock/CalculaEstoque.h"
#include "stock/DaySumsConversion.h"
#include "stock/GravaAcertoBalanco.h"
#include "stock/ReconstituiSaldos.h"

#include "data/conversion/OnceConversion.h"
#include "data/files/CONVLOG.h"
#include "data/files/CONVPROG.h"

#include <QCoro/QCoroTask>
#include <QDir>

using namespace data;

namespace {

// A folder kept the old way: positions with their balances and averages but no day sums.
// Room 1: "A" holds 10 that no movement explains before its first day (20 at 4,00 after
// a purchase of 10 at 4,00), then an exit of 5 at 4,00 (15) and a purchase of 5 at 8,00
// (20 at 5,00); "B" is explained whole (8 at 2,00, an adjustment exit of 3); a cancelled
// item without a cancellation day counts nowhere. Room 2: "A" holds 7 at 3,00 and nothing
// moved.
class DaySumsConversionTest : public RebuildFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        CONVLOG.setName(QDir(folder()).filePath(CONVLOG.label()));
        CONVPROG.setName(QDir(folder()).filePath(CONVPROG.label()));
        {
            rt::Context setup;
            rt::ContextScope in(setup);
            ASSERT_TRUE(CONVLOG.create());
            ASSERT_TRUE(CONVPROG.create());
        }
        addProduct(1, "A", 1, "20", "5.00", "8.00");
        addProduct(1, "B", 1, "5", "2.00", "2.00");
        addProduct(2, "A", 1, "7", "3.00", "3.00");
        addPosition(1, "A", day3, "20", "4.00", "4.00");
        addPosition(1, "A", day5, "15", "4.00", "4.00");
        addPosition(1, "A", day7, "20", "5.00", "8.00");
        addPosition(1, "B", day3, "8", "2.00", "2.00");
        addPosition(1, "B", day5, "5", "2.00", "2.00");
        addPosition(2, "A", day5, "7", "3.00", "3.00");
        purchase(1, 1, day3, {{"A", "10", false, "4.00"}, {"B", "8", false, "2.00"}});
        purchase(1, 2, day3, {{"B", "1", true, "9.00"}});
        exitOf(1, 10, 1, day5, {{"A", "5", false, "4.00"}});
        purchase(1, 3, day7, {{"A", "5", false, "8.00"}});
        adjustment(1, "B", day5, "S", "3");
        setAdjustmentCost("2.00");
    }
    void TearDown() override
    {
        for (files::DataFile *file : std::initializer_list<files::DataFile *>{&CONVLOG, &CONVPROG})
            while (file->useCount() > 0)
                FileUse::release(*file);
        StockFixture::TearDown();
    }

    void setAdjustmentCost(const char *cost)
    {
        FileUse::take(ACERTBAL);
        ACERTBAL.setRecordOrder();
        while (ACERTBAL.next()) {
            ACERTBAL.rec().PRECOCUSTO = d(cost);
            EXPECT_TRUE(ACERTBAL.put());
        }
        FileUse::release(ACERTBAL);
    }

    bool convert()
    {
        stock::DaySumsConversion conversion;
        return QCoro::waitFor(RunOnceConversion(conversion));
    }

    // "room/code/day in out atAverage valueIn valueOut"
    QStringList sums()
    {
        return dump(POSESTOK, [] {
            const auto &p = POSESTOK.rec();
            return QStringLiteral("%1/%2/%3 %4 %5 %6 %7 %8")
                .arg(p.CODIGOFILIAL)
                .arg(p.CODIGOPRODUTO.clipped())
                .arg(p.ULTIMAATUALIZACAO)
                .arg(p.ENTRADAS.value().toString(), p.SAIDAS.value().toString(),
                     p.SAIDASMEDIO.value().toString(), p.VALORENTRADAS.value().toString(),
                     p.VALORSAIDAS.value().toString());
        });
    }
    QStringList openings()
    {
        return dump(ABERTURA, [] {
            const auto &a = ABERTURA.rec();
            return QStringLiteral("%1/%2/%3 %4 %5 %6")
                .arg(a.CODIGOFILIAL)
                .arg(a.CODIGOPRODUTO.clipped())
                .arg(a.DATA)
                .arg(a.QUANTIDADE.value().toString(), a.PRECOCUSTO.value().toString(),
                     a.PRECOCUSTOMEDIO.value().toString());
        });
    }
    QStringList logLines()
    {
        return dump(CONVLOG, [] {
            const auto &l = CONVLOG.rec();
            return QStringLiteral("%1: %2 (%3)")
                .arg(l.NOME.clipped())
                .arg(qint64(l.REGISTROS))
                .arg(l.RESUMO.clipped());
        });
    }

    // The backdated posting: an adjustment entry of 5 at 8,00 on day 4 of room 1's "A".
    int postBackdatedEntry()
    {
        hold(ACERTBAL);
        auto &ace = ACERTBAL.rec();
        ace.clear();
        ace.SEQUENCIA = 99;
        ace.CODIGOFILIAL = 1;
        ace.DATAMOVIMENTO = day3 + 1;
        ace.TIPOMOVIMENTO = "E";
        EXPECT_TRUE(ACERTBAL.add());
        ace.CODIGOPRODUTO = "A";
        ace.QUANTIDADE = d("5");
        ace.PRECOCUSTO = d("8.00");
        readProduct(1, "A");
        auto &pro = PRODUTO.rec();
        pro.ESTOQUEATUAL = *stock::CalculaEstoque(u"+", rt::Decimal(1), d("5"), pro.ESTOQUEATUAL);
        pro.PRECOCUSTO = ace.PRECOCUSTO;
        return QCoro::waitFor(stock::GravaAcertoBalanco(1));
    }

    const QStringList oldPositions = {"1/A/80003 20.0000 4.00 4.00", "1/A/80005 15.0000 4.00 4.00",
                                      "1/A/80007 20.0000 5.00 8.00", "1/B/80003 8.0000 2.00 2.00",
                                      "1/B/80005 5.0000 2.00 2.00",  "2/A/80005 7.0000 3.00 3.00"};
};

TEST_F(DaySumsConversionTest, ExplainsEveryPositionAndLeavesBalancesAsTheyAre)
{
    ASSERT_EQ(positions(), oldPositions);
    ASSERT_TRUE(convert()) << qPrintable(recorder.messages.value(0).text);
    EXPECT_EQ(positions(), oldPositions);
    EXPECT_EQ(sums(), (QStringList{"1/A/80003 10.0000 0.0000 0.0000 40.00000000 0.00000000",
                                   "1/A/80005 0.0000 5.0000 0.0000 0.00000000 20.00000000",
                                   "1/A/80007 5.0000 0.0000 0.0000 40.00000000 0.00000000",
                                   "1/B/80003 8.0000 0.0000 0.0000 16.00000000 0.00000000",
                                   "1/B/80005 0.0000 3.0000 0.0000 0.00000000 6.00000000",
                                   "2/A/80005 0.0000 0.0000 0.0000 0.00000000 0.00000000"}));
    // Only what the movements do not give: none for "B".
    EXPECT_EQ(openings(),
              (QStringList{"1/A/80003 10.0000 4.00 4.00", "2/A/80005 7.0000 3.00 3.00"}));
    EXPECT_EQ(logLines(), QStringList{"Somas do dia e aberturas das posições: 7 "
                                      "(POSESTOK 5, ABERTURA 2)"});
    EXPECT_EQ(product(1, "A").stock, d("20"));
    EXPECT_EQ(product(1, "A").average, d("5.00"));

    // What a rebuild of the whole room computes is what the conversion stored.
    const QStringList converted = sums();
    stock::BalanceRebuild run(1, rebuildBefore, rebuildAfter, work.path());
    ASSERT_TRUE(QCoro::waitFor(run.run()));
    EXPECT_EQ(positions(), oldPositions);
    EXPECT_EQ(sums(), converted);
    EXPECT_EQ(openings().size(), 2);
}

TEST_F(DaySumsConversionTest, ASecondRunChangesNothing)
{
    ASSERT_TRUE(convert());
    const QStringList after = snapshot();
    ASSERT_TRUE(convert()); // logged: not run again
    EXPECT_EQ(snapshot(), after);
    EXPECT_EQ(logLines().size(), 1);

    // Run again whole, as after a stop halfway: the same records.
    stock::DaySumsConversion again;
    const std::vector<files::DataFile *> taken = {&POSESTOK, &ABERTURA, &CONVLOG, &CONVPROG};
    for (files::DataFile *file : taken)
        FileUse::take(*file);
    EXPECT_TRUE(QCoro::waitFor(again.work()));
    for (files::DataFile *file : taken)
        FileUse::release(*file);
    EXPECT_EQ(snapshot(), after);
    EXPECT_EQ(again.changed(), 0);
}

// The stock procedures add it to the program's conversions, after the item codes'.
TEST_F(DaySumsConversionTest, RunsAtStartWithTheProgramsOtherConversions)
{
    stock::registerProcedures();
    QCoro::waitFor(RunOnceConversions());
    EXPECT_EQ(logLines(), (QStringList{"Código dos itens igual ao do produto: 0 (MOVENTRA 0, "
                                       "MOVVENDA 0, EPI 0, CANCELA1 0, ACERTBAL 0)",
                                       "Somas do dia e aberturas das posições: 7 "
                                       "(POSESTOK 5, ABERTURA 2)",
                                       "Custo médio único: entregas e aberturas: 0 "
                                       "(recalculados 0, alterados 0)",
                                       "Aberturas do estoque sem registro: 0 (aberturas 0)",
                                       "Preço das NF-e nas posições do dia: 0 (dias 0, "
                                       "alterados 0)",
                                       "Preço de custo pelas compras por data: 0 (dias 0, "
                                       "alterados 0)"}));
    EXPECT_EQ(openings().size(), 2);
}

// Without its day's movements the carry would run the later days as if nothing had moved
// on them: 25 at 4,80 on days 5 and 7.
TEST_F(DaySumsConversionTest, ABackdatedPostingCarriesThroughTheConvertedDays)
{
    ASSERT_TRUE(convert());
    ASSERT_EQ(postBackdatedEntry(), 0) << qPrintable(recorder.messages.value(0).text);
    // Day 4: 20 at 4,00 + 5 at 8,00 = 25 at 4,80; day 5: − 5 at 4,00 = 20 at 100 / 20 =
    // 5,00; day 7: + 5 at 8,00 = 25 at 140 / 25 = 5,60. The adjustment keeps the cost price.
    EXPECT_EQ(positions(),
              (QStringList{"1/A/80003 20.0000 4.00 4.00", "1/A/80004 25.0000 4.80 4.00",
                           "1/A/80005 20.0000 5.00 4.00", "1/A/80007 25.0000 5.60 8.00",
                           "1/B/80003 8.0000 2.00 2.00", "1/B/80005 5.0000 2.00 2.00",
                           "2/A/80005 7.0000 3.00 3.00"}));
    EXPECT_EQ(product(1, "A").stock, d("25"));
}

} // namespace
