#pragma once

#include <QCoro/QCoroTask>

namespace listings {

// The supplier name range in NomeFornecedor1/2 and "Só Código e Nome ?"; OK runs the
// summary listing.
QCoro::Task<> LimitaFornecedor();
// The suppliers of the name range in short blocks (code, name and date only when
// GLO:SoCodigoNome is 1).
QCoro::Task<> ListagemFornecedor();
// The suppliers of the same range with every detail; started by the menu, no window.
QCoro::Task<> ListagemFornecedorCompleta();

} // namespace listings
