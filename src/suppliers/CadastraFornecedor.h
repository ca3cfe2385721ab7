#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct FormDeclaration;
}

namespace suppliers {

// One supplier: insert (numbered at once), change, delete, view, or the search by
// criteria over the suppliers (request 8).
QCoro::Task<> CadastraFornecedor();
const win::FormDeclaration &supplierForm();

} // namespace suppliers
