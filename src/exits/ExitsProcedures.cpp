#include "exits/ExitsProcedures.h"

#include "exits/CadastraVendas.h"
#include "exits/CadastraVendasItens.h"

#include "platform/win/NamedProcedures.h"

namespace exits {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("CadastraVendas"), CadastraVendas);
    win::NamedProcedures::add(QStringLiteral("CadastraVendasItens"), CadastraVendasItens);
}

} // namespace exits
