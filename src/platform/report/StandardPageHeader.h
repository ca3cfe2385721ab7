#pragma once

#include "platform/report/Band.h"

#include <QPointF>
#include <QRectF>
#include <QString>

namespace report {

// The page header the listings share: logo at the top left, the system's name and
// the report title, "Página:" with the page number, run date and time and the
// company name at the top right, a line across under it. Positions are the
// report's (thousandths of an inch from the band's corner); these defaults are
// the stock position listing's.
struct StandardPageHeader
{
    QString title;
    QString runDate;     // already formatted ("14/12/2026")
    QString runTime;     // already formatted ("05:22:29")
    QString companyName; // NOMEUSUARIO
    QString logoFile = QStringLiteral("LOGO.BMP");

    double height = 1125;
    double width = 8500;
    QRectF logo{52, 52, 1979, 938};
    QPointF systemName{2135, 104};
    QPointF titleAt{2146, 365};
    QPointF pageLabel{6688, 73}; // right-aligned, ending just before the number
    QPointF pageNumber{7219, 73};
    QPointF dateAt{6219, 292};
    QPointF timeAt{7021, 292};
    QPointF companyAt{6146, 521};
    double lineY = 1073;
    double lineX = 21;
    // Where the header's texts must end (the paper's printable edge, in the band's
    // units); 0: no limit. A long company name moves left to end there.
    double rightEdge = 0;

    // The band, with the controls "?LOGO", "?SISTEMA", "?TITULO", "?PAGINA",
    // "?NUMEROPAGINA" (four digits), "?DATA", "?HORA", "?EMPRESA", "?LINHA" and the
    // hidden second image "?LOGO2".
    Band build() const;
};

} // namespace report
