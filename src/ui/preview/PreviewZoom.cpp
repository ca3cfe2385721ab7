/*
 * Stateless whole-number arithmetic for stepping a zoom and for fitting a page.
 */
#include "ui/preview/PreviewZoom.h"

#include <algorithm>

namespace ui {

int PreviewZoom::zoomIn(int zoom, int step)
{
    // A zoom already above the limit, as a fit can give, takes no step and comes back as 300.
    if (zoom <= maximum)
        zoom += step;
    return std::min(zoom, maximum);
}

int PreviewZoom::zoomOut(int zoom, int step)
{
    if (zoom >= minimum)
        zoom -= step;
    return std::max(zoom, minimum);
}

int PreviewZoom::forMode(int mode, QSize client, QSize natural)
{
    switch (mode) {
    case pageHeight:
        // Division rounds down so the page still fits: 600 over 842 gives 71. The floor of 1
        // avoids a zero zoom.
        return natural.height() > 0 ? std::max(client.height() * 100 / natural.height(), 1) : 100;
    case pageWidth:
        return natural.width() > 0 ? std::max(client.width() * 100 / natural.width(), 1) : 100;
    case 0:
        return 100;
    default:
        return mode;
    }
}

} // namespace ui
