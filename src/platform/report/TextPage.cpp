#include "platform/report/TextPage.h"

#include "platform/report/BarCode.h"
#include "platform/report/TrailingBlanks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace report {

namespace {

// A text to be laid: where its printed row starts, how tall its letters are, where
// the paper ends it (a memo's box), the column it is anchored at (its first
// character, or just after its last when it is right-aligned) and its lines (a
// memo's wrapped lines, else one).
struct Piece
{
    double top;
    double height;
    double boxHeight;
    double bottom;
    int anchor;
    bool anchoredRight;
    QStringList lines;
};

// Printed rows to lines: each row's own line, and for any other height (rules, boxes)
// the line it falls on between the rows around it. A memo's lines push the rows
// below its box further down.
class RowMap
{
public:
    explicit RowMap(double lineHeight) : m_lineHeight(lineHeight) {}

    // Rows come in page order; the line a row takes.
    int add(double top)
    {
        int line = std::max(plainLine(top), linesTakenAbove(top));
        if (!m_anchors.empty())
            line = std::max(line, m_anchors.back().line + 1);
        m_anchors.push_back({top, line});
        return line;
    }

    // What lies below `bottom` on paper starts at `line` or later.
    void reserve(double bottom, int line) { m_reserved.push_back({bottom, line}); }

    int line(double y) const
    {
        const auto after = std::upper_bound(m_anchors.begin(), m_anchors.end(), y,
                                            [](double v, const Anchor &a) { return v < a.top; });
        if (after == m_anchors.begin())
            return plainLine(y);
        const Anchor &row = *std::prev(after);
        int line = row.line + int(std::lround((y - row.top) / m_lineHeight));
        line = std::max(line, linesTakenAbove(y));
        if (after != m_anchors.end())
            line = std::min(line, after->line);
        return std::max(0, line);
    }

private:
    struct Anchor
    {
        double top;
        int line;
    };
    int plainLine(double y) const { return std::max(0, int(std::lround(y / m_lineHeight))); }
    int linesTakenAbove(double y) const
    {
        int line = 0;
        for (const Anchor &r : m_reserved)
            if (r.top <= y)
                line = std::max(line, r.line);
        return line;
    }

    double m_lineHeight;
    std::vector<Anchor> m_anchors;
    std::vector<Anchor> m_reserved; // a memo's box bottom and the line after its last
};

// Paper columns to text columns: a column moves right as far as the texts before it
// on any line need, and every column after it moves with it.
class ColumnMap
{
public:
    // Something on a line: a text, or a vertical rule's character.
    struct Element
    {
        int anchor;
        int length;
        bool anchoredRight;
        bool rule;
        int start() const { return anchoredRight ? anchor - length : anchor; }
        int end() const { return anchoredRight ? anchor : anchor + length; }
    };

    // One line's elements; texts keep a blank between them, a rule touches.
    void addLine(std::vector<Element> elements)
    {
        sortByStart(elements);
        for (size_t i = 0; i < elements.size(); ++i) {
            const Element &b = elements[i];
            m_anchors.insert(b.anchor);
            if (b.anchoredRight)
                m_leftEdge[b.anchor] = std::max(m_leftEdge[b.anchor], b.length - b.anchor);
            if (i == 0)
                continue;
            const Element &a = elements[i - 1];
            if (b.anchor <= a.anchor)
                continue; // no shift can part them: the line parts them itself
            const int gap = a.rule || b.rule ? 0 : 1;
            const int need = (a.end() - a.anchor) + gap + (b.anchor - b.start());
            m_needs[b.anchor].push_back({a.anchor, need});
        }
    }

    void solve()
    {
        int running = 0;
        for (int k : m_anchors) {
            int shift = running;
            if (const auto edge = m_leftEdge.find(k); edge != m_leftEdge.end())
                shift = std::max(shift, edge->second);
            if (const auto needs = m_needs.find(k); needs != m_needs.end())
                for (const auto &[before, need] : needs->second)
                    shift = std::max(shift, m_shift[before] + need - (k - before));
            m_shift[k] = shift;
            running = shift;
        }
    }

