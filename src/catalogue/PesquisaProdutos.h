#pragma once

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace catalogue {

// "Seleciona PRODUTOS": the products of the working stock room (deactivated ones
// included) by name, code or CA; the list follows a change of the working stock room at
// its next refresh. "&Duplica" starts a new product as a copy of the highlighted one.
// Select mode (request 4) leaves the chosen product in PRODUTO's buffer.
QCoro::Task<> PesquisaProdutos();
const win::BrowseDeclaration &productBrowse();

} // namespace catalogue
