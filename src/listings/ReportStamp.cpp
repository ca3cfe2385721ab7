/*
 * Stores the current day and clock as decimal text in two globals, overwriting the previous run's.
 */
#include "listings/ReportStamp.h"

#include "shell/ProgramGlobals.h"

#include "platform/rt/DayDate.h"

namespace listings {

void stampReportRun()
{
    shell::SelectionRanges::DataRelatorio = QString::number(rt::today());
    shell::SelectionRanges::HoraRelatorio = QString::number(rt::clockNow());
}

} // namespace listings
