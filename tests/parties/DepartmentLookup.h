#pragma once

#include "parties/PesquisaDepartamentos.h"

#include "parties/PartiesProcedures.h"
#include "platform/win/NamedProcedures.h"

// The lookup as other windows reach it: by its registered name.
inline win::Procedure departmentLookup()
{
    parties::registerProcedures();
    return win::NamedProcedures::find(QStringLiteral("PesquisaDepartamentos"));
}
