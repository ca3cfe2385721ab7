#pragma once

#include "purchases/NfeInvoice.h"
#include "purchases/NfeRefusal.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace purchases {

struct NfeReadResult
{
    std::vector<NfeInvoice> invoices; // every infNFe of the file, in order
    std::optional<NfeRefusal> refusal;
};

// Reads the NF-e of an XML file by the local names of their elements, whatever the
// namespace; no schema is checked, since the schemas change with each technical note.
// The file is only read, never created. A DOCTYPE is refused: an NF-e has none, and
// entity declarations would let a file expand or reach outside itself.
class NfeReader
{
public:
    static constexpr qint64 maxFileSize = 20 * 1024 * 1024;

    static NfeReadResult readFile(const QString &path);
    static NfeReadResult readBytes(const QByteArray &bytes);
};

} // namespace purchases
