#pragma once

#include "audit/InspectRow.h"

#include <QList>
#include <optional>

namespace audit {

// The field list of an audited record, one per context (each audit window has its
// own). InspectRecord appends to it; the window that shows it empties it.
class InspectQueue
{
public:
    static InspectQueue &ofCurrentContext();

    // The error text when the row could not be added.
    std::optional<QString> append(InspectRow row);
    void clear() { m_rows.clear(); }

    const QList<InspectRow> &rows() const { return m_rows; }
    QList<InspectRow> &rows() { return m_rows; }

private:
    QList<InspectRow> m_rows;
};

} // namespace audit
