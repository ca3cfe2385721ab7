#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct FormDeclaration;
}

namespace catalogue {

// One product group: insert, change (the code too), delete or view of the record in
// this context's GRUPO buffer.
QCoro::Task<> CadastraGrupos();
const win::FormDeclaration &groupForm();

} // namespace catalogue
