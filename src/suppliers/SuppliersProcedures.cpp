/*
 * Registers both browse coroutines under the same strings their declarations carry as procedure,
 * so a renaming has to cover both places.
 */
#include "suppliers/SuppliersProcedures.h"

#include "suppliers/PesquisaFornecedor.h"
#include "suppliers/PesquisaRepresentantes.h"

#include "platform/win/NamedProcedures.h"

namespace suppliers {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("PesquisaFornecedor"), PesquisaFornecedor);
    win::NamedProcedures::add(QStringLiteral("PesquisaRepresentantes"), PesquisaRepresentantes);
}

} // namespace suppliers
