/*
 * Builds the sample report used by the preview tests and reads facts back from finished PDFs.
 * record fills a PageRecorder with pages whose texts and numbers follow from the page and row, so
 * a test can predict them. The PDF helpers run the command-line tools pdftotext and pdfinfo and
 * pick the page numbers or the page count out of their output with a regular expression.
 */
#include "PreviewFixture.h"
#include "Patience.h"

#include "platform/report/PageItem.h"

#include <QProcess>
#include <QRegularExpression>

using namespace report;

namespace {

// Returns what the program wrote to standard output, or an empty string if it does not start, does
// not finish within the limit or ends with a non-zero code. Callers then find no match.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(testing_patience::limit) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The box carries only the position; its width and height stay 0.
TextItem text(double x, double y, const QString &s, double points = 9, bool bold = false)
{
    TextItem item;
    item.box = QRectF(x, y, 0, 0);
    item.text = s;
    item.font = FontSpec{QStringLiteral("Arial"), points, bold};
    return item;
}

} // namespace

void PreviewFixture::record(PageRecorder &recorder, int pages)
{
    const QStringList products = {u"Parafuso sextavado 1/4\""_qs, u"Arruela lisa 6 mm"_qs,
                                  u"Porca autotravante M8"_qs,    u"Luva de raspa"_qs,
                                  u"Fita isolante 19 mm"_qs,      u"Cabo flexível 2,5 mm"_qs};
    for (int n = 1; n <= pages; ++n) {
        Page page; // Letter, portrait, thousandths of an inch
        page.items.push_back(
            BoxItem{QRectF(400, 400, 7700, 700), Qt::black, QColor(235, 235, 235)});
        page.items.push_back(text(600, 550, u"LISTAGEM DE PRODUTOS"_qs, 14, true));
        page.items.push_back(text(600, 850, u"Almoxarifado Central"_qs, 9));
        // The number is padded to four digits, so page 3 reads "Página: 0003". pdfPageNumbers
        // looks for exactly this form.
        page.items.push_back(text(6500, 850, u"Página: %1"_qs.arg(n, 4, 10, QChar(u'0')), 9));
        page.items.push_back(text(500, 1400, u"Código"_qs, 9, true));
        page.items.push_back(text(1800, 1400, u"Descrição"_qs, 9, true));
        page.items.push_back(text(6800, 1400, u"Quantidade"_qs, 9, true));
        page.items.push_back(LineItem{QLineF(400, 1600, 8100, 1600), Qt::black, 10});
        for (int row = 0; row < 24; ++row) {
            const double y = 1800 + row * 300;
            // Codes run on across pages: the first row of page 2 is 1 * 24 + 0 + 1 = 25.
            const int code = (n - 1) * 24 + row + 1;
            page.items.push_back(text(500, y, u"%1"_qs.arg(code, 6, 10, QChar(u'0'))));
            page.items.push_back(text(1800, y, products[code % products.size()]));
            page.items.push_back(text(7400, y, QString::number(code * 7 % 500)));
        }
        page.items.push_back(LineItem{QLineF(400, 9100, 8100, 9100), Qt::black, 10});
        // A report of one page has no partial total, and in a report of two pages both totals
        // stand on page 2.
        if (n == 2)
            page.items.push_back(text(500, 9300, u"Total parcial"_qs, 9, true));
        if (n == pages)
            page.items.push_back(text(500, 9600, u"TOTAL GERAL"_qs, 9, true));
        recorder.addPage(page);
    }
}

// Gives 0-based page indexes in recorded order, the form a preview queue holds.
QList<int> PreviewFixture::allPages(const PageRecorder &recorder)
{
    QList<int> pages;
    for (int i = 0; i < recorder.pageCount(); ++i)
        pages << i;
    return pages;
}

QStringList PreviewFixture::pdfPageNumbers(const QString &pdf)
{
    // The final "-" makes pdftotext write to standard output, where runTool collects it.
    const QString text = runTool(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs});
    QStringList numbers;
    auto it = QRegularExpression(u"Página: (\\d{4})"_qs).globalMatch(text);
    while (it.hasNext())
        numbers << it.next().captured(1);
    return numbers;
}

// Gives -1 when pdfinfo fails or prints no page count, so a broken file cannot pass for one with 0
// pages.
int PreviewFixture::pdfPageCount(const QString &pdf)
{
    const QString info = runTool(u"pdfinfo"_qs, {pdf});
    const auto match = QRegularExpression(u"Pages:\\s+(\\d+)"_qs).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
