#pragma once

#include "platform/report/Band.h"
#include "platform/rt/Decimal.h"

#include <QColor>
#include <QString>
#include <cstdint>

namespace shell::run {
class ReportSink;
}

namespace reports {

// What the movement reports share: documents grouped by stock room and by an inner
// key (a day, a department, a consumer), each document's heading before its first
// printed item, the item values totalled per group and per stock room. The reports
// say where their documents, items and bands are.
class MovementReport
{
public:
    virtual ~MovementReport() = default;

    // One document taken, its record in its buffer: group breaks, then its items.
    void document(shell::run::ReportSink &sink);
    // The open footers, when the scan ends (also after a cancel). No grand total.
    void end(shell::run::ReportSink &sink);

    const rt::Decimal &groupTotal() const { return m_groupTotal; }
    const rt::Decimal &roomTotal() const { return m_roomTotal; }

protected:
    struct GroupKey
    {
        int64_t first = 0;
        int64_t second = 0;
        bool operator==(const GroupKey &) const = default;
    };

    virtual uint32_t room() const = 0;
    virtual GroupKey group() const = 0;
    virtual void readGroup() {}    // the group's own record, before its heading
    virtual void readDocument() {} // the document's own records, before its items
    // The items of the document in the buffer, in key order: first positions them,
    // then each call reads the next; false after the last.
    virtual void positionItems() = 0;
    virtual bool nextItem() = 0;
    virtual bool itemPrinted() const = 0; // cancelled or out of range: passed over
    virtual QString itemProduct() const = 0;
    virtual rt::Decimal itemValue() const = 0;

    virtual const report::Band &roomBand() = 0;
    virtual const report::Band &groupBand() = 0;
    virtual const report::Band &documentBand() = 0;
    virtual const report::Band &itemBand(const QColor &background) = 0;
    virtual const report::Band &groupTotalBand(const rt::Decimal &total) = 0;
    virtual const report::Band &roomTotalBand(const rt::Decimal &total) = 0;

    bool m_striped = false; // item lines white and silver in turn over the run

private:
    void openRoom(shell::run::ReportSink &sink);
    void openGroup(shell::run::ReportSink &sink);
    void closeGroup(shell::run::ReportSink &sink);
    void closeRoom(shell::run::ReportSink &sink);
    void printItems(shell::run::ReportSink &sink);

    bool m_open = false;
    uint32_t m_room = 0;
    GroupKey m_group;
    long m_lines = 0;
    rt::Decimal m_groupTotal;
    rt::Decimal m_roomTotal;
};

} // namespace reports