    int operator()(int column) const
    {
        const auto after = m_shift.upper_bound(column);
        return column + (after == m_shift.begin() ? 0 : std::prev(after)->second);
    }

    static void sortByStart(std::vector<Element> &elements)
    {
        std::stable_sort(elements.begin(), elements.end(), [](const Element &a, const Element &b) {
            return a.start() != b.start() ? a.start() < b.start() : a.anchor < b.anchor;
        });
    }

private:
    std::set<int> m_anchors;
    std::map<int, int> m_leftEdge; // the shift a right-aligned text needs to start at 0
    std::map<int, std::vector<std::pair<int, int>>> m_needs;
    std::map<int, int> m_shift;
};

class Grid
{
public:
    Grid(Unit unit, RowMap rows) : m_perInch(unitsPerInch(unit)), m_rowMap(std::move(rows)) {}

    int column(double x) const
    {
        return std::max(0, int(std::lround(x / m_perInch / TextPage::columnWidthInches)));
    }
    int row(double y) const { return m_rowMap.line(y); }

    void line(const QLineF &l)
    {
        int c1 = column(l.x1()), c2 = column(l.x2());
        int r1 = row(l.y1()), r2 = row(l.y2());
        if (r1 == r2) {
            // Placed once the texts are known: a rule never shares a row with words.
            m_rules.push_back({r1, std::min(c1, c2), std::max(c1, c2), (l.y1() + l.y2()) / 2});
        } else if (c1 == c2) {
            for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
                m_bars.push_back({r, c1});
        } else {
            if (r1 > r2) {
                std::swap(r1, r2);
                std::swap(c1, c2);
            }
            m_diagonals.push_back({r1, c1, r2, c2});
        }
    }

    void fill(const BoxItem &b)
    {
        if (b.fill.isValid())
            m_fills.push_back({column(b.box.left()), column(b.box.right()), row(b.box.top()),
                               row(b.box.bottom()), TextPage::shade(b.fill)});
    }

    void border(const BoxItem &b)
    {
        int left = column(b.box.left()), right = column(b.box.right());
        int top = row(b.box.top()), bottom = row(b.box.bottom());
        // Small boxes (marks beside a field) would only scribble over their text.
        if (b.border.isValid() && bottom - top >= 2 && right - left >= 3) {
            line(QLineF(b.box.topLeft(), b.box.topRight()));
            line(QLineF(b.box.bottomLeft(), b.box.bottomRight()));
            for (int r = top + 1; r < bottom; ++r) {
                m_bars.push_back({r, left});
                m_bars.push_back({r, right});
            }
        }
    }

    // A piece's lines from `row` down.
    void addText(int row, const Piece &piece)
    {
        for (qsizetype i = 0; i < piece.lines.size(); ++i) {
            m_texts.push_back({row + int(i), piece.anchor, piece.anchoredRight, piece.lines[i]});
            // Where the row's words sit, to tell a rule above them from one below.
            const double top = piece.top + double(i) * lineHeight();
            const double middle =
                top + (i == 0 ? std::max(piece.boxHeight, lineHeight()) : lineHeight()) / 2;
            const auto [it, added] = m_textMiddles.try_emplace(row + int(i), middle);
            if (!added)
                it->second = std::min(it->second, middle);
        }
    }

