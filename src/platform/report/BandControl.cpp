/*
 * Turns a control into the page item of its kind, moved by the band's origin: a rect at (10, 5)
 * with the origin at (50, 100) lands at (60, 105). Band::appendItems() deals with hidden controls
 * and page numbers before calling it.
 */
#include "platform/report/BandControl.h"

namespace report {

PageItem BandControl::toItem(QPointF origin) const
{
    QRectF placed = rect.translated(origin);
    switch (kind) {
    case Kind::TextBox:
        return TextBoxItem{placed, text, font, colour, alignment};
    case Kind::Line:
        return LineItem{QLineF(placed.topLeft(), placed.bottomRight()), colour, lineWidth};
    case Kind::Box:
        return BoxItem{placed, border, fill, lineWidth, rounded};
    case Kind::Image:
        return ImageItem{placed, text, image};
    case Kind::BarCode:
        return BarCodeItem{placed, text, symbology, true};
    case Kind::Check:
        return CheckItem{placed, text, checked, radio, font, colour};
    case Kind::Text:
        break;
    }
    return TextItem{placed, text, font, colour, alignment};
}

} // namespace report
