#include "inventory/InventoryProcedures.h"

#include "inventory/PeriodDeletion.h"

#include "platform/win/NamedProcedures.h"

namespace inventory {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("ExclusaoEstoque"), ExclusaoEstoque);
}

} // namespace inventory
