/*
 * Turns the header's positions and texts into a Band of named controls, working out only the page
 * label's width and the company name's left edge and taking the other positions as given.
 */
#include "platform/report/StandardPageHeader.h"

#include "platform/report/TextMeasure.h"

#include <algorithm>

namespace report {

Band StandardPageHeader::build() const
{
    const FontSpec plain{QStringLiteral("Arial"), 10};
    Band band(QStringLiteral("HEADER1"), height, width);
    band.addImage(QStringLiteral("?LOGO"), logo, logoFile);
    band.addImage(QStringLiteral("?LOGO2"), QRectF(4271, 365, 469, 260), logoFile).hidden = true;
    band.addText(QStringLiteral("?SISTEMA"), systemName, QStringLiteral("CONTROLE DE TREVOLANDIME"),
                 FontSpec{QStringLiteral("Arial"), 10, true});
    band.addText(QStringLiteral("?TITULO"), titleAt, title,
                 FontSpec{QStringLiteral("Arial"), 9, true});
    // The label's box stops 31 units before the number: 7219 - 6688 - 31 = 500 with the defaults.
    // A number placed further left gives 0, not a negative width.
    double labelWidth = std::max(0.0, pageNumber.x() - pageLabel.x() - 31);
    band.addText(QStringLiteral("?PAGINA"), pageLabel, QStringLiteral("Página:"), plain, labelWidth,
                 Qt::AlignRight);
    band.addText(QStringLiteral("?NUMEROPAGINA"), pageNumber, QString(), plain).pageNumberDigits =
        4;
    band.addText(QStringLiteral("?DATA"), dateAt, runDate, plain);
    band.addText(QStringLiteral("?HORA"), timeAt, runTime, plain);
    const FontSpec small{QStringLiteral("Arial"), 7};
    QPointF company = companyAt;
    // With a right edge of 8000, a name 2500 wide starts at 5500 instead of 6146; a short one
    // stays put. Measure it in the font it is drawn in.
    if (rightEdge > 0)
        company.setX(
            std::min(company.x(), rightEdge - textWidth(companyName, small, Unit::Thousandths)));
    band.addText(QStringLiteral("?EMPRESA"), company, companyName, small);
    band.addLine(QStringLiteral("?LINHA"), QPointF(lineX, lineY), QPointF(lineX + width, lineY));
    return band;
}

} // namespace report
