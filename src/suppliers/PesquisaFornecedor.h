#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace suppliers {

// The suppliers (FORNECE): maintenance window from the menu, search by criteria
// through the form, and the supplier lookup of other windows with request 4.
QCoro::Task<> PesquisaFornecedor();
const win::BrowseDeclaration &supplierBrowse();

} // namespace suppliers
