/*
 * Builds the fixed listing that the report tests print and export, and picks out its plain words
 * for comparison. The record step writes the logo, sets up the page header, then prints one detail
 * band again and again with new contents, and closes with the totals. The words step walks the
 * recorded pages and returns each simple text with its page and position.
 */
#include "SampleReport.h"

#include "platform/report/BandReport.h"
#include "platform/report/StandardPageHeader.h"

#include <QDir>
#include <QImage>
#include <QPainter>

using namespace report;

void SampleReport::record(PageRecorder &recorder, const QString &folder)
{
    const QString logo = QDir(folder).filePath(QStringLiteral("LOGO.BMP"));
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(QColor(0, 90, 160));
    QPainter painter(&image);
    painter.fillRect(10, 10, 40, 40, Qt::yellow);
    // Painting ends before the save, so the file holds the finished drawing.
    painter.end();
    image.save(logo, "BMP");

    StandardPageHeader header;
    header.title = QStringLiteral("LISTAGEM DE PRODUTOS");
    // Fixed date and time instead of the clock keep the recorded text the same on every run.
    header.runDate = QStringLiteral("14/12/2026");
    header.runTime = QStringLiteral("05:22:29");
    header.companyName = QStringLiteral("Almoxarifado Central");
    header.logoFile = logo;
    Band headerBand = header.build();
    headerBand.addText(QStringLiteral("?H1"), QPointF(31, 1150), QStringLiteral("Código"),
                       FontSpec{QStringLiteral("Arial"), 8, true});
    headerBand.addText(QStringLiteral("?H2"), QPointF(1542, 1150), QStringLiteral("Nome"),
                       FontSpec{QStringLiteral("Arial"), 8, true});
    headerBand.setHeight(1350);

    PageSetup setup; // Letter, portrait, thousandths of an inch
    // The header starts at 104 and is 1350 high, so it ends at 1454, above the body at 1500. The
    // body's 9400 holds 15 detail bands of 600, so 36 lines fill two pages and leave 6 for the
    // third, where the totals still fit.
    BandReport report(recorder, setup, QRectF(104, 1500, 8500, 9400));
    report.setPageHeader(headerBand, QPointF(104, 104));

    Band detail(QStringLiteral("DETAIL1"), 600);
    const FontSpec arial8{QStringLiteral("Arial"), 8};
    // The x positions 31 and 1542 match the header captions, and header and body both start at
    // 104, so each value stands under its caption.
    detail.addText(QStringLiteral("?CODIGO"), QPointF(31, 21), QString(), arial8);
    detail.addText(QStringLiteral("?NOME"), QPointF(1542, 21), QString(), arial8);
    detail.addBarCode(QStringLiteral("?BARRAS"), QRectF(5000, 20, 1900, 500), QString());
    BandControl check;
    check.name = QStringLiteral("?ATIVO");
    check.kind = BandControl::Kind::Check;
    check.rect = QRectF(7200, 21, 800, 170);
    check.text = QStringLiteral("Ativo");
    check.font = arial8;
    detail.add(check);
    // The copy keeps the kind and font of the check mark; only the name, the radio flag, the
    // position and the text differ.
    BandControl radio = check;
    radio.name = QStringLiteral("?TIPO");
    radio.radio = true;
    radio.rect.translate(0, 250);
    radio.text = QStringLiteral("Normal");
    detail.add(radio);
    detail.addLine(QStringLiteral("?RISCO"), QPointF(10, 580), QPointF(8500, 580));

    for (int line = 1; line <= 36; ++line) {
        detail.setBackground(alternatingBackground(line));
        detail.control(QStringLiteral("?CODIGO"))->text =
            QStringLiteral("P%1").arg(line, 4, 10, QLatin1Char('0'));
        detail.control(QStringLiteral("?NOME"))->text = QStringLiteral("Produto%1").arg(line);
        detail.control(QStringLiteral("?BARRAS"))->text =
            QStringLiteral("7891234%1").arg(line, 5, 10, QLatin1Char('0'));
        detail.control(QStringLiteral("?ATIVO"))->checked = line % 2 == 1;
        detail.control(QStringLiteral("?TIPO"))->checked = line % 3 == 0;
        report.print(detail);
    }

    Band totals(QStringLiteral("TOTAIS"), 700);
    totals.addText(QStringLiteral("?ROTULO"), QPointF(5510, 100), QStringLiteral("TOTAL"),
                   FontSpec{QStringLiteral("Arial"), 10, true});
    totals.addText(QStringLiteral("?VALOR"), QPointF(6552, 100), QStringLiteral("1.234,56"),
                   FontSpec{QStringLiteral("Arial"), 10, true});
    totals.addLine(QStringLiteral("?DIAGONAL"), QPointF(100, 100), QPointF(900, 600));
    totals.addBox(QStringLiteral("?SOMBRA"), QRectF(1200, 100, 1000, 400),
                  QColor(0x40, 0x40, 0x40));
    report.print(totals);
    report.finish();
}

std::vector<SampleReport::Word> SampleReport::words(const PageRecorder &recorder)
{
    std::vector<Word> result;
    for (int p = 0; p < recorder.pageCount(); ++p) {
        auto page = recorder.page(p);
        for (const PageItem &item : page->items) {
            auto text = std::get_if<TextItem>(&item);
            // Texts with a space would not match a single word box, and those with a box width or
            // another alignment need not start at the recorded left edge.
            if (!text || text->text.isEmpty() || text->text.contains(u' ') ||
                text->box.width() > 0 || text->alignment != Qt::AlignLeft)
                continue;
            result.push_back({text->text, p, text->box.left(), text->box.top()});
        }
    }
    return result;
}
