#pragma once

#include "purchases/NfeInvoice.h"

#include <QString>

namespace purchases {

// Why a file is not imported: a reason in Portuguese and, when the reader knows it,
// where in the file.
struct NfeRefusal
{
    QString reason;
    NfePlace where;
    bool notXml = false; // the file is not well-formed XML
};

} // namespace purchases
