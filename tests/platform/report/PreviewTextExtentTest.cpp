#include "ReportTestSupport.h"
#include "TempFolderTest.h"

#include "platform/report/PageExporter.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PdfGenerator.h"

#include <QFontMetricsF>
#include <QXmlStreamReader>

using namespace report;

namespace {

// Where a text's ink runs across the page, in inches from the left edge.
struct InkRun
{
    double left = -1;
    double right = -1;
};

// The run of the words of the PDF's first page (pdftotext's boxes, in points).
InkRun pdfRun(const QString &file)
{
    InkRun run;
    QXmlStreamReader xml(runTool(u"pdftotext"_qs, {u"-bbox"_qs, file, u"-"_qs}));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"word")
            continue;
        const double left = xml.attributes().value(QLatin1String("xMin")).toDouble() / 72;
        const double right = xml.attributes().value(QLatin1String("xMax")).toDouble() / 72;
        run.left = run.left < 0 ? left : std::min(run.left, left);
        run.right = std::max(run.right, right);
    }
    return run;
}

// The run of the dark pixels between two heights of an image at `dpi`.
InkRun inkRun(const QImage &image, double dpi, double topInches, double bottomInches)
{
    InkRun run;
    int left = image.width(), right = -1;
    for (int y = int(topInches * dpi); y <= int(bottomInches * dpi) && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (right >= 0) {
        run.left = left / dpi;
        run.right = (right + 1) / dpi;
    }
    return run;
}

class PreviewTextExtentTest : public TempFolderTest
{
};

// A name longer than half its field, in a field just wide enough for it on paper: the
// preview shows it as the PDF does at every zoom, neither cut at the field's edge nor
// stretched past the next column.
TEST_F(PreviewTextExtentTest, TextsRunAsInThePdfAtEveryZoom)
{
    const QString name = u"ÓCULOS DE PROTEÇÃO INCOLOR ANTIEMBAÇANTE AMPLA VISÃO"_qs;
    const FontSpec font{u"Arial"_qs, 7};
    QImage paper(1, 1, QImage::Format_RGB32);
    paper.setDotsPerMeterX(int(1200 / 0.0254 + 0.5));
    paper.setDotsPerMeterY(int(1200 / 0.0254 + 0.5));
    const double width = QFontMetricsF(QFont(toQFont(font), &paper)).horizontalAdvance(name) /
                         1200 * 1000; // in thousandths of an inch
    const QRectF box(823, 1000, width + 10, 160);

    PageRecorder recorder;
    ASSERT_TRUE(recorder.addPage(Page{PageSetup{}, {TextItem{box, name, font, Qt::black}}}));
    PdfGenerator pdf;
    pdf.setOutputFile(pathOf(u"nome.pdf"_qs));
    ASSERT_TRUE(PageExporter::run(recorder, {}, pdf)) << pdf.errorText().toStdString();
    const InkRun printed = pdfRun(pdf.outputFile());
    ASSERT_GT(printed.right, printed.left) << "no words in the PDF";

    for (int zoom : {73, 100}) {
        const double dpi = 96.0 * zoom / 100;
        const InkRun shown = inkRun(PageRenderer::toImage(*recorder.page(0), zoom), dpi, 1.0, 1.1);
        // A pixel and a half: the ink's own edge inside the letters' advance.
        const double pixel = 1.5 / dpi;
        EXPECT_NEAR(shown.left, printed.left, pixel) << zoom << "%";
        EXPECT_NEAR(shown.right, printed.right, pixel) << zoom << "%";
    }
}

} // namespace
