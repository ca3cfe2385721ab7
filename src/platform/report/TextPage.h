#pragma once

#include "platform/report/Page.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace report {

// A recorded page laid out in characters: one column per sixteenth of an inch, one
// line per printed row. Texts in top order form one row while each lies less than a
// third of a text height below the one before; each row gets a line of its own in
// page order, on the line its distance from the top gives (six lines per inch)
// unless the row above took it. A memo keeps every line of its wrapped text, and the
// rows below it move down as far as its lines need.
// Nothing is cut: a text stands whole at its column (a right-aligned text, a number,
// ends at its column), also where its box clips it on paper. Where a text needs more
// characters than there are columns up to the next text of its line, that next column
// moves right with every column after it, on every line of the page, so the columns
// stay aligned and a blank parts any two texts.
// Lines are drawn with "|", "-", "/" and "\", filled boxes with shades (█ ▓ ▒ ░ by
// darkness; light fills stay blank), check boxes as "[X]"/"[_]", option buttons as
// "(*)"/"(_)". A rule that falls on a line of words gets a line of its own above or
// below them.
class TextPage
{
public:
    static constexpr double columnWidthInches = 1.0 / 16;
    static constexpr double lineHeightInches = 1.0 / 6;

    // The page's lines, trailing blanks and trailing empty lines removed.
    static QStringList lines(const Page &page);

    // The shade character for a fill colour.
    static QChar shade(const QColor &fill);
};

// The pages of one text output laid out together, by the rule of TextPage: a column
// that moves right on one page moves on every page, so that each page's columns stand
// where the first page's do.
class TextDocument
{
public:
    TextDocument();
    ~TextDocument();
    TextDocument(const TextDocument &) = delete;
    TextDocument &operator=(const TextDocument &) = delete;

    void add(const Page &page);
    int pageCount() const;
    // Every page's lines, in the order added; the document is empty afterwards.
    QList<QStringList> pages();

private:
    struct Pages;
    std::unique_ptr<Pages> m_pages;
};

} // namespace report
