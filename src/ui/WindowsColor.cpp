#include "ui/WindowsColor.h"

#include <QApplication>
#include <QPalette>

namespace ui {

namespace {

// System colours with no palette role keep the classic desktop values.
QColor classicSystemColor(int index)
{
    switch (index) {
    case 0:
        return QColor(200, 200, 200); // scroll bar
    case 1:
        return QColor(0, 128, 128); // desktop
    case 2:
        return QColor(0, 0, 128); // active caption
    case 3:
        return QColor(128, 128, 128); // inactive caption
    case 6:
        return QColor(0, 0, 0); // window frame
    case 9:
        return QColor(255, 255, 255); // caption text
    case 10:
        return QColor(212, 208, 200); // active border
    case 11:
        return QColor(212, 208, 200); // inactive border
    case 12:
        return QColor(128, 128, 128); // MDI workspace
    case 19:
        return QColor(212, 208, 200); // inactive caption text
    case 26:
        return QColor(0, 0, 255); // hot-tracked item
    case 27:
        return QColor(166, 202, 240); // gradient of the active caption
    case 28:
        return QColor(192, 192, 192); // gradient of the inactive caption
    default:
        return QColor();
    }
}

QColor paletteSystemColor(int index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 4:
        return palette.color(QPalette::Window); // menu
    case 5:
        return palette.color(QPalette::Base); // window background
    case 7:
        return palette.color(QPalette::WindowText); // menu text
    case 8:
        return palette.color(QPalette::Text); // window text
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Button); // button face
    case 16:
        return palette.color(QPalette::Dark); // button shadow
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18:
        return palette.color(QPalette::ButtonText);
    case 20:
        return palette.color(QPalette::Light); // button highlight
    case 21:
        return palette.color(QPalette::Shadow); // 3D dark shadow
    case 22:
        return palette.color(QPalette::Midlight); // 3D light
    case 23:
        return palette.color(QPalette::ToolTipText);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    case 29:
        return palette.color(QPalette::Highlight); // menu highlight
    case 30:
        return palette.color(QPalette::Window); // menu bar
    default:
        return classicSystemColor(index);
    }
}

} // namespace

QColor WindowsColor::toQColor(int64_t value)
{
    if (value == none)
        return QColor();
    const uint32_t bits = static_cast<uint32_t>(value);
    if (bits & 0x80000000u)
        return paletteSystemColor(static_cast<int>(bits & 0xFFu));
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

int64_t WindowsColor::fromQColor(const QColor &color)
{
    if (!color.isValid())
        return none;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace ui
