/*
 * Compares each record's group keys with the last ones kept, and keeps the new ones for the next
 * call.
 */
#include "platform/report/GroupBreaks.h"

namespace report {

int GroupBreaks::next(const QVariantList &keys)
{
    int broken = -1;
    // A changed number of levels breaks everything, like a first record.
    if (!m_started || keys.size() != m_keys.size()) {
        broken = 0;
    } else {
        for (int i = 0; i < keys.size(); ++i) {
            if (keys[i] != m_keys[i]) {
                broken = i;
                break;
            }
        }
    }
    m_keys = keys;
    m_started = true;
    return broken;
}

void GroupBreaks::reset()
{
    m_keys.clear();
    m_started = false;
}

} // namespace report
