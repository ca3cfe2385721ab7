#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace report {

// Where the session's prints go: what the printer set-up chose last, printer or file.
// A station without any printer prints to a file whatever was chosen. One for the whole
// program: every window and report reads it.
class PrintDestination
{
public:
    static void choosePrinter(const QString &name);
    static void chooseFile();
    // Back to the station's default printer (a new session).
    static void reset();

    // The pages go to a PDF the clerk names: the set-up chose a file, or the station
    // lists no printer.
    static bool toFile();
    static bool fileChosen();
    // The printer prints go to: the set-up's, else the station's default (empty when
    // there is none).
    static QString currentPrinter();
    // The set-up's printer alone; empty when it chose none.
    static QString chosenPrinter();

    // The printers the station lists. Tests stand in for them; nullptr gives the system's
    // list back.
    static QStringList stationPrinters();
    static void setStationPrinters(std::function<QStringList()> printers);
};

} // namespace report
