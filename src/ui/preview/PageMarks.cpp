/*
 * Rewrites and reads back one mark per page. Each loop runs over the marks already held, so the
 * number of pages stays as constructed whatever the input's length.
 */
#include "ui/preview/PageMarks.h"

namespace ui {

void PageMarks::assign(const std::vector<bool> &marks)
{
    // A list shorter than the document unmarks the pages past its end; surplus flags are ignored.
    for (size_t i = 0; i < m_marks.size(); ++i)
        m_marks[i] = i < marks.size() && marks[i];
}

void PageMarks::markOnly(int page)
{
    for (size_t i = 0; i < m_marks.size(); ++i)
        m_marks[i] = int(i) == page;
}

void PageMarks::markFound(const QSet<int> &found, bool marked)
{
    for (size_t i = 0; i < m_marks.size(); ++i)
        m_marks[i] = found.contains(int(i)) ? marked : !marked;
}

QList<int> PageMarks::marked() const
{
    QList<int> pages;
    for (size_t i = 0; i < m_marks.size(); ++i)
        if (m_marks[i])
            pages << int(i);
    return pages;
}

QList<int> PageMarks::printOrder(int copies) const
{
    const QList<int> once = marked();
    QList<int> pages;
    for (int copy = 0; copy < copies; ++copy)
        pages << once;
    return pages;
}

} // namespace ui
