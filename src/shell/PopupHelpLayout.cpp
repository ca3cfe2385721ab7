/*
 * Places the words of a parsed popup-help text on a page. PopupHelpPlacer goes through them once:
 * run() applies a word's marks to a pen, then calls bullet(), heading(), separator() or text(),
 * which append controls and move a shared position. wrap() starts the next line inside a paragraph
 * and keeps the indent, while lineBreak() ends the paragraph and resets pen and indent. Sizes come
 * from the caller's measuring function, so the code itself opens no fonts.
 */
#include "shell/PopupHelpLayout.h"

#include "platform/files/Cp1252.h"

namespace shell {

namespace {

struct PopupHelpPen
{
    QString font = QStringLiteral("Arial");
    int size = 8;
    int64_t colour = -1;
    int style = 400;
};

// True when a word must start a control of its own, which ends a run in collect(). A colour of -1,
// the explicit default, differs from 0 and so counts too.
bool hasOwnMarks(const PopupHelpWord &w)
{
    return w.bullet >= 0 || w.heading || w.separatorLine || !w.fontName.isEmpty() ||
           w.fontColor != 0 || w.fontStyle != 0;
}

class PopupHelpPlacer
{
public:
    PopupHelpPlacer(const std::vector<PopupHelpWord> &words, int width,
                    const PopupHelpLayout::Measure &measure)
        : m_words(words), m_width(width), m_measure(measure)
    {}

