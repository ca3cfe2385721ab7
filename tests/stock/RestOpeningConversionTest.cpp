#include "RebuildFixture.h"

#include "stock/CostPriceConversion.h"
#include "stock/NfePriceConversion.h"
#include "stock/RestOpeningConversion.h"

#include "data/conversion/OnceConversion.h"
#include "data/files/ABERTURA.h"
#include "data/files/CONVLOG.h"
#include "data/files/CONVPROG.h"
#include "data/files/POSESTOK.h"

#include <QCoro/QCoroTask>
#include <QDir>

using namespace data;

namespace {

// An older folder, as the earlier rules left it. Room 1: "K" holds 10 at 5,00 and never
// moved; "M" held 10 with no position and was bought 5 at 8,00 and 5 at 10,00 on day 5,
// each posting starting from the product's average (20 at 7,50); "N" was imported from an
// invoice pricing one unit at 2,4849999, valued so while its item stores 2,4850 (2,48).
class StartConversionTest : public RebuildFixture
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
        addProduct(1, "K", 1, "10", "5.00", "5.00");
        addProduct(1, "M", 1, "20", "7.50", "10.00");
        addPosition(1, "M", day5, "20", "7.50", "10.00");
        setSums("M", day5, "10", "90");
        purchase(1, 1, day5, {{"M", "5", false, "8.00"}, {"M", "5", false, "10.00"}});
        addProduct(1, "N", 1, "1", "2.48", "2.48");
        addPosition(1, "N", day3, "1", "2.48", "2.48");
        setSums("N", day3, "1", "2.4849999");
        purchase(1, 2, day3, {{"N", "1", false, "2.4850"}});
    }
    void TearDown() override
    {
        for (files::DataFile *file : std::initializer_list<files::DataFile *>{&CONVLOG, &CONVPROG})
            while (file->useCount() > 0)
                FileUse::release(*file);
        StockFixture::TearDown();
    }

    void setSums(const char *code, int32_t day, const char *entered, const char *value)
    {
        FileUse::take(POSESTOK);
        auto &pose = POSESTOK.rec();
        pose.clear();
        pose.CODIGOFILIAL = 1;
        pose.CODIGOPRODUTO = code;
        pose.ULTIMAATUALIZACAO = day;
        ASSERT_TRUE(POSESTOK.get(pose.CHAVEPRODUTO));
        pose.ENTRADAS = d(entered);
        pose.VALORENTRADAS = d(value);
        EXPECT_TRUE(POSESTOK.put());
        FileUse::release(POSESTOK);
    }

    template <class Conversion> void convert()
    {
        Conversion conversion;
        QCoro::waitFor(RunOnceConversion(conversion));
    }

    QStringList log()
    {
        return dump(CONVLOG, [] {
            const auto &l = CONVLOG.rec();
            return QStringLiteral("%1: %2 (%3)")
                .arg(l.NOME.clipped())
                .arg(qint64(l.REGISTROS))
                .arg(l.RESUMO.clipped());
        });
    }

    bool rebuildEveryDay()
    {
        stock::BalanceRebuild run(1, 1, day9, work.path());
        return QCoro::waitFor(run.run());
    }
};

// The stock no record explains gets its opening, at what its first day started from (else
// the product's average); the days stay, a second run and a rebuild change nothing.
TEST_F(StartConversionTest, StockNoRecordExplainsGetsItsOpening)
{
    convert<stock::RestOpeningConversion>();
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.value(0).text);
    EXPECT_EQ(openings(), (QStringList{u"1/K/4 10.0000 5.00"_qs, u"1/M/4 10.0000 6.00"_qs}));
    EXPECT_EQ(position(1, "M", day5)->average, d("7.50"));
    EXPECT_EQ(product(1, "K").stock, d("10"));
    EXPECT_EQ(log(),
              QStringList{u"Aberturas do estoque sem registro: 2 (aberturas 2: 1/K 1/M)"_qs});
    const QStringList converted = snapshot();
    {
        stock::RestOpeningConversion again;
        for (files::DataFile *file : again.files())
            FileUse::take(*file);
        FileUse::take(CONVPROG);
        EXPECT_EQ(again.step(), OnceConversion::Progress::Done);
        EXPECT_EQ(again.changed(), 0);
        FileUse::release(CONVPROG);
        for (files::DataFile *file : again.files())
            FileUse::release(*file);
    }
    EXPECT_EQ(snapshot(), converted);
}

