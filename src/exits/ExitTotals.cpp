#include "exits/ExitTotals.h"

#include "stock/CalculaEstoque.h"

#include "data/DocumentItems.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"

namespace exits {

namespace {

// The package size of the item's product (none: 1, as a package of no units).
rt::Decimal itemPackageSize(const data::MovvendaRecord &movv)
{
    using data::PRODUTO;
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
    data::seekItemsOf(ven);
    while (data::nextItemOf(ven)) {
        if (movv.CANCELADA.clipped() == u"C")
            continue;
        ++totals.items;
        totals.value += movv.VALORTOTAL.value();
        const rt::Decimal quantity = movv.QUANTIDADE;
        if (const auto sum =
                stock::CalculaEstoque(u"+", itemPackageSize(movv), quantity, totals.quantity))
            totals.quantity = *sum;
    }
    movv.setImage(item);
    PRODUTO.rec().setImage(product);
    return totals;
}

} // namespace exits
