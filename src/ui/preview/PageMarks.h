#pragma once

#include <QList>
#include <QSet>
#include <vector>

namespace ui {

// Which pages of a preview are marked for printing and export. Indexes are page
// positions from 0; every page starts marked.
class PageMarks
{
public:
    explicit PageMarks(int pageCount = 0) : m_marks(size_t(pageCount), true) {}

    int count() const { return int(m_marks.size()); }
    bool isMarked(int page) const { return m_marks[size_t(page)]; }
    void set(int page, bool marked) { m_marks[size_t(page)] = marked; }
    void toggle(int page) { m_marks[size_t(page)] = !m_marks[size_t(page)]; }
    // A typed selection replaces every mark.
    void assign(const std::vector<bool> &marks);
    // Print only the shown page.
    void markOnly(int page);
    // Pages in `found` get `marked`, the others the opposite.
    void markFound(const QSet<int> &found, bool marked);

    // Marked pages in page order.
    QList<int> marked() const;
    // Marked pages in page order, the whole set again for each copy.
    QList<int> printOrder(int copies) const;

private:
    std::vector<bool> m_marks;
};

} // namespace ui
