#include "PageLayoutCheck.h"

#include "platform/report/FontSpec.h"
#include "platform/report/TextPage.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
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

class Measure
{
public:
    explicit Measure(report::Unit unit) : m_perInch(report::unitsPerInch(unit))
    {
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
        x -= full;
    } else if (item.alignment & Qt::AlignHCenter) {
        x -= full / 2;
    }
    QRectF rect(x + blank, box.top(), full - blank, height);
    Inked inked{shown.trimmed(), rect};
    if (box.width() > 0) {
        // Half a point of slack: the fonts' own rounding.
        const double slack = measure.units(measuringDpi / 144);
        inked.cut = rect.left() < box.left() - slack || rect.right() > box.right() + slack;
        inked.rect = rect.intersected(QRectF(box.left(), box.top(), box.width(), height));
    }
    return inked;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// A text as the text output should hold it: its printed row's top and height, the
// column it starts at, and the text without trailing blanks.
struct Typed
{
    QString text;
    double top;
    double height;
    int column;
    bool number;    // right-aligned
    bool withinBox; // its characters end inside its box, or it has no box width
};

Typed typedOf(const report::TextItem &item, double columnWidth)
{
    QString text = item.text;
    while (text.endsWith(u' '))
        text.chop(1);
    const auto column = [columnWidth](double x) {
        return std::max(0, int(std::lround(x / columnWidth)));
    };
    // A right edge ends at the column it reaches.
    const auto end = [columnWidth](double x) {
        return std::max(0, int(std::floor(x / columnWidth + 1e-6)));
    };
    const int length = int(text.size());
    const QRectF &box = item.box;
    int start = column(box.left());
    const bool right = item.alignment & Qt::AlignRight;
    const bool centre = item.alignment & Qt::AlignHCenter;
    if (box.width() <= 0)
        start = right ? std::max(0, end(box.left()) - length)
                      : std::max(0, start - (centre ? length / 2 : 0));
    else if (right)
        start = std::max(0, end(box.right()) - length);
    else if (centre)
        start = std::max(start, start + (column(box.right()) - start - length) / 2);
    // The row's height is the font's: its size in points.
    const double height =
        item.font.pointSize / 72 * columnWidth / report::TextPage::columnWidthInches;
    const bool withinBox = box.width() <= 0 || right || start + length <= end(box.right()) + 1;
    return {text, box.top(), height, start, right, withinBox};
}

// The text output: each printed row (texts in top order, each less than a third of a
// text height below the one before) on a line of its own, in page order, each text at
// the column of its place on paper, whole or cut a blank short of the next text of
// its row; a number always whole, and never moved by a text longer than its box.
void checkTextOutput(const report::Page &page, std::vector<Typed> typed,
                     const std::function<void(const QString &)> &report)
{
    std::stable_sort(typed.begin(), typed.end(),
                     [](const Typed &a, const Typed &b) { return a.top < b.top; });
    std::vector<std::vector<Typed>> rows;
    for (const Typed &t : typed) {
        const Typed *above = rows.empty() ? nullptr : &rows.back().back();
        if (!above || t.top - above->top >= std::min(above->height, t.height) / 3)
            rows.emplace_back();
        rows.back().push_back(t);
    }
    const QStringList lines = report::TextPage::lines(page);
    qsizetype next = 0;
    for (std::vector<Typed> &row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const Typed &a, const Typed &b) { return a.column < b.column; });
        // Each text at the column its place on paper gives. A text that the next one
        // leaves no room at all may stand left of it, in blank room; a number whose
        // place the text before it reaches, or a text that the one before only touches,
        // starts a blank after that text where the room up to the next text holds it
        // (a text that only touches the next steps a column left instead, where a blank
        // is free), unless that text runs past its own box: then it is the one cut.
        for (size_t i = 0; i + 1 < row.size(); ++i) {
            if (row[i + 1].column - row[i].column > 1)
                continue;
            const int leftmost = i > 0 ? row[i - 1].column + int(row[i - 1].text.size()) + 1 : 0;
            const int whole = row[i + 1].column - 1 - int(row[i].text.size());
            row[i].column = std::max(whole, std::min(leftmost, row[i].column));
        }
        for (size_t i = 1; i < row.size(); ++i) {
            if (!row[i - 1].withinBox)
                continue;
            const int after = row[i - 1].column + int(row[i - 1].text.size()) + 1;
            // A text only touched keeps its place; the one before it steps left.
            const int leftmost = i > 1 ? row[i - 2].column + int(row[i - 2].text.size()) + 1 : 0;
            if (after == row[i].column + 1 && row[i - 1].column > leftmost) {
                --row[i - 1].column;
                continue;
            }
            const int limit = i + 1 < row.size() ? row[i + 1].column - 1 : INT_MAX;
            const bool runsIn = row[i].number ? after > row[i].column : after == row[i].column + 1;
            if (runsIn && after + row[i].text.size() <= limit)
                row[i].column = after;
        }
        QStringList starts; // what each text's column must begin with
        for (size_t i = 0; i < row.size(); ++i) {
            qsizetype room = row[i].text.size();
            if (i + 1 < row.size() && room >= row[i + 1].column - row[i].column)
                room = row[i + 1].column - row[i].column - 1; // cut a blank short of the next
            if (room < 1 || (row[i].number && room < row[i].text.size()))
                report(QStringLiteral("text output: no room for ") + quoted(row[i].text) +
                       QStringLiteral(" before ") + quoted(row[i + 1].text));
            starts << row[i].text.left(std::max<qsizetype>(1, room));
        }
        // Each text, and a blank (or a ruled line) before the next one: two texts never
        // read as one word.
        const auto holds = [&](const QString &line) {
            for (size_t i = 0; i < row.size(); ++i) {
                if (QStringView(line).mid(row[i].column).left(starts[i].size()) != starts[i])
                    return false;
                const qsizetype end = row[i].column + starts[i].size();
                if (i + 1 < row.size() && end < line.size() && line[end] != u' ' &&
                    line[end] != u'|')
                    return false;
            }
            return true;
        };
        qsizetype found = next;
        while (found < lines.size() && !holds(lines[found]))
            ++found;
        if (found == lines.size()) {
            QStringList texts;
            for (const Typed &t : row)
                texts << quoted(t.text);
            report(QStringLiteral("text output: row not on a line of its own at its columns: ") +
                   texts.join(u' '));
            continue;
        }
        next = found + 1;
    }
}

} // namespace