    // The page's lines, its columns where `columns` (solved over this page, or over
    // every page of an output) puts them.
    QStringList lines(const ColumnMap &columns)
    {
        for (const Fill &f : m_fills) {
            const int left = columns(f.left), right = columns(f.right);
            for (int r = f.top; r < std::max(f.top + 1, f.bottom); ++r)
                for (int c = left; c < std::max(left + 1, right); ++c)
                    put(r, c, f.shade);
        }
        for (const Bar &b : m_bars)
            put(b.row, columns(b.column), u'|');
        for (const Diagonal &d : m_diagonals) {
            // One character a line, leaning as the line goes down.
            const int c1 = columns(d.c1), c2 = columns(d.c2);
            const QChar lean = c2 > c1 ? u'\\' : u'/';
            for (int r = d.r1; r <= d.r2; ++r)
                put(r, c1 + int(std::lround(double(c2 - c1) * (r - d.r1) / (d.r2 - d.r1))), lean);
        }
        // A rule on a row of words gets a row of its own just above or below them.
        std::map<int, QString> above, below;
        for (const Rule &rule : m_rules) {
            const int left = columns(rule.left), right = columns(rule.right);
            const auto words = m_textMiddles.find(rule.row);
            if (words == m_textMiddles.end()) {
                for (int c = left; c <= right; ++c)
                    put(rule.row, c, u'-');
                continue;
            }
            QString &line = (rule.y <= words->second ? above : below)[rule.row];
            if (line.size() <= right)
                line.resize(right + 1, u' ');
            for (int c = left; c <= right; ++c)
                line[c] = u'-';
        }
        layTexts(columns);

        QStringList result;
        const auto add = [&result](QString line) {
            while (line.endsWith(u' '))
                line.chop(1);
            result << line;
        };
        int last = m_rows.empty() ? -1 : m_rows.rbegin()->first;
        for (int r = 0; r <= last; ++r) {
            if (const auto rule = above.find(r); rule != above.end())
                add(rule->second);
            auto it = m_rows.find(r);
            add(it == m_rows.end() ? QString() : it->second);
            if (const auto rule = below.find(r); rule != below.end())
                add(rule->second);
        }
        while (!result.isEmpty() && result.last().isEmpty())
            result.removeLast();
        return result;
    }

private:
    struct Text
    {
        int row;
        int anchor;
        bool anchoredRight;
        QString text;
    };
    struct Rule
    {
        int row;
        int left;
        int right;
        double y;
    };
    struct Bar
    {
        int row;
        int column;
    };
    struct Diagonal
    {
        int r1, c1, r2, c2;
    };
    struct Fill
    {
        int left, right, top, bottom;
        QChar shade;
    };
    using Element = ColumnMap::Element;

    double lineHeight() const { return m_perInch * TextPage::lineHeightInches; }

    std::map<int, std::vector<Element>> elementsByRow() const
    {
        std::map<int, std::vector<Element>> rows;
        for (const Text &t : m_texts)
            rows[t.row].push_back({t.anchor, int(t.text.size()), t.anchoredRight, false});
        for (const Bar &b : m_bars)
            if (rows.count(b.row))
                rows[b.row].push_back({b.column, 1, false, true});
        return rows;
    }

public:
    // What the page's lines need of the columns.
    void addLinesTo(ColumnMap &columns) const
    {
        for (auto &[row, elements] : elementsByRow())
            columns.addLine(elements);
    }

private:
    // Each text at its mapped column; where no shift could part two texts (one starts
    // inside the other on paper), the later one moves right on its own line.
    void layTexts(const ColumnMap &columns)
    {
        std::stable_sort(m_texts.begin(), m_texts.end(), [](const Text &a, const Text &b) {
            const int aStart = a.anchoredRight ? a.anchor - int(a.text.size()) : a.anchor;
            const int bStart = b.anchoredRight ? b.anchor - int(b.text.size()) : b.anchor;
            return a.row != b.row ? a.row < b.row : aStart < bStart;
        });
        int row = -1, free = 0;
        for (const Text &t : m_texts) {
            if (t.row != row) {
                row = t.row;
                free = 0;
            }
            const int length = int(t.text.size());
            const int start = std::max(free, columns(t.anchor) - (t.anchoredRight ? length : 0));
            for (int c = 0; c < length; ++c)
                put(t.row, start + c, t.text[c]);
            free = start + length + 1;
        }
    }

