#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace printlib {

// What SUPPORTED is asked about a printer driver.
enum class PrinterProperty
{
    Copies,  // the driver prints several copies of one page stream
    Collate, // and puts them in sets
};

// SUPPORTED: 1 when the printer (empty: the default one) does the property itself,
// 0 when the program must do it.
int SUPPORTED(PrinterProperty property, const QString &printerName = {});

// Tests and print-to-file runs: what SUPPORTED answers for every printer; nullopt asks
// the printer again.
void setSupportedAnswer(std::optional<int> answer);

// A page queue ready for the printer: the pages in the order they go out and the
// copies the printer itself is to make of that stream.
struct CopiesPlan
{
    QList<int> pages;
    int printerCopies = 1;
};

// HANDLECOPIES: prepares the recorded pages for a number of copies. A driver that makes
// copies gets the queue as it is and the number; otherwise the queue repeats itself
// (collated: the whole set again and again; otherwise each page n times) and the
// printer makes one copy.
CopiesPlan HANDLECOPIES(const QList<int> &pages, int copies, bool collate, bool driverCopies);

} // namespace printlib
