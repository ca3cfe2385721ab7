#pragma once

#include <QSize>

namespace ui {

// Zoom arithmetic of the preview, in whole per cent. The step buttons and page
// clicks keep to 25..300; the fit modes do not.
struct PreviewZoom
{
    static constexpr int pageHeight = -2; // fit the page's height
    static constexpr int pageWidth = -1;  // fit the page's width
    static constexpr int minimum = 25;
    static constexpr int maximum = 300;

    static int zoomIn(int zoom, int step);
    static int zoomOut(int zoom, int step);
    // The zoom a mode gives for a page of `natural` size in a client area of `client`.
    static int forMode(int mode, QSize client, QSize natural);
};

} // namespace ui
