#pragma once

#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "platform/report/Band.h"
#include "platform/rt/Decimal.h"

#include <QString>
#include <cstdint>

namespace shell::run {
class ReportSink;
}

namespace inventory {

// The bands and group breaks of the inventory balance: per stock room, product and
// movement day, the day's movements with the stock before and after, and the day's
// entries and exits summed.
class BalancoDosProdutosReport
{
public:
    explicit BalancoDosProdutosReport(const shell::SelectionCopy &ranges);

    shell::run::ReportDeclaration declaration();
    void opened(shell::run::ReportSink &sink);
    void movement(shell::run::ReportSink &sink);
    void end(shell::run::ReportSink &sink);

private:
    void closeDay(shell::run::ReportSink &sink);
    void printRoom(shell::run::ReportSink &sink);
    void printProduct(shell::run::ReportSink &sink);
    void printDay(shell::run::ReportSink &sink);

    shell::SelectionCopy m_ranges;
    report::Band m_room;
    report::Band m_product;
    report::Band m_day;
    report::Band m_line;
    report::Band m_kept; // what kept a deletion's balance, under its line
    report::Band m_total;
    bool m_open = false;
    uint16_t m_roomCode = 0;
    QString m_productCode;
    int32_t m_movementDay = 0;
    // Whole quantities: a day of 100,000 units or more must print whole.
    rt::Decimal m_entries;
    rt::Decimal m_exits;
};

} // namespace inventory
