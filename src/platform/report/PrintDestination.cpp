/*
 * Keeps one print choice and one optional printer-list function for the whole program, both in
 * function-local statics created on first use. Choosing a printer or a file replaces the whole
 * choice, so one never leaves traces of the other, and the queries read the current state on each
 * call.
 */
#include "platform/report/PrintDestination.h"

#include <QPrinterInfo>

namespace report {

namespace {

struct Choice
{
    bool file = false;
    QString printer;
};

Choice &choice()
{
    static Choice c;
    return c;
}

std::function<QStringList()> &printerList()
{
    static std::function<QStringList()> list;
    return list;
}

} // namespace

void PrintDestination::choosePrinter(const QString &name)
{
    choice() = Choice{false, name.trimmed()};
}

void PrintDestination::chooseFile()
{
    choice() = Choice{true, QString()};
}

void PrintDestination::reset()
{
    choice() = Choice{};
}

bool PrintDestination::fileChosen()
{
    return choice().file;
}

bool PrintDestination::toFile()
{
    return choice().file || stationPrinters().isEmpty();
}

QString PrintDestination::chosenPrinter()
{
    return choice().printer;
}

QString PrintDestination::currentPrinter()
{
    if (!choice().printer.isEmpty())
        return choice().printer;
    // With a list function set, its first printer stands in for the system default; an empty list
    // gives an empty name.
    if (printerList())
        return stationPrinters().value(0);
    return QPrinterInfo::defaultPrinterName();
}

QStringList PrintDestination::stationPrinters()
{
    return printerList() ? printerList()() : QPrinterInfo::availablePrinterNames();
}

void PrintDestination::setStationPrinters(std::function<QStringList()> printers)
{
    printerList() = std::move(printers);
}

} // namespace report
