#include "exits/ExitTotals.h"

#include "stock/CalculaEstoque.h"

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
    movv.clear();
    movv.CODIGOFILIAL = ven.CODIGOFILIAL.value();
    movv.CODIGOCLIENTE = ven.CODIGOCLIENTE.value();
    movv.NUMERONOTAF = ven.NUMERONOTAF.value();
    movv.SERIE = ven.SERIE.text();
    const QString series = ven.SERIE.text();
    MOVVENDA.set(movv.CHAVE_01);
    while (MOVVENDA.next()) {
        if (movv.CODIGOFILIAL != ven.CODIGOFILIAL || movv.CODIGOCLIENTE != ven.CODIGOCLIENTE ||
            movv.NUMERONOTAF != ven.NUMERONOTAF ||
            movv.SERIE.text().compare(series, Qt::CaseInsensitive) != 0)
            break;
        // The series' case does not part an item from its exit, as the key says.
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
