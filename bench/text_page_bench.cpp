// The text output of report pages: a page of a movement report (sixty item lines of ten
// texts, names longer than their boxes, right-aligned values, stripes and rules) laid out
// in characters, as the text file of a long report writes each of its pages.
#include "platform/report/Page.h"
#include "platform/report/TextPage.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

report::Page movementPage()
{
    using namespace report;
    Page page;
    const FontSpec plain{QStringLiteral("Arial"), 7};
    const auto text = [&](double x, double y, double width, const QString &t,
                          Qt::Alignment a = Qt::AlignLeft) {
        page.items.push_back(TextItem{QRectF(x, y, width, 160), t, plain, Qt::black, a});
    };
    for (int line = 0; line < 60; ++line) {
        const double y = 1400 + line * 160;
        if (line % 2)
            page.items.push_back(
                BoxItem{QRectF(0, y, 8000, 160), QColor(), QColor(0xC0, 0xC0, 0xC0)});
        text(42, y, 650, QStringLiteral("10/03/2026"));
        text(583, y, 1134, QStringLiteral("OCU-PROT-%1").arg(line, 6, 10, QChar(u'0')));
        text(1747, y, 2295,
             QStringLiteral("ÓCULOS DE PROTEÇÃO \"AMPLA VISÃO\", INCOLOR & ANTIEMBAÇANTE %1")
                 .arg(line));
        text(4156, y, 380, QStringLiteral("CX"));
        text(4542, y, 440, QStringLiteral("12"), Qt::AlignRight);
        text(5167, y, 650, QStringLiteral("10/03/2026"));
        text(5719, y, 605, QStringLiteral("1.234.56"), Qt::AlignRight);
        text(6427, y, 660, QStringLiteral("100,00"), Qt::AlignRight);
        text(7208, y, 715, QStringLiteral("123.456,78"), Qt::AlignRight);
    }
    page.items.push_back(LineItem{QLineF(0, 1380, 8000, 1380)});
    return page;
}

void BM_TextPageOfAMovementReport(benchmark::State &state)
{
    const report::Page page = movementPage();
    qsizetype characters = 0;
    for (auto _ : state) {
        const QStringList lines = report::TextPage::lines(page);
        characters = 0;
        for (const QString &line : lines)
            characters += line.size();
        benchmark::DoNotOptimize(characters);
    }
    state.counters["characters"] = double(characters);
}
BENCHMARK(BM_TextPageOfAMovementReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
