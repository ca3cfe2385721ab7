#pragma once

#include <QCoro/QCoroTask>

namespace listings {

// The manufacturer name range ("Seleção de Fabricantes") in NomeFornecedor1/2; OK runs
// the complete listing.
QCoro::Task<> LimitaFabricanteCompleta();
// The manufacturers of the name range, in name order, with every detail.
QCoro::Task<> ListagemFabricanteCompleta();
// The same range in short blocks; code, name and date only when GLO:SoCodigoNome is 1.
QCoro::Task<> ListagemFabricante();

} // namespace listings
