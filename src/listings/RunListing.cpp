/*
 * Turns a listing declaration into the one the report runner takes and supplies the hooks that
 * print its bands. The hooks opened, record and end share m_breaks: opened resets it, record
 * compares the group values of the record with those before, and end closes the groups still open.
 * record and end print through a BandPrinter, so they do not depend on the sink itself.
 */
#include "listings/RunListing.h"

#include "listings/ListingDeclaration.h"

#include "shell/run/ReportSink.h"
#include "shell/run/RowSource.h"
#include "shell/run/RunReport.h"

#include "platform/files/DataFile.h"
#include "platform/report/Band.h"

namespace listings {

ListingRun::ListingRun(const ListingDeclaration &listing) : m_listing(listing) {}

shell::run::ReportDeclaration ListingRun::declaration()
{
    const ListingDeclaration &listing = m_listing;
    shell::run::ReportDeclaration d;
    d.name = listing.name;
    d.files = listing.files;
    d.primary = listing.primary;
    d.fileLabel = listing.primary->label();
    d.pdfFile = listing.pdfFile;
    d.documentName = listing.documentName;
    d.readsProfile = listing.readsProfile;
    d.countBytes = listing.countBytes;
    d.buildIndex = listing.buildIndex;
    // prepare is a coroutine that returns bool, so the plain starting function is wrapped in one
    // that returns true.
    if (listing.starting) {
        const std::function<void()> starting = listing.starting;
        d.prepare = [starting]() -> QCoro::Task<bool> {
            starting();
            co_return true;
        };
    }
    d.view = listing.view;
    if (listing.rows)
        d.rows = [this](shell::run::RowSource &) { return m_listing.rows(); };
    d.body = listing.body;
    d.header = listing.header;
    d.headerAt = listing.headerAt;
    // The hooks hold this, so the run must stay in place until the report has ended.
    d.opened = [this](shell::run::ReportSink &sink) { opened(sink); };
    d.record = [this](shell::run::ReportSink &sink) {
        record([&sink](const report::Band &band) { sink.print(band); });
    };
    d.end = [this](shell::run::ReportSink &sink) {
        end([&sink](const report::Band &band) { sink.print(band); });
    };
    return d;
}

void ListingRun::opened(shell::run::ReportSink &sink)
{
    m_breaks.reset();
    if (report::Band *header = sink.header(); header && m_listing.pageHeader)
        m_listing.pageHeader(*header);
}

void ListingRun::record(const BandPrinter &print)
{
    const std::vector<ListingGroup> &groups = m_listing.groups;
    if (!groups.empty()) {
        QVariantList keys;
        for (const ListingGroup &g : groups)
            keys << g.value();
        // Has to be asked before next() takes in the new keys; the first record has no earlier
        // group to close.
        const bool first = !m_breaks.started();
        const int broken = m_breaks.next(keys);
        // broken is the outermost level that changed, and the inner ones break with it. With three
        // levels and broken at 1, footers come for 2 then 1, headers for 1 then 2.
        if (broken >= 0) {
            // The footers of the groups that end, the innermost first.
            if (!first)
                for (int level = int(groups.size()) - 1; level >= broken; --level)
                    if (!groups[level].footer.isEmpty())
                        print(report::Band(groups[level].footer, groups[level].footerHeight, 8500));
            for (int level = broken; level < int(groups.size()); ++level) {
                // Runs before the header band is built, so that what it reads can appear there.
                if (groups[level].onBreak)
                    groups[level].onBreak();
                print(groupBand(m_listing, groups[level]));
            }
        }
    }
    report::Band band = detailBand(m_listing);
    if (m_listing.beforeDetail)
        m_listing.beforeDetail(band);
    print(band);
}

void ListingRun::end(const BandPrinter &print)
{
    // Without records no group header was printed, so no footer is due.
    if (!m_breaks.started())
        return;
    const std::vector<ListingGroup> &groups = m_listing.groups;
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
        if (!g->footer.isEmpty())
            print(report::Band(g->footer, g->footerHeight, 8500));
}

QCoro::Task<> runListing(const ListingDeclaration &listing)
{
    // run and d live in this coroutine's frame and outlast the report; listing is only referenced,
    // so the caller must keep it until the task ends.
    ListingRun run(listing);
    const shell::run::ReportDeclaration d = run.declaration();
    co_await shell::run::runReport(d);
}

} // namespace listings
