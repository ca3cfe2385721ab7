#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace exports {

// Asks for a field's picture, starting from `picture`: the text confirmed with "&OK"
// (not checked again), or blank when cancelled or closed. An entry left after a change
// without a leading "@" is refused with "Formato inválido!" and keeps the focus.
QCoro::Task<QString> InformaFormato(QString picture);

} // namespace exports