// The day valued at the unrounded price takes its item's stored one: 2,49, as a rebuild
// gives, and so does its cost price once the cost prices are realigned; a second run
// changes nothing.
TEST_F(StartConversionTest, AnInvoicesDayTakesThePriceItsItemStores)
{
    convert<stock::NfePriceConversion>();
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.value(0).text);
    EXPECT_EQ(position(1, "N", day3)->average, d("2.49"));
    EXPECT_EQ(product(1, "N").average, d("2.49"));
    EXPECT_EQ(log(),
              QStringList{u"Preço das NF-e nas posições do dia: 1 (dias 1, alterados 1: 1/N)"_qs});
    convert<stock::CostPriceConversion>();
    EXPECT_EQ(position(1, "N", day3)->cost, d("2.49"));
    EXPECT_EQ(product(1, "N").cost, d("2.49"));
    const QStringList converted = positions();
    ASSERT_TRUE(rebuildEveryDay());
    EXPECT_EQ(positions().filter(u"1/N/"_qs), converted.filter(u"1/N/"_qs));
    EXPECT_EQ(product(1, "N").average, d("2.49"));
    EXPECT_EQ(product(1, "N").cost, d("2.49"));
}

// Cost prices set in the order of posting: "R" imported from an invoice of day 5 at 4,00,
// then one of day 3 at 6,00, holds 6,00 where its latest day holds 4,00; "S" typed in at
// 5,00 on day 5, then at 7,00 on day 3, left day 5 at 5,00. Realigned once (logged): R
// takes 4,00, S's day 5 7,00, N its 2,49 (its 2,48 kept in an opening before every
// movement); a second run and a rebuild change nothing.
TEST_F(StartConversionTest, CostPricesFollowThePurchasesInDateOrderOnce)
{
    addProduct(1, "R", 1, "4", "5.00", "6.00");
    addPosition(1, "R", day3, "2", "6.00", "6.00");
    setSums("R", day3, "2", "12");
    addPosition(1, "R", day5, "4", "5.00", "4.00");
    setSums("R", day5, "2", "8");
    purchase(1, 3, day5, {{"R", "2", false, "4.00", true}});
    purchase(1, 4, day3, {{"R", "2", false, "6.00", true}});
    addProduct(1, "S", 1, "2", "6.00", "7.00");
    addPosition(1, "S", day3, "1", "7.00", "7.00");
    setSums("S", day3, "1", "7");
    addPosition(1, "S", day5, "2", "6.00", "5.00");
    setSums("S", day5, "1", "5");
    purchase(1, 5, day5, {{"S", "1", false, "5.00"}});
    purchase(1, 6, day3, {{"S", "1", false, "7.00"}});
    convert<stock::RestOpeningConversion>(); // the conversions before it, as at start
    convert<stock::NfePriceConversion>();
    const QStringList before = positions();
    convert<stock::CostPriceConversion>();
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.value(0).text);
    EXPECT_EQ(log().value(2),
              u"Preço de custo pelas compras por data: 3 (dias 2, alterados 3: 1/N 1/R 1/S)"_qs);
    EXPECT_EQ(product(1, "R").cost, d("4.00"));
    EXPECT_EQ(position(1, "R", day5)->cost, d("4.00"));
    EXPECT_EQ(position(1, "S", day5)->cost, d("7.00"));
    EXPECT_EQ(product(1, "S").cost, d("7.00"));
    EXPECT_EQ(product(1, "N").cost, d("2.49"));
    EXPECT_TRUE(openings().contains(u"1/N/4 0.0000 0.00"_qs)) << qPrintable(openings().join(u'\n'));
    EXPECT_EQ(product(1, "M").cost, d("10.00")); // bought at 8,00 and 10,00: as it was
    // Only the cost prices moved.
    const auto withoutCost = [](QStringList lines) {
        for (QString &line : lines)
            line = line.section(u' ', 0, 2);
        return lines;
    };
    EXPECT_EQ(withoutCost(positions()), withoutCost(before));

    const QStringList converted = snapshot();
    {
        stock::CostPriceConversion again;
        for (files::DataFile *file : again.files())
            FileUse::take(*file);
        FileUse::take(CONVPROG);
        QCoro::waitFor(again.work());
        EXPECT_EQ(again.changed(), 0);
        FileUse::release(CONVPROG);
        for (files::DataFile *file : again.files())
            FileUse::release(*file);
    }
    EXPECT_EQ(snapshot(), converted);
    const QStringList realigned = positions();
    ASSERT_TRUE(rebuildEveryDay());
    EXPECT_EQ(positions(), realigned);
    EXPECT_EQ(product(1, "R").cost, d("4.00"));
    EXPECT_EQ(product(1, "S").cost, d("7.00"));
}

} // namespace
