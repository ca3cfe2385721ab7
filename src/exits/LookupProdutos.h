#pragma once

#include "platform/win/Procedure.h"

#include <QCoro/QCoroTask>

namespace win {
struct BrowseDeclaration;
}

namespace exits {

// "Seleciona PRODUTOS": the products of the working stock room that carry an approval
// certificate (CA), deactivated ones included, by name; the chosen one is left in
// PRODUTO's buffer (request 4, answer 1).
QCoro::Task<> LookupProdutos();
const win::BrowseDeclaration &productLookupBrowse();

// The product form the lookup inserts, changes and deletes with, and searches by
// criteria through (requests 1, 2, 3 and 8). Until one is set those buttons do nothing.
void setProductForm(win::Procedure form);

} // namespace exits
