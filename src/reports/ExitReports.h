#pragma once

#include "reports/ExitGrouping.h"

#include <QCoro/QCoroTask>

namespace reports {

// One exit report run over the current selection ranges.
QCoro::Task<> runExitReport(ExitGrouping grouping);

QCoro::Task<> RelatorioVendasConf_1();
QCoro::Task<> RelatorioSaidasDepartamentos_1();
QCoro::Task<> RelatorioSaidasConsumidor_1();

// The selection windows "Seleção de SAÍDAS" of the three reports.
QCoro::Task<> RelatorioSaidasConf();
QCoro::Task<> RelatorioSaidasDepartamentos();
QCoro::Task<> RelatorioSaidasConsumidor();

// The menu's names of the movement reports.
void registerProcedures();

} // namespace reports
