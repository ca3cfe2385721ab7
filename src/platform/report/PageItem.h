#pragma once

#include "platform/report/FontSpec.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <variant>

// Drawing items of a recorded page. Coordinates are in the page's unit
// (thousandths of an inch or millimetres), from the page's top left corner.
namespace report {

// A run of text. With a box width the text is aligned inside the box and clipped
// to it; without one, x is the left edge, the right edge or the centre by alignment.
struct TextItem
{
    QRectF box;
    QString text;
    FontSpec font;
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool operator==(const TextItem &) const = default;
};

// Text wrapped at word boundaries inside its box (memo fields).
struct TextBoxItem
{
    QRectF box;
    QString text;
    FontSpec font;
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool operator==(const TextBoxItem &) const = default;
};

// width 0 draws the thinnest line the device has.
struct LineItem
{
    QLineF line;
    QColor colour = Qt::black;
    double width = 0;
    bool operator==(const LineItem &) const = default;
};

// An invalid border colour draws no border; an invalid fill leaves the inside clear.
struct BoxItem
{
    QRectF box;
    QColor border = Qt::black;
    QColor fill;
    double borderWidth = 0;
    bool rounded = false;
    bool ellipse = false; // the ellipse inside the box, in place of the box
    bool operator==(const BoxItem &) const = default;
};

// An image file drawn scaled into its box; a missing file draws nothing. An image held
// in memory is drawn in place of the file: a picture the report made for itself, which
// a file of the same name written meanwhile cannot change.
struct ImageItem
{
    QRectF box;
    QString fileName;
    QImage image;
    bool operator==(const ImageItem &) const = default;
};

enum class Symbology
{
    Ean13,
    Code39
};

// Bars drawn from their digits; the human-readable digits go under the bars when asked.
struct BarCodeItem
{
    QRectF box;
    QString data;
    Symbology symbology = Symbology::Ean13;
    bool showText = true;
    bool operator==(const BarCodeItem &) const = default;
};

// A check box or an option button with its label.
struct CheckItem
{
    QRectF box;
    QString label;
    bool checked = false;
    bool radio = false;
    FontSpec font;
    QColor colour = Qt::black;
    bool operator==(const CheckItem &) const = default;
};

using PageItem =
    std::variant<TextItem, TextBoxItem, LineItem, BoxItem, ImageItem, BarCodeItem, CheckItem>;

} // namespace report
