#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct FormDeclaration;
}

namespace catalogue {

// One manufacturer: insert, change, delete or view of the record in this context's
// FABRICAN buffer; request 8 is the search by criteria that tags manufacturers.
QCoro::Task<> CadastraFabricantes();
const win::FormDeclaration &manufacturerForm();

} // namespace catalogue
