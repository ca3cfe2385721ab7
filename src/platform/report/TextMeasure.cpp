#include "platform/report/TextMeasure.h"

#include "platform/report/TrailingBlanks.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMutex>

#include <algorithm>
#include <utility>
#include <vector>

namespace report {

namespace {

// Measured at printer resolution: the screen's rounding would understate it.
constexpr double measuringDpi = 1200;

// A font as measured at printer resolution, with the advance of each character it
// was asked for.
struct MeasuredFont
{
    FontSpec font;
    QFontMetricsF metrics;
    QHash<char16_t, double> advances;

    double advance(QChar c)
    {
        auto known = advances.constFind(c.unicode());
        if (known == advances.constEnd())
            known = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
        return *known;
    }
    // The sum of the characters' own advances: the text's width but for kerning.
    double roughWidth(const QString &text)
    {
        double width = 0;
        for (QChar c : text)
            width += advance(c);
        return width;
    }
    // How many characters of the text fit `room` by their own advances.
    qsizetype roughCount(const QString &text, double room)
    {
        double width = 0;
        for (qsizetype n = 0; n < text.size(); ++n)
            if ((width += advance(text[n])) > room)
                return n;
        return text.size();
    }
};

// A page measures every text it shows in a handful of fonts: each font is made once,
// and kept to the end (fonts must not outlive the application's font system).
template <typename Use> auto withFont(const FontSpec &font, Use use)
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(measuringDpi / 0.0254));
        image.setDotsPerMeterY(int(measuringDpi / 0.0254));
        return image;
    }();
    static auto *known = new std::vector<MeasuredFont>;
    static QMutex guard;
    const QMutexLocker lock(&guard);
    for (MeasuredFont &measured : *known)
        if (measured.font == font)
            return use(measured);
    known->push_back({font, QFontMetricsF(QFont(toQFont(font), &device)), {}});
    return use(known->back());
}

} // namespace

double textWidth(const QString &text, const FontSpec &font, Unit unit)
{
    const QString shown = withoutTrailingBlanks(text);
    return withFont(font,
                    [&shown](MeasuredFont &f) { return f.metrics.horizontalAdvance(shown); }) /
           measuringDpi * unitsPerInch(unit);
}

QString visibleText(const TextItem &item, Unit unit)
{
    const QString text = withoutTrailingBlanks(item.text);
    if (item.box.width() <= 0 || (item.alignment & Qt::AlignRight) || text.isEmpty())
        return text;
    const double room = (item.box.width() / unitsPerInch(unit) + 0.5 / 72) * measuringDpi;
    return withFont(item.font, [&text, room](MeasuredFont &f) {
        // Well inside its box by its characters' advances: no kerning takes it out.
        if (f.roughWidth(text) * 1.02 + f.advance(u'M') <= room)
            return text;
        // A start is shown when the ink of its last character ends inside the box.
        const auto inked = [&f, &text](qsizetype length) {
            return f.metrics.horizontalAdvance(text.left(length)) -
                   std::max(0.0, f.metrics.rightBearing(text[length - 1]));
        };
        if (inked(text.size()) <= room)
            return text;
        // The longest start that fits: from the count the advances give, a character at a
        // time by the shaped width.
        qsizetype fits = std::min(f.roughCount(text, room), text.size() - 1);
        while (fits > 0 && inked(fits) > room)
            --fits;
        while (fits + 1 < text.size() && inked(fits + 1) <= room)
            ++fits;
        return withoutTrailingBlanks(text.left(fits));
    });
}

} // namespace report
