#pragma once

#include <QFontMetrics>
#include <QObject>
#include <QSize>
#include <QVariant>

namespace win {

// A designed size in dialog units: a quarter of the font's average character width
// across, an eighth of its height down.
inline QSize dialogUnits(const QFontMetrics &metrics, int width, int height)
{
    return {width * metrics.averageCharWidth() / 4, height * metrics.height() / 8};
}

// A list's column widths over its widths in the designed font, as a chosen window font
// grew or shrank them (kept on its header; 1 when none did).
inline double designedScale(const QObject *header)
{
    const QVariant scale = header ? header->property("designedScale") : QVariant();
    return scale.isValid() && scale.toDouble() > 0 ? scale.toDouble() : 1.0;
}
inline void setDesignedScale(QObject *header, double scale)
{
    header->setProperty("designedScale", scale);
}

} // namespace win
