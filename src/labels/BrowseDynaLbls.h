#pragma once

#include "platform/win/browse/BrowseDeclaration.h"

#include <QCoro/QCoroTask>

namespace labels {

const win::BrowseDeclaration &labelDefinitions();

// The label definitions, opened by the label reports with request 4 on their own
// context; the choice is left in the context's record buffer.
QCoro::Task<> BrowseDynaLbls();

// Makes "BrowseDynaLbls" and the six label reports callable by name.
void registerLabelProcedures();

} // namespace labels
