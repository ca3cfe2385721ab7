/*
 * Decides what each label position gets: blank rows up to the first position, then either the
 * records in turn or copies of one record.
 */
#include "labels/LabelRows.h"

#include <algorithm>

namespace labels {

LabelRows::LabelRows(RowSource &records, int firstPosition, std::function<void()> clear)
    : m_records(records), m_empty(std::max(firstPosition - 1, 0)), m_clear(std::move(clear))
{}

LabelRows LabelRows::copies(RowSource &records, int firstPosition, int copies,
                            std::function<void()> clear)
{
    LabelRows rows(records, firstPosition, std::move(clear));
    rows.m_copies = std::max(copies, 0);
    return rows;
}

LabelRows::Read LabelRows::next()
{
    // A first position of 4 gives three blank rows before any record is read.
    if (m_emptyDone < m_empty) {
        ++m_emptyDone;
        if (m_clear)
            m_clear();
        return Read::Row;
    }
    // Unset means one row per record; a count of 0 is set and ends at once.
    if (!m_copies)
        return m_records.next();
    if (++m_copiesDone > *m_copies)
        return Read::End;
    if (m_copiesDone == 1) {
        // A profile that cannot be read prints from the cleared record.
        if (m_clear)
            m_clear();
        m_records.next();
    }
    return Read::Row;
}

qint64 LabelRows::weight()
{
    return m_records.weight();
}

} // namespace labels
