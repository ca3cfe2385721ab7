#include "RebuildFixture.h"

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
// gives; a second run changes nothing.
TEST_F(StartConversionTest, AnInvoicesDayTakesThePriceItsItemStores)
{
    convert<stock::NfePriceConversion>();
    EXPECT_TRUE(recorder.messages.isEmpty()) << qPrintable(recorder.messages.value(0).text);
    EXPECT_EQ(position(1, "N", day3)->average, d("2.49"));
    EXPECT_EQ(product(1, "N").average, d("2.49"));
    EXPECT_EQ(log(),
              QStringList{u"Preço das NF-e nas posições do dia: 1 (dias 1, alterados 1: 1/N)"_qs});
    const QStringList converted = positions();
    ASSERT_TRUE(rebuildEveryDay());
    EXPECT_EQ(positions().filter(u"1/N/"_qs), converted.filter(u"1/N/"_qs));
    EXPECT_EQ(product(1, "N").average, d("2.49"));
}

} // namespace
