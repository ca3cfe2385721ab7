#pragma once

#include "platform/report/Band.h"
#include "platform/report/BandReport.h"
#include "platform/report/LabelReport.h"
#include "platform/report/PageRecorder.h"

#include <QPointF>
#include <memory>

namespace shell::run {

struct ReportDeclaration;

// What a report's hooks print on: the band layout (page header on every page, bands
// flowing in the body, bands at a fixed place) or label sheets, recorded into the
// run's pages.
class ReportSink
{
public:
    ReportSink(report::PageRecorder &pages, const ReportDeclaration &report);

    // The next band of the body, or the next label.
    void print(const report::Band &band);
    // A band at a fixed place of the current page (band layouts only).
    void printAt(const report::Band &band, QPointF position);
    void pageBreak();
    // Ends the last page; false when a page could not be recorded.
    bool finish();
    // A page ended so far could not be recorded.
    bool recordFailed() const;

    report::PageRecorder &pages() { return m_pages; }
    // The band layout (nullptr on label sheets) and its page header, as the report
    // changes it between pages.
    report::BandReport *bands() { return m_bands.get(); }
    report::Band *header() { return m_bands ? m_bands->pageHeader() : nullptr; }
    report::LabelReport *labels() { return m_labels.get(); }

private:
    report::PageRecorder &m_pages;
    std::unique_ptr<report::BandReport> m_bands;
    std::unique_ptr<report::LabelReport> m_labels;
};

} // namespace shell::run
