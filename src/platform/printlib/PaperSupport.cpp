/*
 * Answers whether a printer takes a paper number by mapping the number to a QPageSize and looking
 * for it among the sizes the printer lists. The list comes from the function given to
 * setPrinterPapers(), or from the system through QPrinterInfo when that function is empty. The
 * replacement lives in a static, so it holds for later calls until it is set again.
 */
#include "platform/printlib/PaperSupport.h"

#include "platform/report/PrinterOutput.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace printlib {

namespace {

constexpr int userPaper = 256;

PrinterPapers &installedPapers()
{
    static PrinterPapers papers;
    return papers;
}

// A null QPrinterInfo, for an unknown name or no default printer, gives nullopt; a known printer
// that lists no sizes gives an empty list. For either, PAPERSUPPORT takes nothing but the user
// size.
std::optional<QList<QPageSize>> systemPapers(const QString &printer)
{
    const QPrinterInfo info =
        printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return std::nullopt;
    return info.supportedPageSizes();
}

} // namespace

// Several numbers share a size: 1, 2 and 18 give Letter, 3 and 17 Tabloid.
std::optional<QPageSize> paperSize(int paperNumber)
{
    // The printer settings' paper numbers.
    switch (paperNumber) {
    case 1:
    case 2:
    case 18:
        return QPageSize(QPageSize::Letter);
    case 3:
        return QPageSize(QPageSize::Tabloid);
    case 4:
        return QPageSize(QPageSize::Ledger);
    case 5:
        return QPageSize(QPageSize::Legal);
    case 6:
        return QPageSize(QPageSize::Statement);
    case 7:
        return QPageSize(QPageSize::Executive);
    case 8:
        return QPageSize(QPageSize::A3);
    case 9:
    case 10:
        return QPageSize(QPageSize::A4);
    case 11:
        return QPageSize(QPageSize::A5);
    case 12:
        return QPageSize(QPageSize::B4);
    case 13:
        return QPageSize(QPageSize::B5);
    case 14:
        return QPageSize(QPageSize::Folio);
    case 15:
        return QPageSize(QPageSize::Quarto);
    case 16:
        return QPageSize(QPageSize::Imperial10x14);
    case 17:
        return QPageSize(QPageSize::Tabloid); // 11 x 17 inches
    case 20:
        return QPageSize(QPageSize::Comm10E);
    default:
        return std::nullopt;
    }
}

bool PAPERSUPPORT(int paperNumber, const QString &printerName)
{
    if (paperNumber == userPaper)
        return true; // sized by the definition itself, whatever the printer lists
    const QString printer = printerName.trimmed();
    const std::optional<QList<QPageSize>> papers =
        installedPapers() ? installedPapers()(printer) : systemPapers(printer);
    if (!papers)
        return false;
    const std::optional<QPageSize> wanted = paperSize(paperNumber);
    if (!wanted)
        return false;
    // Ids match a standard size; the measures in points catch a paper listed under another id, so
    // number 9 also matches an entry of 595 by 842 points.
    return std::any_of(papers->cbegin(), papers->cend(), [&](const QPageSize &size) {
        return size.id() == wanted->id() ||
               size.sizePoints() == wanted->sizePoints(); // a custom size of the same measures
    });
}

void setPrinterPapers(PrinterPapers papers)
{
    installedPapers() = std::move(papers);
}

void SetPrinterDraftMode(QPrinter &printer)
{
    report::PrinterOutput::setDraftMode(printer);
}

} // namespace printlib
