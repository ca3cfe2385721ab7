/*
 * Registers the department and consumer browses under their procedure names, so that a window can
 * start them from the text alone.
 */
#include "parties/PartiesProcedures.h"

#include "parties/PesquisaConsumidores.h"
#include "parties/PesquisaDepartamentos.h"

#include "platform/win/NamedProcedures.h"

namespace parties {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("PesquisaDepartamentos"), PesquisaDepartamentos);
    win::NamedProcedures::add(QStringLiteral("PesquisaConsumidores"), PesquisaConsumidores);
}

} // namespace parties
