/*
 * Enters AcertoBalanco in the table of named procedures under its own name.
 */
#include "adjustments/AdjustmentsProcedures.h"

#include "adjustments/AcertoBalanco.h"

#include "platform/win/NamedProcedures.h"

namespace adjustments {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("AcertoBalanco"), AcertoBalanco);
}

} // namespace adjustments
