#include "listings/RunListing.h"

#include "listings/ListingDeclaration.h"

#include "shell/run/ReportSink.h"
#include "shell/run/RunReport.h"

#include "platform/files/DataFile.h"
#include "platform/report/Band.h"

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
    d.view = listing.view;
    d.body = listing.body;
    d.header = listing.header;
    d.headerAt = listing.headerAt;
    d.record = [&listing](shell::run::ReportSink &sink) {
        report::Band band = detailBand(listing);
        if (listing.beforeDetail)
            listing.beforeDetail(band);
        sink.print(band);
    };
    co_await shell::run::runReport(d);
}

} // namespace listings
