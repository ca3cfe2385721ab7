/*
 * Compares the lines TextPage makes of a page with the page's own items. faults() gathers texts
 * and check labels as Printed entries, groups them into rows by their height on the paper, and
 * looks for each row on a text line after the one the previous match took. A match stores its text
 * columns in the entries, which the last step needs to compare aligned figures; memo words are
 * kept apart and searched in order over all lines.
 */
#include "TextOutputCheck.h"

#include "platform/report/TextMeasure.h"
#include "platform/report/TextPage.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

QString inQuotes(const QString &text)
{
    return u'"' + text + u'"';
}

// A text as the paper prints it.
struct Printed
{
    QString whole; // its characters, blanks around them left out
    double top;
    double height;
    double left;   // where its ink starts, to order a row
    bool right;    // right-aligned in a box
    double anchor; // the edge it is aligned on
    bool figure;   // a number or a date
    int foundStart = -1;
    int foundEnd = -1;
};

// Takes "1.234,56-", "-3" and "12/05", but not "12 kg" or "R$ 5": a digit must follow the optional
// sign, and blanks are not allowed.
bool isFigure(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^[-+]?[0-9][0-9.,/:]*-?$"));
    return figure.match(text).hasMatch();
}

// Positions before the first and after the last character count as a boundary, so callers need no
// range check.
bool boundary(const QString &line, qsizetype at)
{
    return at < 0 || at >= line.size() || line[at] == u' ' || line[at] == u'|';
}

// Where `text` stands in `line` as a whole run of words at or after `from`; -1 if not.
qsizetype wholeAt(const QString &line, const QString &text, qsizetype from)
{
    // Moves on by one character after a partial hit: "10" in "110 10|" is refused at 1, where a
    // digit precedes it, and found at 4.
    for (qsizetype at = line.indexOf(text, from); at >= 0; at = line.indexOf(text, at + 1))
        if (boundary(line, at - 1) && boundary(line, at + text.size()))
            return at;
    return -1;
}

QStringList words(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

} // namespace

QStringList TextOutputCheck::faults(const report::Page &page)
{
    const report::Unit unit = page.setup.unit;
    const double perInch = report::unitsPerInch(unit);
    std::vector<Printed> printed;
    QStringList memoWords;
    for (const report::PageItem &item : page.items) {
        if (const auto *t = std::get_if<report::TextItem>(&item)) {
            const QString whole = t->text.trimmed();
            if (whole.isEmpty())
                continue;
            const bool right = (t->alignment & Qt::AlignRight) && t->box.width() > 0;
            const double width = report::textWidth(whole, t->font, unit);
            // A right-aligned text is ordered by its ink: right edge 100 less width 30 gives 70,
            // wherever its box starts.
            const double left = right ? t->box.right() - width : t->box.left();
            printed.push_back({whole, t->box.top(), t->font.pointSize / 72 * perInch, left, right,
                               right ? t->box.right() : t->box.left(), isFigure(whole)});
        } else if (const auto *memo = std::get_if<report::TextBoxItem>(&item)) {
            memoWords << words(memo->text);
        } else if (const auto *check = std::get_if<report::CheckItem>(&item)) {
            if (!check->label.trimmed().isEmpty())
                printed.push_back({check->label.trimmed(), check->box.top(),
                                   check->font.pointSize / 72 * perInch, check->box.left(), false,
                                   check->box.left(), false});
        }
    }

    // Printed rows: texts in top order, each less than a third of a text height below
    // the one before.
    std::stable_sort(printed.begin(), printed.end(),
                     [](const Printed &a, const Printed &b) { return a.top < b.top; });
    // The rows point into `printed`, which must not be sorted or grown from here on.
    std::vector<std::vector<Printed *>> rows;
    for (Printed &p : printed) {
        const Printed *above = rows.empty() ? nullptr : rows.back().back();
        // Measured from the row's last text: with heights 12 and 9, a text 2 lower stays in the
        // row and one 3 lower opens a new one.
        if (!above || p.top - above->top >= std::min(above->height, p.height) / 3)
            rows.emplace_back();
        rows.back().push_back(&p);
    }

    QStringList found;
    const auto report = [&found](const QString &fault) {
        if (!found.contains(fault))
            found << fault;
    };
    const QStringList lines = report::TextPage::lines(page);
    qsizetype next = 0;
    for (std::vector<Printed *> &row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const Printed *a, const Printed *b) { return a->left < b->left; });
        // The row's texts in order on one line, each whole, however much of it its box
        // shows on paper.
        const auto holds = [&row](const QString &line) {
            qsizetype from = 0;
            for (Printed *p : row) {
                const qsizetype at = wholeAt(line, p->whole, from);
                const qsizetype length = p->whole.size();
                if (at < 0)
                    return false;
                // A line that fails halfway leaves positions behind; the next try overwrites them,
                // and a row found nowhere is reset to -1 below.
                p->foundStart = int(at);
                p->foundEnd = int(at + length);
                from = at + length + 1;
            }
            return true;
        };
        qsizetype line = next;
        while (line < lines.size() && !holds(lines[line]))
            ++line;
        if (line == lines.size()) {
            QStringList texts;
            for (Printed *p : row) {
                texts << inQuotes(p->whole);
                p->foundStart = p->foundEnd = -1;
            }
            report(QStringLiteral("text output: row not whole on a line of its own: ") +
                   texts.join(u' '));
            // `next` stays where it was, so a missing row does not use up lines for the rows after
            // it.
            continue;
        }
        next = line + 1;
    }

    // A memo's words, in order.
    QStringList textWords;
    for (const QString &line : lines)
        textWords << words(line);
    qsizetype at = 0;
    for (const QString &word : memoWords) {
        const qsizetype match = textWords.indexOf(word, at);
        if (match < 0) {
            report(QStringLiteral("text output: memo word missing or out of order: ") +
                   inQuotes(word));
            // One gap gives one fault: the search ends at the first word not found.
            break;
        }
        at = match + 1;
    }

    // Figures aligned on one edge on paper end (right-aligned) or start (left-aligned) at
    // one column.
    std::map<std::pair<bool, long>, const Printed *> columns;
    for (const Printed &p : printed) {
        if (!p.figure || p.foundStart < 0)
            continue;
        // Anchors are rounded to whole units: 99.6 and 100.4 share column 100. The alignment is
        // part of the key, as right-aligned figures compare their ends and left-aligned ones their
        // starts.
        const auto key = std::make_pair(p.right, std::lround(p.anchor));
        const auto [first, added] = columns.try_emplace(key, &p);
        if (added)
            continue;
        const Printed &q = *first->second;
        // The first figure of a column is the reference: "5,00" at 16 to 20 and "12,00" at 15 to
        // 20 agree when right-aligned, but not when left-aligned.
        const bool apart = p.right ? p.foundEnd != q.foundEnd : p.foundStart != q.foundStart;
        if (apart)
            report(QStringLiteral("text output: %1 and %2 out of one column (%3, %4)")
                       .arg(inQuotes(q.whole), inQuotes(p.whole))
                       .arg(p.right ? q.foundEnd : q.foundStart)
                       .arg(p.right ? p.foundEnd : p.foundStart));
    }
    return found;
}
