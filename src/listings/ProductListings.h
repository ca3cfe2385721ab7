#pragma once

#include <QCoro/QCoroTask>

namespace shell {
struct SelectionCopy;
}

namespace listings {

struct ListingDeclaration;

// "Seleção de Produtos": stock rooms, suppliers and product names; OK prints the
// complete or the summary product listing.
QCoro::Task<> LimitaProdutosCompleta();
QCoro::Task<> LimitaProdutosResumida();
// The products not deactivated of the ranges by stock room, supplier and name: a block
// with the stock, the cost and the picture, or one line, per product.
QCoro::Task<> ListagemDeProdutosCompleta();
QCoro::Task<> ListagemDeProdutosResumida();

enum class ProductListingKind
{
    Complete,
    Summary
};
ListingDeclaration productListing(ProductListingKind kind, const shell::SelectionCopy &ranges);

} // namespace listings
