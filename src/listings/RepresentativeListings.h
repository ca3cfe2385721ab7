#pragma once

#include <QCoro/QCoroTask>

namespace listings {

// The representative name range in NomeRepresentante1/2, shared by the two windows;
// OK runs their listing.
QCoro::Task<> LimitaRepresentanteCompleta();
QCoro::Task<> LimitaRepresentante();
// Every field of the representatives of the range, one tall block each.
QCoro::Task<> ListagemRepresentanteCompleta();
// Code, name, date, phones and contact of the same range.
QCoro::Task<> ListagemRepresentante();

} // namespace listings
