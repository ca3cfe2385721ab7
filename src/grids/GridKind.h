#pragma once

namespace grids {

// The four ranking grids: exits per consumer, per department and per product, and
// purchases.
enum class GridKind
{
    Consumidor,
    Departamento,
    Produto,
    Compras
};

} // namespace grids
