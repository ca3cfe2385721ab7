#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;

namespace printlib {

// PAPERSUPPORT: false when the printer (empty: the default one) cannot print on the
// paper of that number (1 Letter, 5 Legal, 9 A4, …). A user size (256) is always
// taken, even by a printer the system does not know; such a printer, or a number that
// names no paper, takes nothing else.
bool PAPERSUPPORT(int paperNumber, const QString &printerName = {});

// The paper of a printer's paper number; nullopt for the user size and unknown numbers.
std::optional<QPageSize> paperSize(int paperNumber);

// The page sizes a printer takes, nullopt when the system does not know it. Tests
// replace the system's answer; an empty function asks the system again.
using PrinterPapers = std::function<std::optional<QList<QPageSize>>(const QString &printer)>;
void setPrinterPapers(PrinterPapers papers);

// SetPrinterDraftMode: draft printing, the lowest resolution the printer offers.
void SetPrinterDraftMode(QPrinter &printer);

} // namespace printlib
