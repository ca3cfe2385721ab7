#include "abc/GraficosImprime1.h"

#include "data/files/USUARIO.h"
#include "platform/report/Band.h"
#include "shell/run/ReportSink.h"
#include "shell/run/RowSource.h"
#include "shell/run/RunReport.h"

#include <algorithm>
#include <memory>

namespace abc {

namespace {

// Millimetres; the body is laid out for landscape A4 and keeps its margins on other paper.
const QRectF chartPrintBody(11, 17, 273, 159);
const QSizeF chartPrintPaper(297, 210);
const QPointF chartPrintHeaderAt(11, 1);
const QRectF chartPrintLogo(5, 3, 43, 25);
const QRectF chartPrintImage(5, 4, 250, 150);
constexpr double chartPrintDetailHeight = 125;

// The company's record only carries the run: a station whose profile was never filled
// in has none, and its chart still prints once (the page names no company).
class AtLeastOneRow : public shell::run::RowsOver
{
public:
    using RowsOver::RowsOver;
    Read next() override
    {
        if (m_ended)
            return Read::End;
        const Read read = m_rows.next();
        if (read == Read::End && !m_read) {
            m_read = m_ended = true;
            return Read::Row;
        }
        m_read = m_read || read == Read::Row;
        return read;
    }

private:
    bool m_read = false;
    bool m_ended = false;
};

} // namespace

QCoro::Task<> GraficosImprime1(QImage chart, ChartPrinter printer)
{
    report::PageSetup page = printer.page;
    page.unit = report::Unit::Millimetres;
    const QSizeF paper = page.sizeInUnits();
    const QRectF body(chartPrintBody.topLeft(), chartPrintBody.size() + paper - chartPrintPaper);
    // The chart shrinks, never stretches, to the body of a smaller page.
    const double scale = std::clamp(
        std::min(body.width() / chartPrintImage.right(), body.height() / chartPrintImage.bottom()),
        0.1, 1.0);
    const QRectF image(chartPrintImage.topLeft(), chartPrintImage.size() * scale);
    shell::run::ReportDeclaration d;
    d.name = QStringLiteral("GraficosImprime1");
    d.preview = shell::run::ReportDeclaration::Preview::Never;
    d.outputs = shell::run::ReportDeclaration::Outputs::None;
    d.files = {&data::USUARIO};
    d.primary = &data::USUARIO;
    d.countBytes = true;
    d.fileLabel = QStringLiteral("USUARIO");
    d.page = page;
    d.body = body;
    d.pdfFile = QStringLiteral("GraficosImprime1.PDF");
    d.rows = [](shell::run::RowSource &rows) -> std::unique_ptr<shell::run::RowSource> {
        return std::make_unique<AtLeastOneRow>(rows);
    };
    d.opened = [](shell::run::ReportSink &sink) {
        report::Band header(QStringLiteral("HEADER1"), 33, 199);
        header.addImage(QStringLiteral("?LOGO"), chartPrintLogo, QStringLiteral("LOGO.BMP"));
        sink.bands()->setPageHeader(header, chartPrintHeaderAt);
    };
    d.record = [&chart, body, image](shell::run::ReportSink &sink) {
        // The band grows to hold the whole chart.
        const double height =
            std::max(std::min(chartPrintDetailHeight, body.height()), image.bottom());
        report::Band detail(QStringLiteral("DETAIL1"), height, body.width());
        detail.addImage(QStringLiteral("?Image1"), image, QStringLiteral("GRAFICO.PNG")).image =
            chart;
        sink.print(detail);
    };
    co_await shell::run::runReport(d);
}

} // namespace abc
