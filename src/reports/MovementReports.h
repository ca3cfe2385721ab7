#pragma once

#include <QCoro/QCoroTask>

namespace reports {

// The balance-adjustment report over the current ranges, and its selection window
// "Seleção de ACERTO DE BALANÇO".
QCoro::Task<> RelatorioAcertoBalancoConf_1();
QCoro::Task<> RelatorioAcertoBalancoConf();

// The purchases report over the current ranges, and its window "Seleção de COMPRAS".
QCoro::Task<> RelatorioComprasConf_1();
QCoro::Task<> RelatorioComprasConf();

} // namespace reports
