/*
 * Finds what a product cost on each day it was bought. The items are first read into memory, then
 * each one's document supplies the day and any cancellation, and the prices are gathered by day
 * into DayPrices. Its costAfter() turns a day's prices into the closing cost price, given the one
 * the day started with.
 */
#include "stock/PurchasePrices.h"

#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"

#include "platform/files/BorrowedFile.h"
#include "platform/files/Peek.h"
#include "platform/rt/Text.h"

#include <algorithm>
#include <vector>

namespace stock {

// For example, 2.3450 becomes 2.35 and 2.3449 becomes 2.34.
rt::Decimal costPriceOf(const rt::Decimal &storedUnitPrice)
{
    return storedUnitPrice.rounded(2);
}

bool isInvoiceItem(const data::MoventraRecord &item)
{
    return item.DATAMOVIMENTO != 0;
}

// Only the maximum of each kind is kept, so neither the order of the calls nor a repeated price
// alters the result.
void DayPrices::add(bool invoice, const rt::Decimal &costPrice)
{
    auto &highest = invoice ? invoiced : typed;
    if (!highest || *highest < costPrice)
        highest = costPrice;
}

// Invoice prices replace the starting cost even when lower, typed ones can only raise it. From
// 10.00, an invoiced 8.00 with a typed 9.00 ends at 9.00; the typed 9.00 alone leaves 10.00.
rt::Decimal DayPrices::costAfter(const rt::Decimal &start) const
{
    const rt::Decimal set = invoiced.value_or(start);
    return typed && *typed > set ? *typed : set;
}

namespace {

// One item's values, copied out because the next read overwrites the MOVENTRA buffer.
struct ItemRead
{
    quint32 supplier;
    quint32 number;
    QString series;
    rt::Decimal price;
    bool invoice;
    bool cancelled;
    int32_t cancelDay;
};

} // namespace

std::map<int32_t, DayPrices> purchasePricesOf(quint32 room, const QString &product)
{
    using namespace data;
    std::map<int32_t, DayPrices> days;
    files::BorrowedFile items(MOVENTRA), documents(COMPRAS);
    // If either file fails to open the map is empty, the same result as for a product with no
    // purchases.
    if (!items.open() || !documents.open())
        return days;
    std::vector<ItemRead> read;
    {
        auto &move = MOVENTRA.rec();
        const files::NarrowReads narrow(MOVENTRA,
                                        {&move.FORNECEDOR, &move.NUMERONOTAF, &move.SERIE,
                                         &move.PRECOCUSTO, &move.DATAMOVIMENTO, &move.CANCELADA,
                                         &move.DATACANCELA, &move.CODIGOPRODUTO});
        move.clear();
        move.CODIGOFILIAL = static_cast<quint16>(room);
        move.CODIGOPRODUTO = product;
        MOVENTRA.setWithin(move.CHAVE_02, 2); // this product's items alone
        while (MOVENTRA.next()) {
            // Ends the walk at the first item of another room or product; codes that differ only
            // in case count as the same product.
            if (move.CODIGOFILIAL != room ||
                rt::compareNoCase(move.CODIGOPRODUTO.clipped(), product) != 0)
                break;
            read.push_back({move.FORNECEDOR, move.NUMERONOTAF, move.SERIE.text(),
                            costPriceOf(move.PRECOCUSTO), isInvoiceItem(move),
                            !move.CANCELADA.isBlank(), move.DATACANCELA});
        }
    }
    auto &com = COMPRAS.rec();
    for (const ItemRead &item : read) {
        com.CODIGOFILIAL = static_cast<quint16>(room);
        com.FORNECE = item.supplier;
        com.NUMERONOTAF = item.number;
        com.SERIE = item.series;
        // The four key parts filled in above, room, supplier, number and series, pick out the
        // item's document.
        if (!files::peekNextWithin(COMPRAS, com.CHAVE_01, 4,
                                   {&com.DATAMOVIMENTO, &com.CANCELADA, &com.DATACANCELA}))
            continue; // an item without its document moves nothing
        const int32_t day = com.DATAMOVIMENTO;
        // As the rebuild gathers them: a cancellation dated before the purchase leaves
        // the item out altogether.
        const bool documentCancelled = !com.CANCELADA.isBlank();
        if (item.cancelled || documentCancelled) {
            // The item's own cancellation day goes before the document's. With a purchase on day
            // 100, a cancellation on day 99 drops the item, while one on day 100 or later leaves
            // its price counted.
            const int32_t cancelDay = item.cancelled ? item.cancelDay : int32_t(com.DATACANCELA);
            if (cancelDay < day)
                continue;
        }
        // The first item of a day creates its empty entry, and later ones add to it.
        days[day].add(item.invoice, item.price);
    }
    return days;
}

} // namespace stock
