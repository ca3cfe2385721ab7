/*
 * Runs the balance report; the report object lives in this coroutine until runReport finishes,
 * because the declaration's callbacks point to it.
 */
#include "inventory/BalancoDosProdutos_7.h"

#include "inventory/BalancoDosProdutosReport.h"
#include "shell/run/RunReport.h"

namespace inventory {

QCoro::Task<> BalancoDosProdutos_7()
{
    const shell::SelectionCopy ranges;
    BalancoDosProdutosReport balance(ranges);
    const shell::run::ReportDeclaration declaration = balance.declaration();
    co_await shell::run::runReport(declaration);
}

} // namespace inventory
