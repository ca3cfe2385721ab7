/*
 * Runs the exit, balance-adjustment and purchase reports and gives the menu its names for them.
 * Each run copies the selection ranges, builds an engine on that copy, takes the engine's
 * declaration and awaits the runner with it. The three exit reports share one engine and differ in
 * the grouping passed to it. The procedures registered by name are the selection windows, which
 * start these runs in turn.
 */
#include "reports/ExitReports.h"

#include "reports/AdjustmentReport.h"
#include "reports/ExitReport.h"
#include "reports/MovementReports.h"
#include "reports/PurchaseReport.h"

#include "shell/run/RunReport.h"

#include "platform/win/NamedProcedures.h"

namespace reports {

QCoro::Task<> runExitReport(ExitGrouping grouping)
{
    const shell::SelectionCopy ranges;
    ExitReport report(grouping, ranges);
    // The hooks in the declaration work on `report`, so both stay in this coroutine's frame until
    // the awaited run is over.
    const shell::run::ReportDeclaration declaration = report.declaration();
    co_await shell::run::runReport(declaration);
}

QCoro::Task<> RelatorioVendasConf_1()
{
    co_await runExitReport(ExitGrouping::ByDate);
}

QCoro::Task<> RelatorioSaidasDepartamentos_1()
{
    co_await runExitReport(ExitGrouping::ByDepartment);
}

QCoro::Task<> RelatorioSaidasConsumidor_1()
{
    co_await runExitReport(ExitGrouping::ByConsumer);
}

QCoro::Task<> RelatorioAcertoBalancoConf_1()
{
    const shell::SelectionCopy ranges;
    AdjustmentReport adjustments(ranges);
    const shell::run::ReportDeclaration declaration = adjustments.declaration();
    co_await shell::run::runReport(declaration);
}

QCoro::Task<> RelatorioComprasConf_1()
{
    const shell::SelectionCopy ranges;
    PurchaseReport purchases(ranges);
    const shell::run::ReportDeclaration declaration = purchases.declaration();
    co_await shell::run::runReport(declaration);
}

void registerProcedures()
{
    using win::NamedProcedures;
    NamedProcedures::add(QStringLiteral("RelatorioSaidasConf"), RelatorioSaidasConf);
    NamedProcedures::add(QStringLiteral("RelatorioSaidasDepartamentos"),
                         RelatorioSaidasDepartamentos);
    NamedProcedures::add(QStringLiteral("RelatorioSaidasConsumidor"), RelatorioSaidasConsumidor);
    NamedProcedures::add(QStringLiteral("RelatorioAcertoBalancoConf"), RelatorioAcertoBalancoConf);
    NamedProcedures::add(QStringLiteral("RelatorioComprasConf"), RelatorioComprasConf);
}

} // namespace reports
