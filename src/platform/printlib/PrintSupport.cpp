/*
 * Decides who makes the copies of a print job: SUPPORTED() asks the driver, unless a fixed answer
 * is set, and HANDLECOPIES() turns such an answer into a page queue and a printer copy count.
 */
#include "platform/printlib/PrintSupport.h"

#include "platform/report/PrintOptions.h"

#include <QPrinter>

#include <algorithm>

namespace printlib {

namespace {

std::optional<int> &supportedAnswer()
{
    static std::optional<int> answer;
    return answer;
}

} // namespace

void setSupportedAnswer(std::optional<int> answer)
{
    supportedAnswer() = answer;
}

int SUPPORTED(PrinterProperty property, const QString &printerName)
{
    if (supportedAnswer())
        return *supportedAnswer();
    QPrinter printer;
    if (!printerName.trimmed().isEmpty())
        printer.setPrinterName(printerName.trimmed());
    // Qt tells one capability for both: a driver that copies also collates.
    switch (property) {
    case PrinterProperty::Copies:
    case PrinterProperty::Collate:
        return printer.supportsMultipleCopies() ? 1 : 0;
    }
    return 0;
}

// A count below 1 becomes 1. For three copies of pages 1 and 2, a copying driver gets the queue 1,
// 2 and the count 3; otherwise the count is 1 and the queue holds six pages.
CopiesPlan HANDLECOPIES(const QList<int> &pages, int copies, bool collate, bool driverCopies)
{
    copies = std::max(1, copies);
    if (driverCopies || copies == 1)
        return {pages, copies};
    return {report::copiesSequence(pages, copies, collate), 1};
}

} // namespace printlib
