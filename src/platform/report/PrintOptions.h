#pragma once

#include <QList>
#include <QString>

namespace report {

// How recorded pages go to a printer.
struct PrintOptions
{
    QString printerName; // the device; empty keeps the default printer
    int copies = 1;
    bool collate = false;
    // 0-based page indexes to print, in order; empty prints every page.
    QList<int> pages;
    // Print into this PDF file instead of the device (tests, print to file).
    QString outputFile;
    bool draft = false; // the printer's lowest resolution (label runs)
    // The paper source by the printer settings' number (1 upper, 2 lower, 4 manual …);
    // 0 leaves the printer's own.
    int paperBin = 0;
};

// The order pages come out for a number of copies when the program repeats them
// itself: collated, the whole set again and again; otherwise each page n times.
QList<int> copiesSequence(const QList<int> &pages, int copies, bool collate);

} // namespace report
