#include "catalogue/CatalogueProcedures.h"

#include "catalogue/PesquisaFabricantes.h"
#include "catalogue/PesquisaGrupos.h"

#include "platform/win/NamedProcedures.h"

namespace catalogue {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("PesquisaGrupos"), PesquisaGrupos);
    win::NamedProcedures::add(QStringLiteral("PesquisaFabricantes"), PesquisaFabricantes);
}

} // namespace catalogue
