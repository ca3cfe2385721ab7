#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace parties {

// The departments (CLIENTES): maintenance window from the menu, lookup with request 4.
QCoro::Task<> PesquisaDepartamentos();
const win::BrowseDeclaration &departmentBrowse();

} // namespace parties
