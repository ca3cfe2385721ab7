/*
 * Enters the module's three selection windows in the program's table of named procedures, each
 * under its own function name, so they can be started by name.
 */
#include "inventory/InventoryProcedures.h"

#include "inventory/CatalogueCopy.h"
#include "inventory/InventoryBalance.h"
#include "inventory/PeriodDeletion.h"

#include "platform/win/NamedProcedures.h"

namespace inventory {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("ExclusaoEstoque"), ExclusaoEstoque);
    win::NamedProcedures::add(QStringLiteral("BalancoDosProdutos"), BalancoDosProdutos);
    win::NamedProcedures::add(QStringLiteral("Copia_PRODUTOS"), Copia_PRODUTOS);
}

} // namespace inventory
