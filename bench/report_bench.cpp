// Recording a dense listing and writing it to PDF and to HTML.
#include "BenchSupport.h"
#include "platform/report/BandReport.h"
#include "platform/report/HtmlGenerator.h"
#include "platform/report/PageExporter.h"
#include "platform/report/PdfGenerator.h"
#include "platform/report/StandardPageHeader.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace report;

namespace {

const int pagesWanted = bench::sized(1000, 10);

// A listing like the exits report: seven columns a line, 60 lines a page.
void recordListing(PageRecorder &recorder)
{
    StandardPageHeader header;
    header.title = QStringLiteral("Saídas por Data:");
    header.runDate = QStringLiteral("14/12/2026");
    header.runTime = QStringLiteral("05:22:29");
    header.companyName = QStringLiteral("Almoxarifado Central");
    header.logoFile = QString(); // no image: the text path is what is measured
    BandReport report(recorder, PageSetup{}, QRectF(104, 1198, 8500, 9600));
    report.setPageHeader(header.build(), QPointF(104, 104));

    const FontSpec arial8{QStringLiteral("Arial"), 8};
    Band detail(QStringLiteral("DETALHEVENDAS"), 160);
    const double columns[] = {10, 823, 3750, 4375, 5198, 5906, 6688};
    for (double x : columns)
        detail.addText(QString(), QPointF(x, 0), QString(), arial8);
    long line = 0;
    while (report.pageNumber() < pagesWanted || report.remainingHeight() >= detail.height()) {
        ++line;
        auto &c = detail.controls();
        c[0].text = QStringLiteral("PRD%1").arg(line, 8, 10, QLatin1Char('0'));
        c[1].text = QStringLiteral("Parafuso sextavado de aço inox %1 mm").arg(line % 97);
        c[2].text = QStringLiteral("CX");
        c[3].text = QString::number(line % 50 + 1);
        c[4].text = QStringLiteral("%1,00").arg(line % 1000);
        c[5].text =
            QStringLiteral("%1,%2").arg(line % 300).arg(line % 100, 2, 10, QLatin1Char('0'));
        c[6].text =
            QStringLiteral("%1,%2").arg(line * 7 % 90000).arg(line % 100, 2, 10, QLatin1Char('0'));
        detail.setBackground(alternatingBackground(line));
        report.print(detail);
        if (report.pageNumber() == pagesWanted && report.remainingHeight() < detail.height())
            break;
    }
    report.finish();
}

// Fonts, glyph and page caches loaded before timing: one page recorded and written.
void warmUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QTemporaryDir folder;
    PageRecorder recorder;
    recordListing(recorder);
    PdfGenerator pdf;
    pdf.setOutputFile(QDir(folder.path()).filePath(QStringLiteral("aquecimento.pdf")));
    PageExporter::run(recorder, {}, pdf);
}

void BM_RecordListing(benchmark::State &state)
{
    warmUp();
    for (auto _ : state) {
        PageRecorder recorder;
        recordListing(recorder);
        benchmark::DoNotOptimize(recorder.pageCount());
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(pagesWanted) * state.iterations(), benchmark::Counter::kIsRate);
}

// Recorded pages written by a generator into a file of its own.
template <class Generator> void recordAndWrite(benchmark::State &state, const char *fileName)
{
    warmUp();
    QTemporaryDir folder;
    for (auto _ : state) {
        PageRecorder recorder;
        recordListing(recorder);
        Generator generator;
        generator.setOutputFile(QDir(folder.path()).filePath(QString::fromLatin1(fileName)));
        if (!PageExporter::run(recorder, {}, generator))
            state.SkipWithError("output not written");
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(pagesWanted) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_RecordListingAndWritePdf(benchmark::State &state)
{
    recordAndWrite<PdfGenerator>(state, "listagem.pdf");
}

// The same pages written as HTML: every text placed, one longer than its room up to the
// next text narrowed to it.
void BM_RecordListingAndWriteHtml(benchmark::State &state)
{
    recordAndWrite<HtmlGenerator>(state, "listagem.htm");
}
} // namespace

BENCHMARK(BM_RecordListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordListingAndWritePdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RecordListingAndWriteHtml)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
