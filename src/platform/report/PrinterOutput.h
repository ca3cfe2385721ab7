#pragma once

#include "platform/report/PageRecorder.h"
#include "platform/report/PrintOptions.h"

#include <QString>

class QPrinter;

namespace report {

// Sends recorded pages to a printer through QPrinter.
class PrinterOutput
{
public:
    // False with `errorText` set when the printer cannot be opened or a page not read.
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

} // namespace report