    void put(int row, int column, QChar c)
    {
        if (row > 5000 || column > 2000 || column < 0)
            return;
        QString &line = m_rows[row];
        if (line.size() <= column)
            line.resize(column + 1, u' ');
        line[column] = c;
    }

    double m_perInch;
    RowMap m_rowMap;
    std::map<int, QString> m_rows;
    std::vector<Text> m_texts;
    std::vector<Rule> m_rules;
    std::vector<Bar> m_bars;
    std::vector<Diagonal> m_diagonals;
    std::vector<Fill> m_fills;
    std::map<int, double> m_textMiddles; // per row, the middle of its highest words
};

// Greedy word wrap at `width` characters; words longer than a line are split.
QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    for (QString paragraph : text.split(u'\n')) {
        if (paragraph.endsWith(u'\r'))
            paragraph.chop(1);
        QString line;
        for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            while (word.size() > width) {
                if (!line.isEmpty())
                    lines << line;
                line.clear();
                lines << word.left(width);
                word = word.mid(width);
            }
            if (line.isEmpty())
                line = word;
            else if (line.size() + 1 + word.size() <= width)
                line += u' ' + word;
            else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class Pieces
{
public:
    explicit Pieces(Unit unit) : m_perInch(unitsPerInch(unit)) {}

    double lineHeight() const { return m_perInch * TextPage::lineHeightInches; }
    int column(double x) const
    {
        return std::max(0, int(std::lround(x / m_perInch / TextPage::columnWidthInches)));
    }

    void add(const PageItem &item)
    {
        if (auto t = std::get_if<TextItem>(&item)) {
            // Whole, however much of it its box shows on paper: a value cut here would
            // name something else (a cut certificate number, a shortened name).
            const QString text = withoutTrailingBlanks(t->text);
            const bool right = t->alignment & Qt::AlignRight;
            push(t->box.top(), t->font, t->box.height(), t->box.top(),
                 anchorColumn(t->box, t->alignment, int(text.size())), right, {text});
        } else if (auto memo = std::get_if<TextBoxItem>(&item)) {
            // Every line of the text, however many the box holds on paper.
            const int width = std::max(1, column(memo->box.right()) - column(memo->box.left()));
            push(memo->box.top(), memo->font, 0, memo->box.bottom(), column(memo->box.left()),
                 false, wrapped(memo->text, width));
        } else if (auto check = std::get_if<CheckItem>(&item)) {
            QString mark = check->radio ? (check->checked ? u"(*)"_qs : u"(_)"_qs)
                                        : (check->checked ? u"[X]"_qs : u"[_]"_qs);
            if (!check->label.isEmpty())
                mark += u' ' + check->label;
            push(check->box.top(), check->font, check->box.height(), check->box.top(),
                 column(check->box.left()), false, {mark});
        } else if (auto bars = std::get_if<BarCodeItem>(&item)) {
            BarPattern pattern = barPattern(bars->symbology, bars->data);
            push(bars->box.top(), FontSpec{}, bars->box.height(), bars->box.top(),
                 column(bars->box.left()), false, {pattern.isEmpty() ? bars->data : pattern.text});
        }
    }

    // Rows in page order: texts in top order stay on one row while each lies less
    // than a third of a text height below the one before it.
    std::vector<std::vector<Piece>> rows()
    {
        std::stable_sort(m_pieces.begin(), m_pieces.end(),
                         [](const Piece &a, const Piece &b) { return a.top < b.top; });
        std::vector<std::vector<Piece>> rows;
        for (const Piece &p : m_pieces) {
            const Piece *above = rows.empty() ? nullptr : &rows.back().back();
            if (!above || p.top - above->top >= std::min(above->height, p.height) / 3)
                rows.emplace_back();
            rows.back().push_back(p);
        }
        return rows;
    }

private:
    void push(double top, const FontSpec &font, double boxHeight, double bottom, int anchor,
              bool anchoredRight, const QStringList &lines)
    {
        if (lines.isEmpty() || (lines.size() == 1 && lines.front().isEmpty()))
            return;
        const double height = std::max(1.0, font.pointSize) / 72 * m_perInch;
        m_pieces.push_back({top, height, boxHeight, bottom, anchor, anchoredRight, lines});
    }

    // A right edge ends at the column it reaches, never past it: a text that ends
    // before the next one on paper ends before it here too.
    int endColumn(double x) const
    {
        return std::max(0, int(std::floor(x / m_perInch / TextPage::columnWidthInches + 1e-6)));
    }

    // The column a text is anchored at: its first character's, or for a right-aligned
    // text the one just after its last.
    int anchorColumn(const QRectF &box, Qt::Alignment alignment, int length) const
    {
        if (alignment & Qt::AlignRight)
            return endColumn(box.width() <= 0 ? box.left() : box.right());
        if (box.width() <= 0)
            return alignment & Qt::AlignHCenter ? std::max(0, column(box.left()) - length / 2)
                                                : column(box.left());
        const int left = column(box.left()), right = column(box.right());
        if (alignment & Qt::AlignHCenter)
            return std::max(left, left + (right - left - length) / 2);
        return left;
    }

    double m_perInch;
    std::vector<Piece> m_pieces;
};

} // namespace

QChar TextPage::shade(const QColor &fill)
{
    // Light backgrounds (the silver stripes) stay blank: shading them would bury
    // the text of every other line.
    double lightness = fill.lightnessF();
    if (lightness < 0.2)
        return QChar(0x2588); // █
    if (lightness < 0.4)
        return QChar(0x2593); // ▓
    if (lightness < 0.55)
        return QChar(0x2592); // ▒
    if (lightness < 0.7)
        return QChar(0x2591); // ░
    return u' ';
}

namespace {

Grid gridOf(const Page &page)
{
    Pieces pieces(page.setup.unit);
    for (const PageItem &item : page.items)
        pieces.add(item);
    RowMap rowMap(pieces.lineHeight());
    std::vector<std::pair<int, std::vector<Piece>>> rows;
    for (std::vector<Piece> &row : pieces.rows()) {
        const int line = rowMap.add(row.front().top);
        for (const Piece &p : row)
            if (p.lines.size() > 1)
                rowMap.reserve(p.bottom, line + int(p.lines.size()));
        rows.emplace_back(line, std::move(row));
    }

    Grid grid(page.setup.unit, std::move(rowMap));
    for (const PageItem &item : page.items) {
        if (auto b = std::get_if<BoxItem>(&item)) {
            grid.fill(*b);
            grid.border(*b);
        } else if (auto l = std::get_if<LineItem>(&item)) {
            grid.line(l->line);
        }
    }
    for (const auto &[line, row] : rows)
        for (const Piece &piece : row)
            grid.addText(line, piece);
    return grid;
}

} // namespace

QStringList TextPage::lines(const Page &page)
{
    Grid grid = gridOf(page);
    ColumnMap columns;
    grid.addLinesTo(columns);
    columns.solve();
    return grid.lines(columns);
}

struct TextDocument::Pages
{
    std::vector<Grid> grids;
};

TextDocument::TextDocument() : m_pages(std::make_unique<Pages>()) {}

TextDocument::~TextDocument() = default;

void TextDocument::add(const Page &page)
{
    m_pages->grids.push_back(gridOf(page));
}

int TextDocument::pageCount() const
{
    return int(m_pages->grids.size());
}

QList<QStringList> TextDocument::pages()
{
    ColumnMap columns;
    for (const Grid &grid : m_pages->grids)
        grid.addLinesTo(columns);
    columns.solve();
    QList<QStringList> result;
    for (Grid &grid : m_pages->grids)
        result << grid.lines(columns);
    m_pages->grids.clear();
    return result;
}

} // namespace report
