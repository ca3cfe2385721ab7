/*
 * Holds at most one memo entry per ID, found by linear search; a pointer from find may dangle
 * after put or clear.
 */
#include "audit/MemoQueue.h"

namespace audit {

void MemoQueue::put(MemoEntry entry)
{
    for (auto &e : m_entries) {
        if (e.id == entry.id) {
            e = std::move(entry);
            return;
        }
    }
    m_entries.push_back(std::move(entry));
}

const MemoEntry *MemoQueue::find(int id) const
{
    for (const auto &e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

} // namespace audit
