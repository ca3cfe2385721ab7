#pragma once

#include "platform/report/PageRecorder.h"
#include "platform/report/PrintOptions.h"

#include <QPrinter>
#include <QString>
#include <optional>

namespace report {

// Sends recorded pages to a printer through QPrinter.
class PrinterOutput
{
public:
    // False with `errorText` set when the printer cannot be opened or a page not read.
    // Without a printer or file in the options: the printer set-up's printer, else the
    // station's default.
    static bool print(const PageRecorder &recorder, const PrintOptions &options,
                      QString *errorText = nullptr);
    // The same on a printer the caller set up (a print dialog's); the options'
    // printer name and output file are then not used. Without pages in the options
    // the printer's page ranges, when it has some, choose the pages.
    static bool print(const PageRecorder &recorder, const PrintOptions &options, QPrinter &printer,
                      QString *errorText = nullptr);
    // Draft printing: the lowest resolution the printer offers.
    static void setDraftMode(QPrinter &printer);
};

// The printer's paper source of a bin number of the printer settings; none for 0 and
// numbers without a match.
std::optional<QPrinter::PaperSource> paperSource(int bin);

} // namespace report
