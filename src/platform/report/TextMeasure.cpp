#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

namespace report {

namespace {

// Measured at printer resolution: the screen's rounding would understate it.
constexpr double measuringDpi = 1200;

QFontMetricsF printerMetrics(const FontSpec &font)
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(measuringDpi / 0.0254));
        image.setDotsPerMeterY(int(measuringDpi / 0.0254));
        return image;
    }();
    return QFontMetricsF(QFont(toQFont(font), &device));
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

double textWidth(const QString &text, const FontSpec &font, Unit unit)
{
    return printerMetrics(font).horizontalAdvance(withoutTrailingBlanks(text)) / measuringDpi *
           unitsPerInch(unit);
}

QString visibleText(const TextItem &item, Unit unit)
{
    const QString text = withoutTrailingBlanks(item.text);
    if (item.box.width() <= 0 || (item.alignment & Qt::AlignRight) || text.isEmpty())
        return text;
    const QFontMetricsF metrics = printerMetrics(item.font);
    const double room = (item.box.width() / unitsPerInch(unit) + 0.5 / 72) * measuringDpi;
    // A start is shown when the ink of its last character ends inside the box.
    const auto inked = [&metrics, &text](qsizetype length) {
        return metrics.horizontalAdvance(text.left(length)) -
               std::max(0.0, metrics.rightBearing(text[length - 1]));
    };
    if (inked(text.size()) <= room)
        return text;
    // The longest start that fits.
    qsizetype fits = 0, over = text.size();
    while (over - fits > 1) {
        const qsizetype middle = (fits + over) / 2;
        if (inked(middle) <= room)
            fits = middle;
        else
            over = middle;
    }
    return withoutTrailingBlanks(text.left(fits));
}

} // namespace report
