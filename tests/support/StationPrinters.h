#pragma once

#include "platform/report/PrintDestination.h"

#include <QStringList>

// The printers a test's station lists (none: a station without a printer), and the
// printer set-up's choice back to none when the test ends, however it ends.
class StationPrinters
{
public:
    explicit StationPrinters(QStringList printers = {})
    {
        report::PrintDestination::reset();
        report::PrintDestination::setStationPrinters([printers] { return printers; });
    }
    ~StationPrinters()
    {
        report::PrintDestination::setStationPrinters({});
        report::PrintDestination::reset();
    }
    StationPrinters(const StationPrinters &) = delete;
    StationPrinters &operator=(const StationPrinters &) = delete;
};
