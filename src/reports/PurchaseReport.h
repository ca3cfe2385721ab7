#pragma once

#include "reports/MovementReport.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

namespace shell::run {
class ReportSink;
}

namespace reports {

// The purchases of a range of stock rooms, suppliers and posting dates, each with its
// items in a range of product codes, grouped by stock room and posting date.
class PurchaseReport : public MovementReport
{
public:
    explicit PurchaseReport(const shell::SelectionCopy &ranges);
    PurchaseReport(const PurchaseReport &) = delete;
    PurchaseReport &operator=(const PurchaseReport &) = delete;

    shell::run::ReportDeclaration declaration();
    void opened(shell::run::ReportSink &sink);

protected:
    uint32_t room() const override;
    GroupKey group() const override;
    void readDocument() override;
    void positionItems() override;
    bool nextItem() override;
    bool itemPrinted() const override;
    QString itemProduct() const override;
    rt::Decimal itemValue() const override;
    const report::Band &roomBand() override;
    const report::Band &groupBand() override;
    const report::Band &documentBand() override;
    const report::Band &itemBand(const QColor &background) override;
    const report::Band &groupTotalBand(const rt::Decimal &total) override;
    const report::Band &roomTotalBand(const rt::Decimal &total) override;

private:
    shell::SelectionCopy m_ranges;
    report::Band m_room;
    report::Band m_date;
    report::Band m_invoice;
    report::Band m_item;
    report::Band m_dateTotal;
    report::Band m_roomTotal;
};

} // namespace reports
