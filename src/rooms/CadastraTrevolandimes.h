#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct FormDeclaration;
}

namespace rooms {

// One stock room: insert, change, delete (with its products, purchases and exits) or
// view; called by the stock-room browse on its context.
QCoro::Task<> CadastraTrevolandimes();
const win::FormDeclaration &roomForm();

} // namespace rooms
