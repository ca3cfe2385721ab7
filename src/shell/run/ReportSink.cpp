#include "shell/run/ReportSink.h"

#include "shell/run/ReportDeclaration.h"

#include "shell/ShellGlobals.h"

#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"

namespace shell::run {

namespace {

// The header as the run opens it: its title (the report's name when it has none),
// the run's date and time and the company name.
report::StandardPageHeader runHeader(const ReportDeclaration &report)
{
    report::StandardPageHeader header = *report.header;
    if (header.title.isEmpty())
        header.title = report.name;
    header.runDate = rt::Picture::parse(QStringLiteral("@d06")).format(rt::today()).trimmed();
    header.runTime = rt::Picture::parse(QStringLiteral("@t04")).format(rt::clockNow()).trimmed();
    header.companyName = ShellGlobals::reportHeaderName;
    // Five millimetres inside the paper's right edge, in the header's own units.
    const double margin = 5 / 25.4 * report::unitsPerInch(report.page.unit);
    header.rightEdge = report.page.sizeInUnits().width() - report.headerAt.x() - margin;
    return header;
}

} // namespace

ReportSink::ReportSink(report::PageRecorder &pages, const ReportDeclaration &report)
    : m_pages(pages)
{
    std::optional<report::LabelSheet> sheet;
    if (report.labels)
        sheet = report.labels();
    if (sheet) {
        m_labels = std::make_unique<report::LabelReport>(pages, *sheet);
        return;
    }
    m_bands = std::make_unique<report::BandReport>(pages, report.page, report.body);
    if (report.header)
        m_bands->setPageHeader(runHeader(report).build(), report.headerAt);
}

void ReportSink::print(const report::Band &band)
{
    if (m_labels)
        m_labels->print(band);
    else
        m_bands->print(band);
}

void ReportSink::printAt(const report::Band &band, QPointF position)
{
    if (m_bands)
        m_bands->printAt(band, position);
}

void ReportSink::pageBreak()
{
    if (m_bands)
        m_bands->pageBreak();
}

bool ReportSink::finish()
{
    return m_labels ? m_labels->finish() : m_bands->finish();
}

bool ReportSink::recordFailed() const
{
    return m_labels ? m_labels->recordFailed() : m_bands->recordFailed();
}

} // namespace shell::run
