#pragma once

#include <QVariant>
#include <QVariantList>

namespace report {

// Tells which group level broke between two records: levels are nested from the
// outside in, and a change at one level breaks every level inside it.
class GroupBreaks
{
public:
    // The outermost level whose key differs from the previous record's (0 for the
    // first record), or -1 when no level broke.
    int next(const QVariantList &keys);
    bool started() const { return m_started; }
    void reset();

private:
    QVariantList m_keys;
    bool m_started = false;
};

} // namespace report