QStringList PageLayoutCheck::faults(const report::Page &page) const
{
    Measure measure(page.setup.unit);
    const double columnWidth =
        report::unitsPerInch(page.setup.unit) * report::TextPage::columnWidthInches;
    std::vector<Inked> texts;
    std::vector<Typed> typed;
    for (const report::PageItem &item : page.items) {
        if (const auto *text = std::get_if<report::TextItem>(&item)) {
            if (!text->text.trimmed().isEmpty()) {
                texts.push_back(inkOf(measure, *text));
                typed.push_back(typedOf(*text, columnWidth));
            }
        } else if (const auto *memo = std::get_if<report::TextBoxItem>(&item)) {
            // A memo's first word starts its first line, beside the texts of its row.
            const QString word =
                memo->text.section(u' ', 0, 0, QString::SectionSkipEmpty).section(u'\n', 0, 0);
            if (!word.isEmpty())
                typed.push_back(typedOf(
                    report::TextItem{QRectF(memo->box.topLeft(), QSizeF()), word, memo->font},
                    columnWidth));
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
            const double touch = std::min(a.rect.height(), b.rect.height()) / 10;
            if (both.width() > 1 && both.height() > touch)
                report(QStringLiteral("overlap: ") + quoted(a.text) + QStringLiteral(" and ") +
                       quoted(b.text));
        }
    }
    checkTextOutput(page, std::move(typed), report);
    return found;
}
