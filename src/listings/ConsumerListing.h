#pragma once

#include <QCoro/QCoroTask>

namespace listings {

// The department range of the consumer listing; OK runs it.
QCoro::Task<> LimitaConsumidores();
// The consumers of the departments Numero1 to Numero2, by department and then by name
// (case ignored), a band with the department's code and name before each department.
QCoro::Task<> ListagemConsumidores();

} // namespace listings
