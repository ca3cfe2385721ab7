#include "ListingsFixture.h"

#include "listings/ConsumerListing.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "platform/report/PageRecorder.h"

#include <QApplication>
#include <QProgressBar>

namespace {

using ConsumerListingTest = ListingsFixture;

// Departments by code, consumers by name with case ignored whatever their codes; a
// department without consumers prints no band, one missing from CLIENTES a blank name.
TEST_F(ConsumerListingTest, ConsumersPrintByDepartmentAndNameUnderTheirDepartmentBand)
{
    addDepartment(3, QStringLiteral("COMPRAS"));
    addDepartment(5, QStringLiteral("ALMOXARIFADO"));
    addDepartment(12, QStringLiteral("OFICINA")); // no consumers
    addDepartment(20, QStringLiteral("PORTARIA"));
    addConsumer({5, 1, "Paulo", "ALMOXARIFE", "(63) 3215-0001"});
    addConsumer({9, 2, "Carla", "ELETRICISTA"}); // department 9 is not in CLIENTES
    addConsumer({5, 7, "ana", "AUXILIAR"});
    addConsumer({3, 4, "Abel"});  // below the range
    addConsumer({20, 5, "Zeca"}); // above it
    addConsumer({5, 3, "Bruno", "CONFERENTE", "(63) 9999-0003"});
    shell::SelectionRanges::Numero1 = 5;
    shell::SelectionRanges::Numero2 = 12;
    ASSERT_TRUE(print(listings::ListagemConsumidores));
    EXPECT_EQ(printedPages(), 1);
    EXPECT_PAGE_TEXT("consumidores");
}

TEST_F(ConsumerListingTest, TheRangeOfProgramStartPrintsNothingAndSaysSo)
{
    addDepartment(5, QStringLiteral("ALMOXARIFADO"));
    addConsumer({5, 1, "Paulo"});
    ASSERT_TRUE(print(listings::ListagemConsumidores));
    EXPECT_EQ(printedPages(), 0);
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.messages.last().text.contains(QStringLiteral("Nada a Imprimir")) ||
                recorder.messages.last().text.contains(QStringLiteral("Sem Previsão")))
        << qPrintable(recorder.messages.last().text);
}

// The progress counts the whole file, not the range: a narrow range ends far below 100 %.
TEST_F(ConsumerListingTest, ProgressFollowsTheBytesOfTheWholeFile)
{
    addDepartment(5, QStringLiteral("ALMOXARIFADO"));
    for (quint16 code = 1; code <= 30; ++code)
        addConsumer({1, code, "Outro"});
    addConsumer({5, 40, "Paulo"});
    int shown = -1;
    shell::run::setReportPrinter([&](const report::PageRecorder &, const report::PrintOptions &) {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *bar = qobject_cast<QProgressBar *>(w))
                shown = std::max(shown, bar->value());
        return true;
    });
    shell::SelectionRanges::Numero1 = shell::SelectionRanges::Numero2 = 5;
    ASSERT_TRUE(print(listings::ListagemConsumidores));
    ASSERT_GE(shown, 0) << "no progress shown while printing";
    EXPECT_LT(shown, 50);
}

} // namespace
