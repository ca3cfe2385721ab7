#include "platform/report/PrinterOutput.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PrintDestination.h"

#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <optional>

namespace report {

std::optional<QPrinter::PaperSource> paperSource(int bin)
{
    // The printer settings number their bins from 1 (upper); 12 and 13 have no match.
    if (bin >= 1 && bin <= 11)
        return QPrinter::PaperSource(bin - 1);
    if (bin == 14)
        return QPrinter::Cassette;
    if (bin == 15)
        return QPrinter::FormSource;
    return std::nullopt;
}

QList<int> copiesSequence(const QList<int> &pages, int copies, bool collate)
{
    QList<int> sequence;
    copies = std::max(1, copies);
    if (collate) {
        for (int c = 0; c < copies; ++c)
            sequence += pages;
    } else {
        for (int page : pages)
            for (int c = 0; c < copies; ++c)
                sequence << page;
    }
    return sequence;
}

bool PrinterOutput::print(const PageRecorder &recorder, const PrintOptions &options,
                          QString *errorText)
{
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer of its own the job goes to the printer set-up's, for the session.
    const QString named = options.printerName.trimmed().isEmpty()
                              ? PrintDestination::chosenPrinter()
                              : options.printerName.trimmed();
    if (!options.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.outputFile);
    } else if (!named.isEmpty()) {
        printer.setPrinterName(named);
        // A printer the station no longer lists is named, not taken for no printer at all.
        if (printer.printerName() != named) {
            if (errorText)
                *errorText =
                    QStringLiteral("Não foi possível abrir a impressora \"%1\".").arg(named);
            return false;
        }
    }
    if (options.draft && options.outputFile.isEmpty())
        setDraftMode(printer);
    return print(recorder, options, printer, errorText);
}

void PrinterOutput::setDraftMode(QPrinter &printer)
{
    const QList<int> resolutions = QPrinterInfo(printer).supportedResolutions();
    if (!resolutions.isEmpty())
        printer.setResolution(*std::min_element(resolutions.cbegin(), resolutions.cend()));
}

bool PrinterOutput::print(const PageRecorder &recorder, const PrintOptions &options,
                          QPrinter &printer, QString *errorText)
{
    auto failed = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    QList<int> pages = options.pages;
    if (pages.isEmpty()) {
        // Page ranges typed in a print dialog ("1-3,5") pick from every page.
        const bool ranged =
            printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty();
        for (int i = 0; i < recorder.pageCount(); ++i)
            if (!ranged || printer.pageRanges().contains(i + 1))
                pages << i;
    }
    if (pages.isEmpty())
        return failed(QStringLiteral("Nada a Imprimir."));

    // Let the driver make the copies when it can; otherwise repeat the pages.
    QList<int> sequence = pages;
    printer.setCollateCopies(options.collate);
    printer.setCopyCount(std::max(1, options.copies));
    if (options.copies > 1 && !printer.supportsMultipleCopies()) {
        printer.setCopyCount(1);
        sequence = copiesSequence(pages, options.copies, options.collate);
    }
    printer.setFullPage(true);
    if (const auto source = paperSource(options.paperBin))
        printer.setPaperSource(*source);

    auto first = recorder.page(sequence.first());
    if (!first)
        return failed(
            QStringLiteral("Não foi possível ler a página %1.").arg(sequence.first() + 1));
    printer.setPageLayout(first->setup.pageLayout());
    QPainter painter;
    const bool opened = painter.begin(&printer);
    // A station without any printer has no name to show: say what is missing.
    if (!opened && printer.outputFileName().isEmpty() && printer.printerName().trimmed().isEmpty())
        return failed(QStringLiteral("Nenhuma impressora foi encontrada nesta estação.|Instale "
                                     "uma impressora (ou defina uma como padrão) e imprima de "
                                     "novo."));
    if (!opened)
        return failed(QStringLiteral("Não foi possível abrir a impressora \"%1\".")
                          .arg(printer.printerName()));
    bool firstPage = true;
    for (int index : sequence) {
        auto page = firstPage ? first : recorder.page(index);
        if (!page) {
            painter.end();
            return failed(QStringLiteral("Não foi possível ler a página %1.").arg(index + 1));
        }
        if (!firstPage) {
            printer.setPageLayout(page->setup.pageLayout());
            printer.newPage();
        }
        firstPage = false;
        // The printable area starts at the paper's corner: full page mode.
        PageRenderer::paint(painter, *page);
    }
    painter.end();
    return true;
}

} // namespace report
