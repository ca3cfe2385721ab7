#include "PageLayoutCheck.h"
#include "ReportsFixture.h"

#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/TextPage.h"

#include <QFile>

#include <gtest/gtest.h>

using reports::ExitGrouping;

namespace {

// The exit reports' first page with names as long as their fields hold: nothing over
// anything else, nothing beyond the margin, no field cut where it has room.
class ReportLayoutTest : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        shell::ShellGlobals::reportHeaderName =
            QStringLiteral("ALMOXARIFADO CENTRAL TREVOLANDIME LTDA");
        addRoom(1, QStringLiteral("ALMOXARIFADO CENTRAL"));
        addDepartment(1, QStringLiteral("MANUTENCAO INDUSTRIAL E PREDIAL"));
        addConsumer(1, 1, QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA"));
        addProduct(1, QStringLiteral("000000000000123"),
                   QStringLiteral("BOTINA DE SEGURANCA BIQUEIRA DE ACO"), QStringLiteral("PAR"),
                   12);
        // Two items of one order: detail rows closer together than a line of text, codes
        // of fifteen characters, one name longer than its column holds in characters.
        addProduct(1, QStringLiteral("OCU-PROT-000001"),
                   QStringLiteral("ÓCULOS DE PROTEÇÃO INCOLOR ANTIEMBAÇANTE"), QStringLiteral("CX"),
                   5);
        addExit({.department = 1,
                 .number = 12345678,
                 .date = day1,
                 .total = "123456.78",
                 .consumer = 1},
                {{"000000000000123", "123456.78", false, "1234.56", "100.00"},
                 {"OCU-PROT-000001", "62.00", false, "1", "12.40"}});
        shell::SelectionRanges::Numero1 = shell::SelectionRanges::Numero3 = 0;
        shell::SelectionRanges::Numero2 = shell::SelectionRanges::Numero4 = 999;
    }
    void TearDown() override
    {
        shell::ShellGlobals::reportHeaderName.clear();
        ReportsFixture::TearDown();
    }
};

TEST_F(ReportLayoutTest, NoExitReportTextStandsOverAnotherBeyondTheMarginOrCut)
{
    // The name's field holds fewer characters than its picture: a long name is cut.
    PageLayoutCheck check;
    check.exceptions = {u"cut: \"ÓCULOS"_qs};
    for (ExitGrouping grouping :
         {ExitGrouping::ByDate, ExitGrouping::ByDepartment, ExitGrouping::ByConsumer}) {
        firstPage.reset();
        run(grouping);
        ASSERT_TRUE(firstPage) << int(grouping);
        EXPECT_EQ(check.faults(*firstPage).join(u'\n').toStdString(), "") << int(grouping);
        if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty()) {
            const QString name = dir + u"/page-exits-"_qs + QString::number(int(grouping));
            report::PageRenderer::toImage(*firstPage, 100).save(name + u".png"_qs);
            QFile text(name + u".txt"_qs);
            if (text.open(QIODevice::WriteOnly))
                text.write(report::TextPage::lines(*firstPage).join(u'\n').toUtf8() + '\n');
            writeHtmlAndPdf(*firstPage, name);
        }
    }
}

} // namespace
