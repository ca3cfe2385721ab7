#pragma once

#include <QCoro/QCoroTask>

namespace shell {
struct SelectionCopy;
}

namespace listings {

struct ListingDeclaration;

// "Seleção de Produtos": stock rooms, suppliers, groups and product codes, all products
// or only those at their critical point; OK prints the stock position.
QCoro::Task<> LimitaProdutosEstoque();
// "LISTAGEM DE PRODUTOS": the products of the ranges by stock room, group and supplier,
// each with its stock and a mark for the critical point reached or no stock.
QCoro::Task<> ListagemEstoqueProduto();

// The listing over a run's ranges (read by key, as the benchmark runs it too).
ListingDeclaration stockPositionListing(const shell::SelectionCopy &ranges);

} // namespace listings
