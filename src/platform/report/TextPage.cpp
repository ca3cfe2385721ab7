#include "platform/report/TextPage.h"

#include "platform/report/BarCode.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace report {

namespace {

// A text to be laid: where its printed row starts, how tall its letters are, the
// column it starts at.
struct Piece
{
    double top;
    double height;
    double boxHeight;
    int column;
    QString text;
    bool anchoredRight = false;
    bool withinBox = true; // its characters end inside its box, or it has no box width
};

// Printed rows to lines: each row's own line, and for any other height (rules, boxes)
// the line it falls on between the rows around it.
class RowMap
{
public:
    explicit RowMap(double lineHeight) : m_lineHeight(lineHeight) {}

    // Rows come in page order; the line a row takes.
    int add(double top)
    {
        int line = plainLine(top);
        if (!m_anchors.empty())
            line = std::max(line, m_anchors.back().line + 1);
        m_anchors.push_back({top, line});
        return line;
    }

    int line(double y) const
    {
        const auto after = std::upper_bound(m_anchors.begin(), m_anchors.end(), y,
                                            [](double v, const Anchor &a) { return v < a.top; });
        if (after == m_anchors.begin())
            return plainLine(y);
        const Anchor &row = *std::prev(after);
        int line = row.line + int(std::lround((y - row.top) / m_lineHeight));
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

    double m_lineHeight;
    std::vector<Anchor> m_anchors;
};

class Grid
{
public:
    Grid(Unit unit, const RowMap &rows) : m_perInch(unitsPerInch(unit)), m_rowMap(rows) {}

    int column(double x) const
    {
        return std::max(0, int(std::lround(x / m_perInch / TextPage::columnWidthInches)));
    }
    int row(double y) const { return m_rowMap.line(y); }

    void put(int row, int column, QChar c)
    {
        if (row > 5000 || column > 2000)
            return;
        QString &line = m_rows[row];
        if (line.size() <= column)
            line.resize(column + 1, u' ');
        line[column] = c;
    }

    void line(const QLineF &l)
    {
        int c1 = column(l.x1()), c2 = column(l.x2());
        int r1 = row(l.y1()), r2 = row(l.y2());
        if (r1 == r2) {
            // Placed once the texts are known: a rule never shares a row with words.
            m_rules.push_back({r1, std::min(c1, c2), std::max(c1, c2), (l.y1() + l.y2()) / 2});
        } else if (c1 == c2) {
            for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
                put(r, c1, u'|');
        } else {
            // Diagonal: one character a line, leaning as the line goes down.
            if (r1 > r2) {
                std::swap(r1, r2);
                std::swap(c1, c2);
            }
            QChar lean = c2 > c1 ? u'\\' : u'/';
            for (int r = r1; r <= r2; ++r) {
                int c = c1 + int(std::lround(double(c2 - c1) * (r - r1) / (r2 - r1)));
                put(r, c, lean);
            }
        }
    }

    void fill(const BoxItem &b)
    {
        if (!b.fill.isValid())
            return;
        int left = column(b.box.left()), right = column(b.box.right());
        int top = row(b.box.top()), bottom = row(b.box.bottom());
        QChar s = TextPage::shade(b.fill);
        for (int r = top; r < std::max(top + 1, bottom); ++r)
            for (int c = left; c < std::max(left + 1, right); ++c)
                put(r, c, s);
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
                put(r, left, u'|');
                put(r, right, u'|');
            }
        }
    }

    // Texts are laid last, left to right on each line.
    void addText(int row, const Piece &piece)
    {
        m_texts.push_back({row, piece.column, piece.text, piece.anchoredRight, piece.withinBox});
        // Where the row's words sit, to tell a rule above them from one below.
        const double middle = piece.top + std::max(piece.boxHeight, lineHeight()) / 2;
        const auto [it, added] = m_textMiddles.try_emplace(row, middle);
        if (!added)
            it->second = std::min(it->second, middle);
    }

