/*
 * Adjustment rows are written to ACERTBAL through `add`, the report is run over them, and the
 * printed text or the first page's layout is compared with what is expected. Set-up gives two
 * stock rooms and a small catalogue, and each test then adds its own rows before running the
 * report. Results come back through members of the shared fixture such as `answer`, `printed()`
 * and `firstPage`, so they mean something after `runAdjustments` has run.
 */
#include "PageLayoutCheck.h"
#include "ReportsFixture.h"
#include "platform/report/TextPage.h"

#include "reports/MovementReports.h"

#include "data/files/ACERTBAL.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"

#include <gtest/gtest.h>

using data::ACERTBAL;

namespace {

class AdjustmentReportTest : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        addRoom(1, QStringLiteral("Central"));
        addRoom(2, QStringLiteral("Oficina"));
        // Both products belong to room 1, which is why the "Oficina" line for A1 is expected to
        // print the code without a name.
        addProduct(1, QStringLiteral("A1"), QStringLiteral("Arruela"));
        addProduct(1, QStringLiteral("B2"), QStringLiteral("Bucha"));
    }
    struct Adjustment
    {
        uint16_t room;
        const char *product;
        int32_t day;
        const char *type;
        const char *quantity;
        const char *cost;
        uint32_t sequence;
    };
    // Stays void because gtest's ASSERT macros return from the function they stand in without a
    // value.
    void add(const Adjustment &a)
    {
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(ACERTBAL.open());
        auto &ace = ACERTBAL.rec();
        ace.clear();
        ace.CODIGOFILIAL = a.room;
        ace.CODIGOPRODUTO = QString::fromLatin1(a.product);
        // `day` is an offset: 0 gives day1 itself, 1 the day after.
        ace.DATAMOVIMENTO = day1 + a.day;
        ace.TIPOMOVIMENTO = QString::fromLatin1(a.type);
        ace.QUANTIDADE = rt::Decimal::parse(QString::fromLatin1(a.quantity)).value();
        ace.PRECOCUSTO = rt::Decimal::parse(QString::fromLatin1(a.cost)).value();
        ace.SEQUENCIA = a.sequence;
        ASSERT_TRUE(ACERTBAL.add()) << qPrintable(files::error());
        ACERTBAL.close();
    }
    void runAdjustments() { runReport(reports::RelatorioAcertoBalancoConf_1); }
};

// Totals add cost prices without multiplying by quantity: for room 1, entries are 10 + 0 + 5 =
// 15,00, exits 3,00 and the result 12,00. Room 2 has one exit, so its result is 0 - 3 = -3,00.
TEST_F(AdjustmentReportTest, EachStockRoomTotalsItsEntriesAndExitsByCostPrice)
{
    // Lines follow product code, then date, whatever their sequence.
    add({1, "B2", 0, "E", "2", "5", 1});
    add({1, "A1", 1, "S", "1.5", "3", 2});
    add({1, "A1", 0, "E", "4", "10", 3});
    add({2, "A1", 0, "S", "1", "3", 4});
    add({1, "A1", 0, "X", "9", "99", 5}); // neither type: zeros, no total
    runAdjustments();
    EXPECT_EQ(answer, 1);
    // Fields on a line of their own where the layout sets them a little lower.
    EXPECT_EQ(printed(), "Trevolandime:\nCentral\n"
                         "000000003 A1 Arruela 4.0000 10,00 0.00\n0,00\n"
                         "000000005 A1 Arruela 0.0000 0,00 0.00\n0,00\n"
                         "000000002 A1 Arruela 0.0000 0,00 1.50\n3,00\n"
                         "000000001 B2 Bucha 2.0000 5,00 0.00\n0,00\n"
                         "TOTAL TREVOLANDIME> 15,00\n3,00\n"
                         "RESULTADO FINANCEIRO = TOTAL ENTRADAS - TOTAL SAÍDAS\n12,00\n"
                         "Trevolandime:\nOficina\n"
                         "000000004 A1 0.0000 0,00 1.00\n3,00\n"
                         "TOTAL TREVOLANDIME> 0,00\n3,00\n"
                         "RESULTADO FINANCEIRO = TOTAL ENTRADAS - TOTAL SAÍDAS\n-3,00");
}

// Nothing over anything else, nothing beyond the margin, no field cut where it has room.
TEST_F(AdjustmentReportTest, TheFirstPageKeepsItsTextsApartInsideTheMarginAndWhole)
{
    addProduct(1, QStringLiteral("C3"), QStringLiteral("BOTINA DE SEGURANCA BIQUEIRA DE ACO"));
    add({1, "C3", 0, "E", "12345.5", "1234.56", 99999});
    add({1, "A1", 1, "S", "1.5", "3", 2});
    runAdjustments();
    // Stops here when no page was captured, since the next lines dereference it.
    ASSERT_TRUE(firstPage);
    EXPECT_EQ(PageLayoutCheck().faults(*firstPage).join(u'\n').toStdString(), "")
        << report::TextPage::lines(*firstPage).join(u'\n').toStdString();
}

} // namespace