    PopupHelpLayout::Page run()
    {
        for (size_t i = 0; i < m_words.size(); ++i) {
            const PopupHelpWord &w = m_words[i];
            if (!w.fontName.isEmpty())
                m_pen.font = w.fontName;
            if (w.fontColor != 0)
                m_pen.colour = w.fontColor;
            if (w.fontStyle != 0)
                m_pen.style = w.fontStyle;
            // A bare empty word comes from an extra space and only moves the position by 2. An
            // empty word that ends a line goes on to text(), whose empty control gives a blank
            // line its measured height.
            if (w.word.isEmpty() && !hasOwnMarks(w) && !w.newLine) {
                m_x += 2;
                continue;
            }
            if (w.bullet >= 0)
                bullet(w.bullet);
            size_t last = i;
            if (w.heading) {
                last = heading(i);
                lineBreak();
            } else if (w.separatorLine) {
                separator();
                lineBreak();
            } else {
                last = text(i);
                if (m_words[last].newLine)
                    lineBreak();
            }
            i = last;
        }
        m_page.bottom = m_y + m_lastHeight - 2;
        // Moves the page out of the member, so an object serves a single run().
        return std::move(m_page);
    }

private:
    PopupHelpControl textControl(const QString &text, int size) const
    {
        PopupHelpControl c;
        c.fontName = m_pen.font;
        c.fontColor = m_pen.colour;
        c.fontStyle = m_pen.style;
        c.fontSize = size;
        c.text = text;
        const QSize s = m_measure(text, m_pen.font, size, m_pen.style);
        c.width = s.width();
        c.height = s.height();
        return c;
    }
    void wrap(int height)
    {
        // Wrapped lines overlap by 2 units: a control 10 high moves the position down by 8,
        // whereas lineBreak() would move it by 13.
        m_x = PopupHelpLayout::margin + m_indent;
        m_y += height - 2;
        ++m_page.lines;
    }
    // Places a control as a word: wrapped first when it would pass the right margin.
    void place(PopupHelpControl c, bool wrapAfter)
    {
        if (!wrapAfter && m_x + c.width > m_width - PopupHelpLayout::margin)
            wrap(c.height);
        c.x = m_x;
        c.y = m_y;
        m_lastHeight = c.height;
        if (wrapAfter)
            wrap(c.height);
        else
            m_x += c.width + 2;
        m_page.controls.push_back(std::move(c));
    }
    void bullet(int number)
    {
        // The pen already holds the font marks of the bullet's own word; keeping it lets the text
        // after the bullet use them.
        const PopupHelpPen keep = m_pen;
        m_pen = PopupHelpPen{QStringLiteral("Wingdings"), 0, -1, 400};
        const int size = number == 0 ? 10 : 14;
        // The symbol font's character code, as its stored layout keeps it (one byte).
        const char code = char(number == 0 ? 'l' : number + 139);
        const QString glyph = files::cp1252::decode(&code, 1);
        place(textControl(glyph, size), false);
        m_pen = keep;
        // Lines wrapped text up with the first text after the bullet. With a glyph 8 wide at x 5,
        // place() leaves m_x at 15, the indent becomes 12 and the text starts at 17, which is the
        // margin 5 plus 12.
        m_indent = m_x - PopupHelpLayout::margin + 2;
        m_x += 2;
    }
    // The words from `first` that run together; answers the last one taken.
    size_t collect(size_t first, int size, QString &out, bool &wrapAfter) const
    {
        out = m_words[first].word;
        wrapAfter = false;
        size_t j = first;
        while (!m_words[j].newLine && j + 1 < m_words.size()) {
            const PopupHelpWord &next = m_words[j + 1];
            const QString longer = out + u' ' + next.word;
            // Width is tested before marks, so wrapAfter is also set when the word that does not
            // fit has marks of its own; it then begins on the next line. On a page 200 wide with
            // m_x at 5, the joined text may be at most 190 wide.
            if (m_x + m_measure(longer, m_pen.font, size, m_pen.style).width() >
                m_width - PopupHelpLayout::margin) {
                wrapAfter = true;
                break;
            }
            if (hasOwnMarks(next))
                break;
            out = longer;
            ++j;
        }
        return j;
    }
    size_t text(size_t first)
    {
        QString joined;
        bool wrapAfter = false;
        const size_t last = collect(first, m_pen.size, joined, wrapAfter);
        place(textControl(joined, m_pen.size), wrapAfter);
        m_pen.size = 8;
        return last;
    }
    size_t heading(size_t first)
    {
        size_t last = first;
        // A heading takes the rest of its line.
        QString joined = m_words[first].word;
        while (!m_words[last].newLine && last + 1 < m_words.size()) {
            ++last;
            joined += u' ' + m_words[last].word;
        }
        PopupHelpControl c = textControl(joined, 16);
        c.color = 65535;
        c.centred = true;
        // Leaves the same space right as left: at m_x 5 on a page 200 wide the heading gets 190,
        // and its box starts at 4 with width 192.
        c.width = m_width - 2 * m_x;
        c.x = m_x;
        c.y = m_y;
        PopupHelpControl box;
        box.kind = PopupHelpControl::boxKind;
        box.x = c.x - 1;
        box.y = c.y - 1;
        box.width = c.width + 2;
        box.height = c.height + 2;
        box.color = 0;
        box.fill = -1;
        m_lastHeight = c.height;
        m_page.controls.push_back(std::move(c));
        m_page.controls.push_back(std::move(box));
        return last;
    }
    void separator()
    {
        m_y += 5;
        PopupHelpControl box;
        box.kind = PopupHelpControl::boxKind;
        box.x = m_x;
        box.y = m_y;
        box.width = m_width - 2 * m_x;
        box.height = 2;
        box.fill = PopupHelpLayout::buttonFaceColour;
        m_lastHeight = 2;
        m_page.controls.push_back(std::move(box));
        m_y += 5;
    }
    void lineBreak()
    {
        // Font, colour and style last until the line ends in the source, so they survive wrap()
        // but not this.
        m_pen = PopupHelpPen{};
        m_x = PopupHelpLayout::margin;
        m_y += m_lastHeight + 3;
        m_indent = 0;
        ++m_page.lines;
    }

    const std::vector<PopupHelpWord> &m_words;
    int m_width;
    const PopupHelpLayout::Measure &m_measure;
    PopupHelpLayout::Page m_page;
    PopupHelpPen m_pen;
    int m_x = PopupHelpLayout::margin;
    int m_y = PopupHelpLayout::margin;
    int m_indent = 0;
    int m_lastHeight = 0;
};

} // namespace

PopupHelpLayout::Page PopupHelpLayout::layOut(const std::vector<PopupHelpWord> &words, int width,
                                              const Measure &measure)
{
    return PopupHelpPlacer(words, width, measure).run();
}

} // namespace shell
