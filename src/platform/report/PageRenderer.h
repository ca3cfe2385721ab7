#pragma once

#include "platform/report/Page.h"

#include <QImage>
#include <QPainter>

namespace report {

// Paints recorded pages with QPainter, the one path to the screen, the printer
// and PDF. Sizes follow the device's resolution, so fonts keep their point sizes
// on every device and a zoomed screen page is a page at a higher resolution.
class PageRenderer
{
public:
    // Paints the page with its top left corner at `origin` (device pixels).
    static void paint(QPainter &painter, const Page &page, QPointF origin = {});

    // The page as an image at `zoomPercent` of its natural size on a screen of
    // `screenDpi` dots per inch, on white.
    static QImage toImage(const Page &page, int zoomPercent, double screenDpi = 96);

    // Natural size of a page in pixels on a screen of `screenDpi`.
    static QSize pixelSize(const Page &page, double screenDpi = 96);

    // Forgets the images read from files (they are read once and kept).
    static void clearImageCache();
};

} // namespace report
