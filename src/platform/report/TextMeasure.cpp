#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>

namespace report {

double textWidth(const QString &text, const FontSpec &font, Unit unit)
{
    // Measured at printer resolution: the screen's rounding would understate it.
    constexpr double dpi = 1200;
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(dpi / 0.0254));
        image.setDotsPerMeterY(int(dpi / 0.0254));
        return image;
    }();
    QString shown = text;
    while (shown.endsWith(u' '))
        shown.chop(1);
    const QFontMetricsF metrics(QFont(toQFont(font), &device));
    return metrics.horizontalAdvance(shown) / dpi * unitsPerInch(unit);
}

} // namespace report
