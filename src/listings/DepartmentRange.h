#pragma once

#include "shell/run/SelectionDeclaration.h"

namespace listings {

// The department code range Numero1 to Numero2 the department and consumer listings
// select by: codes checked in CLIENTES, PesquisaDepartamentos when not found or on "...".
shell::SelectionDeclaration departmentRange(const QString &procedure, const QString &title,
                                            win::Procedure run);

} // namespace listings
