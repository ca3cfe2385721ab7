#pragma once

#include "grids/GridKind.h"

#include <QCoro/QCoroTask>

namespace shell {
struct SelectionDeclaration;
}

namespace grids {

// The filter window a grid's builder opens: the stock room, the period and the
// grid's department, consumer or supplier range, straight into the selection globals.
// GLO:Resposta 1 after OK, 2 otherwise.
const shell::SelectionDeclaration &gridFilter(GridKind kind);

QCoro::Task<> RankingCompras();
QCoro::Task<> RankingSaidasProduto();
QCoro::Task<> RankingSaidasDepartamento();
QCoro::Task<> RankingSaidasConsumidor();

} // namespace grids
