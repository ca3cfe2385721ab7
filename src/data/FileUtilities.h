#pragma once

#include <QString>
#include <functional>

namespace data {

// Two small operations on files by name, outside the data-file model.

// Deletes the file; true when the deletion failed (for example when there is no such
// file), false when it succeeded.
bool DeleteFileByName(const QString &fileName);

enum WriteTextResult : int
{
    TextWritten = 0,      // written and closed
    TextCannotOpen = 1,   // the file could neither be opened for writing nor created
    TextShortWrite = 2,   // fewer bytes were written than the text holds
    TextCloseFailed = 3,  // closing the file failed
    TextCannotAppend = 4, // positioning at the end of an existing file failed
};

// Writes a text to a file (appended), to a port or to a network printer name
// (written from the start, replacing what was there). With lineEnd, or mode 1, the
// text gets a CR LF unless it is a lone form feed; trailing blanks are not written.
int WriteTextFile(bool printerPort, int mode, bool lineEnd, const QString &text,
                  const QString &fileName);

// Where the printer-port target comes from: the device name of the current printer
// ("LPT1:", "\\SERVIDOR\IMPRESSORA"). Printing to ports is not done here; without a
// source the printer target cannot be opened.
void setCurrentPrinterDevice(std::function<QString()> device);

} // namespace data
