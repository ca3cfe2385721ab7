#pragma once

#include "ui/preview/PreviewZoom.h"

#include <QString>

namespace report {
class ReportOutputChooser;
}

namespace ui {

// How a report opens its preview. Every report passes the defaults.
struct PreviewOptions
{
    QString title = QStringLiteral("Previsão do Relatório"); // a blank title keeps this one
    int zoomMode =
        PreviewZoom::pageHeight; // -2 page height, -1 page width, 0 = 100 %, or a per cent
    bool maximised = true;
    bool showPageList = true;
    // Its generators become the export buttons; none gives no export button.
    report::ReportOutputChooser *chooser = nullptr;
};

} // namespace ui
