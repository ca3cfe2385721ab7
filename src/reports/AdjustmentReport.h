#pragma once

#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "platform/report/Band.h"
#include "platform/rt/Decimal.h"

#include <cstdint>

namespace files {
class View;
}

namespace shell::run {
class ReportSink;
}

namespace reports {

// The balance adjustments of a range of stock rooms and days, one line each, entries
// and exits in columns of their own, with each stock room's totals and its financial
// result (entries less exits, by the cost price column).
class AdjustmentReport
{
public:
    explicit AdjustmentReport(const shell::SelectionCopy &ranges);

    shell::run::ReportDeclaration declaration();
    void setUpView(files::View &view);
    void opened(shell::run::ReportSink &sink);
    void adjustment(shell::run::ReportSink &sink);
    void end(shell::run::ReportSink &sink);

private:
    void closeRoom(shell::run::ReportSink &sink);

    shell::SelectionCopy m_ranges;
    report::Band m_room;
    report::Band m_line;
    report::Band m_total;
    bool m_open = false;
    uint32_t m_roomCode = 0;
    rt::Decimal m_entries; // PRECOCUSTO_ET
    rt::Decimal m_exits;   // PRECOCUSTO_ST
};

} // namespace reports
