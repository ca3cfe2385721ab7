#pragma once

#include "reports/ExitBands.h"
#include "reports/ExitGrouping.h"
#include "reports/MovementReport.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "platform/rt/Decimal.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace shell::run {
class ReportSink;
}

namespace reports {

// The one engine of the exit reports: the exits of a range of stock rooms and dates
// (and departments), each taken once with its items, grouped by stock room and by
// day, department or consumer, totalled per group and per stock room.
class ExitReport : public MovementReport
{
public:
    // `ranges` are the run's own, taken when it starts.
    ExitReport(ExitGrouping grouping, const shell::SelectionCopy &ranges);
    ExitReport(const ExitReport &) = delete;
    ExitReport &operator=(const ExitReport &) = delete;

    // What the runner needs; the hooks call the steps below on this engine.
    shell::run::ReportDeclaration declaration();

    QString orderText() const;
    // Before the first band: the title and columns of the page header, the stripes switch.
    void opened(shell::run::ReportSink &sink);

protected:
    uint32_t room() const override;
    GroupKey group() const override;
    void readGroup() override;
    void positionItems() override;
    bool nextItem() override;
    bool itemPrinted() const override;
    QString itemProduct() const override;
    rt::Decimal itemValue() const override;
    const report::Band &roomBand() override { return m_bands.room(); }
    const report::Band &groupBand() override { return m_bands.group(); }
    const report::Band &documentBand() override { return m_bands.order(); }
    const report::Band &itemBand(const QColor &background) override
    {
        return m_bands.item(background);
    }
    const report::Band &groupTotalBand(const rt::Decimal &total) override
    {
        return m_bands.groupTotal(total);
    }
    const report::Band &roomTotalBand(const rt::Decimal &total) override
    {
        return m_bands.roomTotal(total);
    }

private:
    ExitGrouping m_grouping;
    shell::SelectionCopy m_ranges;
    ExitBands m_bands;
};

} // namespace reports
