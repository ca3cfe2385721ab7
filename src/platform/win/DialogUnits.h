#pragma once

#include <QFontMetrics>
#include <QFontMetricsF>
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

// The character cell dialog units are measured in: the alphabet's average width, the
// font's line height.
inline QSizeF characterCell(const QFont &font)
{
    const QFontMetricsF metrics(font);
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QSizeF(metrics.horizontalAdvance(alphabet) / alphabet.size(), metrics.height());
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

// A list that grows its own columns and rows with whatever font it comes to have (a
// chosen window font, or the frame's font it takes inside the frame): a window's font
// change leaves it alone.
inline bool followsItsFont(const QObject *list)
{
    return list && list->property("followsItsFont").toBool();
}
inline void setFollowsItsFont(QObject *list)
{
    list->setProperty("followsItsFont", true);
}

} // namespace win
