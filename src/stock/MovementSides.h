#pragma once

#include "stock/DayMovement.h"

#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/VENDAS.h"

#include "platform/rt/Decimal.h"

#include <QString>

namespace stock {

// What tells purchases from exits in the postings both share: their files, the party
// of the document (supplier or department), the unit price, the direction of stock and
// which items a whole cancellation passes over.
struct PurchaseSide
{
    using Document = data::ComprasRecord;
    using Item = data::MoventraRecord;
    static files::File<Document> &document() { return data::COMPRAS; }
    static files::File<Item> &item() { return data::MOVENTRA; }

    static auto &party(Document &doc) { return doc.FORNECE; }
    static auto &party(Item &item) { return item.FORNECEDOR; }
    static auto &unitPriceField(Item &item) { return item.PRECOCUSTO; }
    static rt::Decimal unitPrice(Item &item) { return unitPriceField(item); }
    // What cancelling an item takes off the document's totals.
    static rt::Decimal cancelledValue(Item &item) { return item.VALORTOTAL + item.IPI; }
    static bool passedOver(Item &item) { return !item.CANCELADA.isBlank(); }

    static constexpr DayMovement::Direction itemDirection = DayMovement::Entry;
    static constexpr DayMovement::Direction cancelDirection = DayMovement::Exit;
    static constexpr char16_t cancelOperation[] = u"-"; // the stock goes back down
};

struct ExitSide
{
    using Document = data::VendasRecord;
    using Item = data::MovvendaRecord;
    static files::File<Document> &document() { return data::VENDAS; }
    static files::File<Item> &item() { return data::MOVVENDA; }

    static auto &party(Document &doc) { return doc.CODIGOCLIENTE; }
    static auto &party(Item &item) { return item.CODIGOCLIENTE; }
    // Exits are valued at the item's price, not at the average cost.
    static auto &unitPriceField(Item &item) { return item.PRECO; }
    static rt::Decimal unitPrice(Item &item) { return unitPriceField(item); }
    static rt::Decimal cancelledValue(Item &item) { return item.VALORTOTAL; }
    static bool passedOver(Item &item) { return item.CANCELADA == u"C"; }

    static constexpr DayMovement::Direction itemDirection = DayMovement::Exit;
    static constexpr DayMovement::Direction cancelDirection = DayMovement::Entry;
    static constexpr char16_t cancelOperation[] = u"+"; // the stock comes back
};

} // namespace stock
