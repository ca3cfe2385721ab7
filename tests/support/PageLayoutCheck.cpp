/*
 * Measures where the ink of a page's texts falls and reports, as lines of text, what a reader
 * would see wrong. Text items that are not blank become inked rectangles in page units through
 * inkOf(); faults() then tests these against the margin and one another, and appends what
 * TextOutputCheck finds on the same page. Both sets of faults pass through one filter that drops
 * exceptions and repeats.
 */
#include "PageLayoutCheck.h"

#include "TextOutputCheck.h"

#include "platform/report/FontSpec.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double measuringDpi = 1200;

// A text as it lands on paper: the inked rectangle, and whether its box cut it.
struct Inked
{
    QString text;
    QRectF rect;
    bool cut = false;
};

// Font metrics depend on the paint device, so a one-pixel image set to measuringDpi takes the
// place of the paper; nothing is drawn on it.
class Measure
{
public:
    explicit Measure(report::Unit unit) : m_perInch(report::unitsPerInch(unit))
    {
        // The image takes dots per metre: 1200 / 0.0254 gives 47244 once truncated.
        m_device.setDotsPerMeterX(int(measuringDpi / 0.0254));
        m_device.setDotsPerMeterY(int(measuringDpi / 0.0254));
    }
    double units(double pixels) const { return pixels / measuringDpi * m_perInch; }
    QFontMetricsF metrics(const report::FontSpec &font)
    {
        return QFontMetricsF(QFont(report::toQFont(font), &m_device));
    }

private:
    double m_perInch;
    QImage m_device{1, 1, QImage::Format_RGB32};
};

// Leading blanks count in the alignment but are left out of the inked rectangle; trailing ones are
// dropped first. For a box from 10, 30 wide, and a centred text 20 wide of which 5 are leading
// blanks, x is 15 and the ink runs from 20 to 35.
Inked inkOf(Measure &measure, const report::TextItem &item)
{
    const QFontMetricsF metrics = measure.metrics(item.font);
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    static const QRegularExpression leading(QStringLiteral("^\\s+"));
    const QString shown = QString(item.text).remove(trailing);
    const qsizetype lead = shown.size() - QString(shown).remove(leading).size();
    const double full = measure.units(metrics.horizontalAdvance(shown));
    const double blank = measure.units(metrics.horizontalAdvance(shown.left(lead)));
    const double height = measure.units(metrics.ascent() + metrics.descent());
    const QRectF &box = item.box;
    double x = box.left();
    if (box.width() > 0) {
        if (item.alignment & Qt::AlignRight)
            x = box.right() - full;
        else if (item.alignment & Qt::AlignHCenter)
            x = box.left() + (box.width() - full) / 2;
    } else if (item.alignment & Qt::AlignRight) {
        // Without a box width, box.left() is the point the text ends on here, or is centred on
        // below.
        x -= full;
    } else if (item.alignment & Qt::AlignHCenter) {
        x -= full / 2;
    }
    QRectF rect(x + blank, box.top(), full - blank, height);
    Inked inked{shown.trimmed(), rect};
    if (box.width() > 0) {
        // Half a point of slack: the fonts' own rounding.
        const double slack = measure.units(measuringDpi / 144);
        // Judged before the clipping below, which leaves just the visible part for the margin and
        // overlap tests.
        inked.cut = rect.left() < box.left() - slack || rect.right() > box.right() + slack;
        inked.rect = rect.intersected(QRectF(box.left(), box.top(), box.width(), height));
    }
    return inked;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

QStringList PageLayoutCheck::faults(const report::Page &page) const
{
    Measure measure(page.setup.unit);
    std::vector<Inked> texts;
    for (const report::PageItem &item : page.items) {
        if (const auto *text = std::get_if<report::TextItem>(&item)) {
            if (!text->text.trimmed().isEmpty())
                texts.push_back(inkOf(measure, *text));
        }
    }

    QStringList found;
    const auto report = [&](const QString &fault) {
        for (const QString &allowed : exceptions)
            if (fault.startsWith(allowed))
                return;
        if (!found.contains(fault))
            found << fault;
    };
    const QSizeF paper = page.setup.sizeInUnits();
    const double margin = marginMm / 25.4 * report::unitsPerInch(page.setup.unit);
    const QRectF printable(margin, margin, paper.width() - 2 * margin, paper.height() - 2 * margin);
    // A tenth of the line's height may touch: rows set close on purpose.
    for (size_t i = 0; i < texts.size(); ++i) {
        const Inked &a = texts[i];
        if (a.cut)
            report(QStringLiteral("cut: ") + quoted(a.text));
        if (!printable.contains(a.rect))
            report(QStringLiteral("outside the margin: ") + quoted(a.text));
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Inked &b = texts[j];
            const QRectF both = a.rect.intersected(b.rect);
            // With heights of 40 and 30 the texts may share 3 units of height; more is an overlap
            // if they also share over 1 unit of width.
            const double touch = std::min(a.rect.height(), b.rect.height()) / 10;
            if (both.width() > 1 && both.height() > touch)
                report(QStringLiteral("overlap: ") + quoted(a.text) + QStringLiteral(" and ") +
                       quoted(b.text));
        }
    }
    for (const QString &fault : TextOutputCheck::faults(page))
        report(fault);
    return found;
}
