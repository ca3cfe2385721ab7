#include "platform/report/TextPage.h"

#include "platform/report/BarCode.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace report {

namespace {

class Grid
{
public:
    explicit Grid(Unit unit) : m_perInch(unitsPerInch(unit)) {}

    int column(double x) const
    {
        return std::max(0, int(std::lround(x / m_perInch / TextPage::columnWidthInches)));
    }
    int row(double y) const
    {
        return std::max(0, int(std::lround(y / m_perInch / TextPage::lineHeightInches)));
    }
    double top(int row) const { return row * lineHeight(); }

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
    void addText(int row, int column, const QString &text, double top, double height)
    {
        if (text.isEmpty())
            return;
        m_texts.push_back({row, column, text});
        // Where the row's words sit, to tell a rule above them from one below.
        const double middle = top + std::max(height, lineHeight()) / 2;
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
        std::stable_sort(m_texts.begin(), m_texts.end(), [](const auto &a, const auto &b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        int lastRow = -1, end = 0;
        for (const auto &t : m_texts) {
            if (t.row != lastRow) {
                lastRow = t.row;
                end = 0;
            }
            int at = std::max(t.column, end == 0 ? 0 : end + 1);
            for (int i = 0; i < t.text.size(); ++i)
                put(t.row, at + i, t.text[i]);
            end = at + int(t.text.size());
        }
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
    };
    struct Rule
    {
        int row;
        int left;
        int right;
        double y;
    };
    double lineHeight() const { return m_perInch * TextPage::lineHeightInches; }

    double m_perInch;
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

int anchoredColumn(const Grid &grid, const QRectF &box, Qt::Alignment alignment, int length)
{
    if (box.width() <= 0) {
        int x = grid.column(box.left());
        if (alignment & Qt::AlignRight)
            return std::max(0, x - length);
        if (alignment & Qt::AlignHCenter)
            return std::max(0, x - length / 2);
        return x;
    }
    int left = grid.column(box.left()), right = grid.column(box.right());
    if (alignment & Qt::AlignRight)
        return std::max(left, right - length);
    if (alignment & Qt::AlignHCenter)
        return std::max(left, left + (right - left - length) / 2);
    return left;
}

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
    // Shades first, rules over them, texts over both.
    Grid grid(page.setup.unit);
    for (const PageItem &item : page.items)
        if (auto b = std::get_if<BoxItem>(&item))
            grid.fill(*b);
    for (const PageItem &item : page.items) {
        if (auto l = std::get_if<LineItem>(&item))
            grid.line(l->line);
        else if (auto b = std::get_if<BoxItem>(&item))
            grid.border(*b);
    }
    for (const PageItem &item : page.items) {
        if (auto t = std::get_if<TextItem>(&item)) {
            QString text = t->text;
            while (text.endsWith(u' '))
                text.chop(1);
            grid.addText(grid.row(t->box.top()),
                         anchoredColumn(grid, t->box, t->alignment, int(text.size())), text,
                         t->box.top(), t->box.height());
        } else if (auto memo = std::get_if<TextBoxItem>(&item)) {
            int row = grid.row(memo->box.top());
            const int lastRow = std::max(row, grid.row(memo->box.bottom()) - 1);
            const int width =
                std::max(1, grid.column(memo->box.right()) - grid.column(memo->box.left()));
            for (const QString &part : wrapped(memo->text, width)) {
                if (row > lastRow)
                    break; // the box clips what does not fit, as on paper
                grid.addText(row, grid.column(memo->box.left()), part, grid.top(row), 0);
                ++row;
            }
        } else if (auto check = std::get_if<CheckItem>(&item)) {
            QString mark = check->radio ? (check->checked ? u"(*)"_qs : u"(_)"_qs)
                                        : (check->checked ? u"[X]"_qs : u"[_]"_qs);
            if (!check->label.isEmpty())
                mark += u' ' + check->label;
            grid.addText(grid.row(check->box.top()), grid.column(check->box.left()), mark,
                         check->box.top(), check->box.height());
        } else if (auto bars = std::get_if<BarCodeItem>(&item)) {
            BarPattern pattern = barPattern(bars->symbology, bars->data);
            grid.addText(grid.row(bars->box.top()), grid.column(bars->box.left()),
                         pattern.isEmpty() ? bars->data : pattern.text, bars->box.top(),
                         bars->box.height());
        }
    }
    return grid.lines();
}

} // namespace report
