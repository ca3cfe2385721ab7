/*
 * Adds up the items of the exit in VENDAS's buffer: their number, value and quantity. The walk in
 * read() skips cancelled items and collects package size and quantity of the others;
 * quantityTotal() then needs the complete list, since one differing size changes how all of them
 * are added. The walk and the product lookups overwrite shared record buffers, so read() saves
 * both images first and restores them last.
 */
#include "exits/ExitTotals.h"

#include "stock/CalculaEstoque.h"

#include "data/DocumentItems.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"

#include <algorithm>

namespace exits {

namespace {

// The package size of the item's product (none: 1, as a package of no units).
rt::Decimal itemPackageSize(const data::MovvendaRecord &movv)
{
    using data::PRODUTO;
    // The key is filled in PRODUTO's shared buffer, which loses what it held; read() has the copy.
    auto &pro = PRODUTO.rec();
    pro.CODIGOFILIAL = movv.CODIGOFILIAL.value();
    pro.CODIGOPRODUTO = movv.CODIGOPRODUTO.text();
    if (!PRODUTO.get(pro.CHAVE_01))
        return rt::Decimal(1);
    return rt::Decimal(static_cast<long long>(pro.QUANTEMBALAGEM.value()));
}

} // namespace

ExitTotals ExitTotals::read()
{
    using data::MOVVENDA;
    using data::PRODUTO;
    auto &ven = data::VENDAS.rec();
    auto &movv = MOVVENDA.rec();
    const QByteArray item = movv.image();
    const QByteArray product = PRODUTO.rec().image();
    ExitTotals totals;
    std::vector<std::pair<rt::Decimal, rt::Decimal>> quantities; // package size, quantity
    data::seekItemsOf(ven);
    while (data::nextItemOf(ven)) {
        if (movv.CANCELADA.clipped() == u"C")
            continue;
        ++totals.items;
        totals.value += movv.VALORTOTAL.value();
        quantities.emplace_back(itemPackageSize(movv), movv.QUANTIDADE.value());
    }
    totals.quantity = quantityTotal(quantities);
    movv.setImage(item);
    PRODUTO.rec().setImage(product);
    return totals;
}

rt::Decimal
ExitTotals::quantityTotal(const std::vector<std::pair<rt::Decimal, rt::Decimal>> &quantities)
{
    // With no items the test is true without calling front(), and the loop below leaves the total
    // at its default.
    const bool oneSize = std::all_of(quantities.begin(), quantities.end(), [&](const auto &q) {
        return q.first == quantities.front().first;
    });
    rt::Decimal total;
    for (const auto &[size, quantity] : quantities) {
        if (!oneSize) {
            // Packages of different sizes have no notation in common: count units.
            total += stock::quantityInUnits(size, quantity);
        } else if (const auto sum = stock::CalculaEstoque(u"+", size, quantity, total)) {
            total = *sum;
        }
    }
    return total;
}

} // namespace exits
