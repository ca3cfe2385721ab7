#pragma once

#include "audit/MemoEntry.h"

#include <vector>

namespace audit {

// The memo queue of an audit window, looked up by ID, not by position.
class MemoQueue
{
public:
    void put(MemoEntry entry); // replaces the entry of that ID
    const MemoEntry *find(int id) const;
    void clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }

private:
    std::vector<MemoEntry> m_entries;
};

} // namespace audit
