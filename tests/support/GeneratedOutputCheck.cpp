/*
 * Exports recorded pages to HTML or PDF, reads the result back, and lists the page texts that
 * cannot be found whole in it. Both checks replay the pages through a fresh recorder and the
 * exporter, then compare page by page, the HTML from its page files and the PDF through pdftotext.
 * An export that fails ends the check with that single line. Otherwise faults gather over the
 * pages, and an empty list means that every expected text was found.
 */
#include "GeneratedOutputCheck.h"

#include "Patience.h"

#include "platform/report/HtmlGenerator.h"
#include "platform/report/PageExporter.h"
#include "platform/report/PdfGenerator.h"
#include "platform/report/TextMeasure.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

// Turns each run of spaces and line breaks into one space and trims the ends. Expected and found
// texts both pass through here, so a text wrapped over two lines still equals its source.
QString simplifiedText(const QString &text)
{
    return text.simplified();
}

// The texts a page prints, as its outputs must hold them.
QStringList textsOfPage(const report::Page &page)
{
    QStringList texts;
    for (const report::PageItem &item : page.items) {
        if (const auto *t = std::get_if<report::TextItem>(&item))
            texts << simplifiedText(t->text);
        else if (const auto *check = std::get_if<report::CheckItem>(&item))
            texts << simplifiedText(check->label);
    }
    // Blank items leave nothing to look for in an output, so they must not count as expected
    // texts.
    texts.removeAll(QString());
    return texts;
}

// The same, each text as far as the paper reaches: pdftotext leaves out what a text runs
// past the page's edge.
QStringList textsOnPaper(const report::Page &page)
{
    const report::Unit unit = page.setup.unit;
    const double pageWidth = page.setup.sizeInUnits().width();
    // The tolerance follows the page's unit: with 1440 units to the inch it is 20.
    const double slack = report::unitsPerInch(unit) / 72; // a point
    QStringList texts;
    for (const report::PageItem &item : page.items) {
        QString text;
        if (const auto *t = std::get_if<report::TextItem>(&item)) {
            text = t->text.trimmed();
            const bool fromLeft = !(t->alignment & (Qt::AlignRight | Qt::AlignHCenter));
            // Drops one character at a time from the end until the rest fits. With a page 600
            // wide, a slack of 2 and a text starting at 550, up to 52 units of it stay. A text
            // that starts beyond the edge shrinks to nothing and is left out below. Right-aligned
            // and centred texts are expected whole, because cutting their end would not match what
            // runs off the paper.
            while (fromLeft && !text.isEmpty() &&
                   t->box.left() + report::textWidth(text, t->font, unit) > pageWidth + slack)
                text.chop(1);
        } else if (const auto *check = std::get_if<report::CheckItem>(&item)) {
            text = check->label;
        }
        if (!simplifiedText(text).isEmpty())
            texts << simplifiedText(text);
    }
    return texts;
}

void record(const std::vector<report::Page> &pages, report::PageRecorder &recorder)
{
    for (const report::Page &page : pages)
        recorder.addPage(page);
}

QString outputText(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

// Each expected text uses up the HTML text it matched, so repeats are counted: a page that prints
// "10,00" twice but has it once in its file gives one fault.
QStringList GeneratedOutputCheck::htmlFaults(const std::vector<report::Page> &pages,
                                             const QString &folder, const QString &name)
{
    report::HtmlGenerator html;
    html.setOutputFile(QDir(folder).filePath(name + QStringLiteral(".htm")));
    report::PageRecorder recorder;
    record(pages, recorder);
    if (!report::PageExporter::run(recorder, {}, html))
        return {QStringLiteral("HTML: not written: ") + html.errorText()};
    // The captured part stops at the first "<", so only a div holding plain escaped text matches.
    static const QRegularExpression text(
        QStringLiteral("<div class=\"t\" style=\"[^\"]*\">([^<]*)</div>"));
    QStringList faults;
    for (size_t p = 0; p < pages.size(); ++p) {
        QFile file(QDir(html.filesFolder()).filePath(html.pageFileName(int(p) + 1)));
        // An unreadable page file is one fault of its own, and the remaining pages are still
        // checked.
        if (!file.open(QIODevice::ReadOnly)) {
            faults << QStringLiteral("HTML page %1: missing").arg(p + 1);
            continue;
        }
        QStringList shown;
        const QString document = QString::fromUtf8(file.readAll());
        for (auto m = text.globalMatch(document); m.hasNext();) {
            const QString escaped = m.next().captured(1);
            // Decodes the entities, so that "&amp;" in the file compares equal to "&" on the page.
            shown << simplifiedText(QTextDocumentFragment::fromHtml(escaped).toPlainText());
        }
        for (const QString &t : textsOfPage(pages[p])) {
            // A check box's caption follows its mark.
            const auto holds = [&t](const QString &s) { return s == t || s.endsWith(u' ' + t); };
            const auto at = std::find_if(shown.begin(), shown.end(), holds);
            if (at == shown.end())
                faults
                    << QStringLiteral("HTML page %1: not whole: %2").arg(p + 1).arg(outputText(t));
            else
                shown.erase(at);
        }
    }
    return faults;
}

QStringList GeneratedOutputCheck::pdfFaults(const std::vector<report::Page> &pages,
                                            const QString &folder, const QString &name)
{
    report::PdfGenerator pdf;
    const QString path = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    pdf.setOutputFile(path);
    report::PageRecorder recorder;
    record(pages, recorder);
    if (!report::PageExporter::run(recorder, {}, pdf))
        return {QStringLiteral("PDF: not written: ") + pdf.errorText()};
    QStringList faults;
    for (size_t p = 0; p < pages.size(); ++p) {
        // The page's text in the order it was drawn, each text whole however much of it
        // its box shows.
        QProcess tool;
        const QString page = QString::number(p + 1);
        tool.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-raw"), QStringLiteral("-f"), page, QStringLiteral("-l"), page,
                    QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        // A tool that does not start, runs past the limit or exits with an error ends the whole
        // check with this one line, in place of any faults gathered so far.
        if (!tool.waitForFinished(testing_patience::limit) || tool.exitCode() != 0)
            return {QStringLiteral("PDF: pdftotext failed")};
        const QString layer = simplifiedText(QString::fromUtf8(tool.readAllStandardOutput()));
        // The page is searched as one long string, so a text may stand anywhere in it, and a
        // single occurrence satisfies repeated texts, unlike in the HTML check.
        for (const QString &t : textsOnPaper(pages[p]))
            if (!layer.contains(t))
                faults
                    << QStringLiteral("PDF page %1: not whole: %2").arg(p + 1).arg(outputText(t));
    }
    return faults;
}
