/*
 * Registers the delivery form's procedure under the name that starts it.
 */
#include "epi/EpiProcedures.h"

#include "epi/DeliveryForm.h"

#include "platform/win/NamedProcedures.h"

namespace epi {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("CadastraMovimentoEPI"), CadastraMovimentoEPI);
}

} // namespace epi
