/*
 * Looks up a registered procedure by name and awaits it; with none registered, it sets resposta to
 * 2 and returns at once.
 */
#include "exits/ExitLookups.h"

#include "platform/rt/Context.h"
#include "platform/win/NamedProcedures.h"

namespace exits {

QCoro::Task<> callByName(QString name)
{
    const win::Procedure procedure = win::NamedProcedures::find(name);
    if (!procedure) {
        rt::Context::current().resposta = 2;
        co_return;
    }
    co_await procedure();
}

QCoro::Task<> productLookup()
{
    co_await callByName(QStringLiteral("PesquisaProdutos"));
}

} // namespace exits
