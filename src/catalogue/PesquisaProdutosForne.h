#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace catalogue {

// "Seleciona PRODUTOS" of the purchase-item form: the working stock room's products of
// the supplier of the purchase in this context's COMPRAS buffer, by name or code within
// that supplier. The supplier is read again at every fill, so each purchase window sees
// its own and a product moved to another supplier leaves at the next refresh.
QCoro::Task<> PesquisaProdutosForne();
const win::BrowseDeclaration &supplierProductBrowse();

} // namespace catalogue
