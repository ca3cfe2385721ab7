#pragma once

#include <QCoro/QCoroTask>

namespace listings {

// The department code range ("Seleção de Departamentos"); OK runs the listing.
QCoro::Task<> LimitaDepartamentosCompleta();
// Every department of the code range Numero1 to Numero2, in code order.
QCoro::Task<> ListagemDepartamentosCompleta();

} // namespace listings
