#include "parties/PartiesProcedures.h"

#include "parties/PesquisaDepartamentos.h"

#include "platform/win/NamedProcedures.h"

namespace parties {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("PesquisaDepartamentos"), PesquisaDepartamentos);
}

} // namespace parties
