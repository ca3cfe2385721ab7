#include "epi/EpiProcedures.h"

#include "epi/DeliveryBrowse.h"
#include "epi/DeliveryForm.h"

#include "platform/win/NamedProcedures.h"

namespace epi {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("CadastraMovimentoEPI"), CadastraMovimentoEPI);
    win::NamedProcedures::add(QStringLiteral("PesquisaMovimentoEPI"), PesquisaMovimentoEPI);
}

} // namespace epi
