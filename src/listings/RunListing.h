#pragma once

#include "platform/report/GroupBreaks.h"
#include "shell/run/ReportDeclaration.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace report {
class Band;
}

namespace shell::run {
class ReportSink;
}

namespace listings {

struct ListingDeclaration;

// One run of a listing on the report runner: its group headers and footers as the
// records' groups change, the detail of each record.
class ListingRun
{
public:
    explicit ListingRun(const ListingDeclaration &listing);

    using BandPrinter = std::function<void(const report::Band &)>;

    // What the runner asks, reads and prints (hooks bound to this run).
    shell::run::ReportDeclaration declaration();
    void opened(shell::run::ReportSink &sink);
    // The bands of the record in the buffers: footers and headers of the groups that
    // change, then its detail.
    void record(const BandPrinter &print);
    // The footers still open after the last record.
    void end(const BandPrinter &print);

private:
    const ListingDeclaration &m_listing;
    report::GroupBreaks m_breaks;
};

// Runs a listing: preview question, progress, pages, outputs.
QCoro::Task<> runListing(const ListingDeclaration &listing);

} // namespace listings
