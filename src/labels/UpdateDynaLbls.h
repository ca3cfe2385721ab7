#pragma once

#include "platform/win/browse/FormDeclaration.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace labels {

const win::FormDeclaration &labelDefinitionForm();

// Inserts (1), changes (2) or deletes (3) the definition in the record buffer.
QCoro::Task<> UpdateDynaLbls();

// The printer dialog: the chosen device name, or empty when the user gives up.
// Tests replace it.
using PrinterDialog = std::function<QString()>;
void setPrinterDialog(PrinterDialog dialog);

} // namespace labels
