#pragma once

#include "platform/report/FontSpec.h"
#include "platform/report/PageItem.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

namespace report {

// One control of a band, placed from the band's top left corner. Reports change
// its fields before the band prints (text emptied, a box shown and filled, another
// image file or size); the band records what the fields hold at that moment.
struct BandControl
{
    enum class Kind
    {
        Text,    // text: a text run in rect (width 0: anchored at x by alignment)
        TextBox, // text: wrapped inside rect
        Line,    // from rect's top left to its bottom right
        Box,
        Image,   // text: the image file, or `image` when it holds one
        BarCode, // text: the data
        Check    // text: the label
    };

    QString name; // the report's control name ("?CAIXA")
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    QImage image; // an image in memory, drawn in place of the file
    FontSpec font;
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor border = Qt::black;
    QColor fill;
    double lineWidth = 0;
    bool rounded = false;
    bool hidden = false;
    bool checked = false;
    bool radio = false;
    Symbology symbology = Symbology::Ean13;
    // Above 0: a text that shows the page number with this many digits, zero-filled.
    int pageNumberDigits = 0;

    // The drawing item for this control with the band's top left corner at `origin`.
    PageItem toItem(QPointF origin) const;
};

} // namespace report
