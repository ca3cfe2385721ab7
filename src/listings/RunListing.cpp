#include "listings/RunListing.h"

#include "listings/ListingDeclaration.h"

#include "shell/run/ReportSink.h"
#include "shell/run/RunReport.h"

#include "platform/files/DataFile.h"
#include "platform/report/Band.h"

#include <optional>

namespace listings {

QCoro::Task<> runListing(const ListingDeclaration &listing)
{
    shell::run::ReportDeclaration d;
    d.name = listing.name;
    d.files = listing.files;
    d.primary = listing.primary;
    d.fileLabel = listing.primary->label();
    d.pdfFile = listing.pdfFile;
    d.documentName = listing.documentName;
    d.readsProfile = true;
    d.countBytes = listing.countBytes;
    d.buildIndex = listing.buildIndex;
    d.view = listing.view;
    d.body = listing.body;
    d.header = listing.header;
    d.headerAt = listing.headerAt;
    // The group being printed, per run; none before the first record.
    std::optional<qint64> group;
    d.record = [&listing, &group](shell::run::ReportSink &sink) {
        if (listing.group) {
            const qint64 value = listing.group->value();
            if (group != value) {
                if (listing.group->onBreak)
                    listing.group->onBreak();
                sink.print(groupBand(listing));
                group = value;
            }
        }
        report::Band band = detailBand(listing);
        if (listing.beforeDetail)
            listing.beforeDetail(band);
        sink.print(band);
    };
    co_await shell::run::runReport(d);
}

} // namespace listings
