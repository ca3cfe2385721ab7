/*
 * Keeps the amounts of a purchase item consistent in the record buffers passed in. A typed cost or
 * percent first settles DESCONTOITEM and then passes to computeValue, since the value is built on
 * it. The remaining functions carry the finished item into the purchase and the product.
 */
#include "purchases/PurchaseItemRules.h"

#include "stock/CalculaEstoque.h"

#include "platform/rt/DayDigits.h"

#include <algorithm>

namespace purchases::itemRules {

namespace {

const rt::Decimal hundred(100);

// A cost of 200 at 10 percent gives 200 - 200 * 10 / 100 = 180.
rt::Decimal discounted(const rt::Decimal &cost, const rt::Decimal &percent)
{
    return cost - cost * percent / hundred;
}

} // namespace

void costAccepted(data::MoventraRecord &item)
{
    const rt::Decimal cost = item.PRECOCUSTO;
    const rt::Decimal percent = item.DESCPERCITEM;
    item.DESCONTOITEM = percent > rt::Decimal() ? discounted(cost, percent) : cost;
    computeValue(item);
}

void percentAccepted(data::MoventraRecord &item)
{
    const rt::Decimal percent = item.DESCPERCITEM;
    if (percent > rt::Decimal())
        item.DESCONTOITEM = discounted(item.PRECOCUSTO, percent);
    computeValue(item);
}

void computeValue(data::MoventraRecord &item)
{
    item.VALORTOTAL = item.QUANTIDADE.value() * item.DESCONTOITEM.value();
}

std::optional<rt::Decimal> stockWith(const data::ProdutoRecord &product,
                                     const data::MoventraRecord &item,
                                     const rt::Decimal &stockBefore)
{
    return stock::CalculaEstoque(u"+", rt::Decimal(qint64(product.QUANTEMBALAGEM)), item.QUANTIDADE,
                                 stockBefore);
}

void applyTotals(data::ComprasRecord &purchase, const data::MoventraRecord &item,
                 const rt::Decimal &valueAtOpening)
{
    // With a total of 500, an item worth 120 at opening and 150 now gives 500 - 120 + 150 = 530.
    // An opening value of 0 simply adds the item.
    purchase.VALORNOTAFISCAL = purchase.VALORNOTAFISCAL.value() - valueAtOpening + item.VALORTOTAL;
    purchase.VALORTOTALNF = purchase.VALORNOTAFISCAL.value();
}

bool applyProduct(data::ProdutoRecord &product, const data::ComprasRecord &purchase,
                  const data::MoventraRecord &item, const rt::Decimal &stockBefore)
{
    const std::optional<rt::Decimal> stock = stockWith(product, item, stockBefore);
    // Leaves before any field is set, so a failure keeps the product unchanged.
    if (!stock)
        return false;
    product.ULTIMAATUALIZA = rt::dayToDigits(purchase.DATAMOVIMENTO);
    // A cheaper purchase does not lower the stored cost price.
    product.PRECOCUSTO = std::max(product.PRECOCUSTO.value(), item.PRECOCUSTO.value());
    product.ESTOQUEATUAL = *stock;
    return true;
}

void takeProductSnapshot(data::MoventraRecord &item, const data::ProdutoRecord &product)
{
    // A stock other than zero marks the snapshot as taken, and it is then kept.
    if (!item.ESTOQUEATUAL.value().isZero())
        return;
    item.ESTOQUEATUAL = product.ESTOQUEATUAL.value();
    item.PRECOCUSTOMEDIO = product.PRECOCUSTOMEDIO.value();
    item.PRECOPROMOCAO = product.PROMOCAO.value();
    item.PRECOCOLOCACAO = product.PRECOCOLOCACAO.value();
}

} // namespace purchases::itemRules
