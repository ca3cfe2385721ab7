#pragma once

#include <QFontMetrics>
#include <QSize>

namespace win {

// A designed size in dialog units: a quarter of the font's average character width
// across, an eighth of its height down.
inline QSize dialogUnits(const QFontMetrics &metrics, int width, int height)
{
    return {width * metrics.averageCharWidth() / 4, height * metrics.height() / 8};
}

} // namespace win