    QStringList lines()
    {
        // A rule on a row of words gets a row of its own just above or below them.
        std::map<int, QString> above, below;
        for (const Rule &rule : m_rules) {
            const auto words = m_textMiddles.find(rule.row);
            if (words == m_textMiddles.end()) {
                for (int c = rule.left; c <= rule.right; ++c)
                    put(rule.row, c, u'-');
                continue;
            }
            QString &line = (rule.y <= words->second ? above : below)[rule.row];
            if (line.size() <= rule.right)
                line.resize(rule.right + 1, u' ');
            for (int c = rule.left; c <= rule.right; ++c)
                line[c] = u'-';
        }
        layTexts();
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
        int column;
        QString text;
        bool anchoredRight;
        bool withinBox;
    };
    struct Rule
    {
        int row;
        int left;
        int right;
        double y;
    };
    double lineHeight() const { return m_perInch * TextPage::lineHeightInches; }

    // Each text stands at its own column, as on paper. A text that reaches the next
    // text on its line is cut a blank short of it; a number (right-aligned) is never
    // cut: a number left without room shows as '#', never as fewer digits.
    // Two texts move, each only where the room up to the text after it holds it:
    // - a text that the next one leaves no room at all (a series before a long document
    //   number) moves left into blank room, a blank after the text before it;
    // - a text merely touched by the one before it keeps its column: that one steps a
    //   column left where a blank is free there;
    // - otherwise a number whose place a text before it reaches, and a text that the
    //   one before merely touches, start a blank after that text, but only when that
    //   text stays inside its own box (a caption, "Pedido:" before its number). A text
    //   longer than its box (a long name) is cut instead, so that the values after it
    //   stand in their columns whatever the name holds.
    void layTexts()
    {
        std::stable_sort(m_texts.begin(), m_texts.end(), [](const Text &a, const Text &b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        const auto sameRow = [this](size_t a, size_t b) {
            return b < m_texts.size() && m_texts[a].row == m_texts[b].row;
        };
        const auto length = [this](size_t i) { return int(m_texts[i].text.size()); };
        std::vector<int> starts(m_texts.size());
        for (size_t i = 0; i < m_texts.size(); ++i)
            starts[i] = m_texts[i].column;
        for (size_t i = 0; i < m_texts.size(); ++i) {
            if (!sameRow(i, i + 1) || starts[i + 1] - starts[i] > 1)
                continue;
            const int leftmost = i > 0 && sameRow(i - 1, i) ? starts[i - 1] + length(i - 1) + 1 : 0;
            const int whole = starts[i + 1] - 1 - length(i);
            starts[i] = std::max(whole, std::min(leftmost, starts[i]));
        }
        for (size_t i = 1; i < m_texts.size(); ++i) {
            const Text &t = m_texts[i];
            if (!sameRow(i - 1, i) || !m_texts[i - 1].withinBox)
                continue;
            const int after = starts[i - 1] + length(i - 1) + 1;
            // A text merely touched keeps its place: the one before it steps left into a
            // blank.
            const int leftmost = i > 1 && sameRow(i - 2, i) ? starts[i - 2] + length(i - 2) + 1 : 0;
            if (after == starts[i] + 1 && starts[i - 1] > leftmost) {
                --starts[i - 1];
                continue;
            }
            const int limit = sameRow(i, i + 1) ? starts[i + 1] - 1 : INT_MAX;
            const bool runsIn = t.anchoredRight ? after > starts[i] : after == starts[i] + 1;
            if (runsIn && after + length(i) <= limit)
                starts[i] = after;
        }
        for (size_t i = 0; i < m_texts.size(); ++i) {
            const Text &t = m_texts[i];
            QString shown = t.text;
            if (sameRow(i, i + 1)) {
                const qsizetype room = std::max(0, starts[i + 1] - starts[i] - 1);
                if (shown.size() > room)
                    shown = t.anchoredRight && isNumber(t.text) ? QString(room, u'#')
                                                                : shown.left(room);
            }
            for (qsizetype c = 0; c < shown.size(); ++c)
                put(t.row, starts[i] + int(c), shown[c]);
        }
    }

    static bool isNumber(const QString &text)
    {
        static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9][0-9.,]*-?$"));
        return number.match(text).hasMatch();
    }

    double m_perInch;
    const RowMap &m_rowMap;
    std::map<int, QString> m_rows;
    std::vector<Text> m_texts;
    std::vector<Rule> m_rules;
    std::map<int, double> m_textMiddles; // per row, the middle of its highest words
};

// Greedy word wrap at `width` characters; words longer than a line are cut.
QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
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
            QString text = t->text;
            while (text.endsWith(u' '))
                text.chop(1);
            const int start = anchoredColumn(t->box, t->alignment, int(text.size()));
            // Right-aligned texts end at their box's edge; others may run past it (a
            // column's rounding aside).
            const bool withinBox = t->box.width() <= 0 || (t->alignment & Qt::AlignRight) ||
                                   start + text.size() <= endColumn(t->box.right()) + 1;
            push(t->box.top(), t->font, t->box.height(), start, text,
                 bool(t->alignment & Qt::AlignRight), withinBox);
        } else if (auto memo = std::get_if<TextBoxItem>(&item)) {
            // As many lines as the box holds at six a inch, as on paper it clips.
            const int first = plainLine(memo->box.top());
            const int lines = std::max(1, plainLine(memo->box.bottom()) - first);
            const int width = std::max(1, column(memo->box.right()) - column(memo->box.left()));
            const QStringList parts = wrapped(memo->text, width);
            for (int i = 0; i < lines && i < parts.size(); ++i)
                push(memo->box.top() + i * lineHeight(), memo->font, 0, column(memo->box.left()),
                     parts[i]);
        } else if (auto check = std::get_if<CheckItem>(&item)) {
            QString mark = check->radio ? (check->checked ? u"(*)"_qs : u"(_)"_qs)
                                        : (check->checked ? u"[X]"_qs : u"[_]"_qs);
            if (!check->label.isEmpty())
                mark += u' ' + check->label;
            push(check->box.top(), check->font, check->box.height(), column(check->box.left()),
                 mark);
        } else if (auto bars = std::get_if<BarCodeItem>(&item)) {
            BarPattern pattern = barPattern(bars->symbology, bars->data);
            push(bars->box.top(), FontSpec{}, bars->box.height(), column(bars->box.left()),
                 pattern.isEmpty() ? bars->data : pattern.text);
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
    int plainLine(double y) const { return std::max(0, int(std::lround(y / lineHeight()))); }

    void push(double top, const FontSpec &font, double boxHeight, int column, const QString &text,
              bool anchoredRight = false, bool withinBox = true)
    {
        if (text.isEmpty())
            return;
        const double height = std::max(1.0, font.pointSize) / 72 * m_perInch;
        m_pieces.push_back({top, height, boxHeight, column, text, anchoredRight, withinBox});
    }

    // A right edge ends at the column it reaches, never past it: a text that ends
    // before the next one on paper ends before it here too. Right-aligned texts keep
    // that end and reach left as far as their characters take them.
    int endColumn(double x) const
    {
        return std::max(0, int(std::floor(x / m_perInch / TextPage::columnWidthInches + 1e-6)));
    }

    int anchoredColumn(const QRectF &box, Qt::Alignment alignment, int length) const
    {
        if (box.width() <= 0) {
            if (alignment & Qt::AlignRight)
                return std::max(0, endColumn(box.left()) - length);
            if (alignment & Qt::AlignHCenter)
                return std::max(0, column(box.left()) - length / 2);
            return column(box.left());
        }
        // A number wider in characters than its box reaches left of it, whole.
        if (alignment & Qt::AlignRight)
            return std::max(0, endColumn(box.right()) - length);
        int left = column(box.left()), right = column(box.right());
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

QStringList TextPage::lines(const Page &page)
{
    Pieces pieces(page.setup.unit);
    for (const PageItem &item : page.items)
        pieces.add(item);
    RowMap rowMap(pieces.lineHeight());
    std::vector<std::pair<int, std::vector<Piece>>> rows;
    for (std::vector<Piece> &row : pieces.rows()) {
        const int line = rowMap.add(row.front().top);
        rows.emplace_back(line, std::move(row));
    }

    // Shades first, rules over them, texts over both.
    Grid grid(page.setup.unit, rowMap);
    for (const PageItem &item : page.items)
        if (auto b = std::get_if<BoxItem>(&item))
            grid.fill(*b);
    for (const PageItem &item : page.items) {
        if (auto l = std::get_if<LineItem>(&item))
            grid.line(l->line);
        else if (auto b = std::get_if<BoxItem>(&item))
            grid.border(*b);
    }
    for (const auto &[line, row] : rows)
        for (const Piece &piece : row)
            grid.addText(line, piece);
    return grid.lines();
}

} // namespace report
