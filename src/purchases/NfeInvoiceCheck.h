#pragma once

#include "purchases/NfeInvoice.h"
#include "purchases/NfeRawInvoice.h"
#include "purchases/NfeRefusal.h"

#include <variant>

namespace purchases {

// The rules an invoice must meet before anything is written: the values that the
// purchase, its items, the supplier and the products receive, cleaned and cut to
// their fields, or the first reason to refuse the file.
class NfeInvoiceCheck
{
public:
    static std::variant<NfeInvoice, NfeRefusal> check(const NfeRawInvoice &raw);

    // Line breaks removed and trailing blanks cut, as every value read is stored.
    static QString clean(const QString &text);
};

} // namespace purchases
