#pragma once

#include "reports/ExitBands.h"
#include "reports/ExitGrouping.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "platform/rt/Decimal.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace files {
class DataFileViewTable;
class View;
} // namespace files

namespace shell::run {
class ReportSink;
}

namespace reports {

// The one engine of the exit reports: the exits of a range of stock rooms and dates
// (and departments), each taken once with its items, grouped by stock room and by
// day, department or consumer, totalled per group and per stock room.
class ExitReport
{
public:
    // `ranges` are the run's own, taken when it starts.
    ExitReport(ExitGrouping grouping, const shell::SelectionCopy &ranges);
    ~ExitReport();
    ExitReport(const ExitReport &) = delete;
    ExitReport &operator=(const ExitReport &) = delete;

    // What the runner needs; the hooks call the steps below on this engine.
    shell::run::ReportDeclaration declaration();

    QString orderText() const;
    QString filterText() const;
    // The exits joined to their items, in the report's order, from the scan's start.
    void setUpView(files::View &view);
    // Before the first band: the title and columns of the page header, the stripes switch.
    void opened(shell::run::ReportSink &sink);
    // One exit taken (its record in the VENDAS buffer): group breaks, then its items.
    void exit(shell::run::ReportSink &sink);
    // The open footers, when the scan ends (also after a cancel). No grand total.
    void end(shell::run::ReportSink &sink);

    const rt::Decimal &groupTotal() const { return m_groupTotal; }
    const rt::Decimal &roomTotal() const { return m_roomTotal; }

private:
    struct GroupKey
    {
        int64_t first = 0;
        int64_t second = 0;
        bool operator==(const GroupKey &) const = default;
    };
    GroupKey groupKey() const;
    void openRoom(shell::run::ReportSink &sink);
    void openGroup(shell::run::ReportSink &sink);
    void closeGroup(shell::run::ReportSink &sink);
    void closeRoom(shell::run::ReportSink &sink);
    void printItems(shell::run::ReportSink &sink);

    ExitGrouping m_grouping;
    shell::SelectionCopy m_ranges;
    ExitBands m_bands;
    std::unique_ptr<files::DataFileViewTable> m_items; // the view's joined items
    bool m_striped = false;
    bool m_open = false;
    uint32_t m_room = 0;
    GroupKey m_group;
    long m_lines = 0;
    rt::Decimal m_groupTotal;
    rt::Decimal m_roomTotal;
};

} // namespace reports
