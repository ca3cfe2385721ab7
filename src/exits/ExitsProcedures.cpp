/*
 * Enters the browse and both forms in the table of named procedures; this has to run before one of
 * them is looked up by name.
 */
#include "exits/ExitsProcedures.h"

#include "exits/CadastraVendas.h"
#include "exits/CadastraVendasItens.h"
#include "exits/PesquisaVendas.h"

#include "platform/win/NamedProcedures.h"

namespace exits {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("CadastraVendas"), CadastraVendas);
    win::NamedProcedures::add(QStringLiteral("CadastraVendasItens"), CadastraVendasItens);
    win::NamedProcedures::add(QStringLiteral("PesquisaVendas"), PesquisaVendas);
}

} // namespace exits
