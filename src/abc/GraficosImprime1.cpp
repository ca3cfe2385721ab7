#include "abc/GraficosImprime1.h"

#include "data/files/USUARIO.h"
#include "platform/report/Band.h"
#include "shell/run/ReportSink.h"
#include "shell/run/RunReport.h"

namespace abc {

namespace {

// Millimetres, on landscape A4.
const QRectF chartPrintBody(11, 17, 273, 159);
const QPointF chartPrintHeaderAt(11, 1);
const QRectF chartPrintLogo(5, 3, 43, 25);
const QRectF chartPrintImage(5, 4, 250, 150);
constexpr double chartPrintDetailHeight = 125;

} // namespace

QCoro::Task<> GraficosImprime1(QImage chart)
{
    shell::run::ReportDeclaration d;
    d.name = QStringLiteral("GraficosImprime1");
    d.preview = shell::run::ReportDeclaration::Preview::Never;
    d.outputs = shell::run::ReportDeclaration::Outputs::None;
    d.files = {&data::USUARIO};
    d.primary = &data::USUARIO;
    d.countBytes = true;
    d.fileLabel = QStringLiteral("USUARIO");
    d.page = report::PageSetup{report::paper::A4, 0, 0, true, report::Unit::Millimetres};
    d.body = chartPrintBody;
    d.opened = [](shell::run::ReportSink &sink) {
        report::Band header(QStringLiteral("HEADER1"), 33, 199);
        header.addImage(QStringLiteral("?LOGO"), chartPrintLogo, QStringLiteral("LOGO.BMP"));
        sink.bands()->setPageHeader(header, chartPrintHeaderAt);
    };
    d.record = [&chart](shell::run::ReportSink &sink) {
        // The band grows to hold the whole chart.
        const double height = std::max(chartPrintDetailHeight, chartPrintImage.bottom());
        report::Band detail(QStringLiteral("DETAIL1"), height, chartPrintBody.width());
        detail.addImage(QStringLiteral("?Image1"), chartPrintImage, QStringLiteral("GRAFICO.PNG"))
            .image = chart;
        sink.print(detail);
    };
    co_await shell::run::runReport(d);
}

} // namespace abc
