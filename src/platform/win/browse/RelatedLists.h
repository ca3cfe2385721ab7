#pragma once

#include "platform/files/expr/Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace win {

// The lists of a window that follow one another: a main list, the lists of its
// highlighted record's details, the list of its parent records. The full refresh runs
// them in the order they were added and reads a list again only when it must: its
// order changed, its parent's key in the record buffer differs from the key it was
// last read for (its reset values), a reload is forced, or it is shown again after
// being hidden. A hidden list is not read (unless it says so) until it is shown.
class RelatedLists
{
public:
    struct List
    {
        // The parent's key fields as the record buffer holds them now (none: no parent).
        std::function<std::vector<files::expr::Value>()> parentKey;
        std::function<int()> sort;     // the order shown (none: always 1)
        std::function<bool()> visible; // none: always visible
        bool readsHidden = false;      // read even while hidden
        // Emptied and read from the start of the range of its reset values.
        std::function<void()> fromStart;
        // Read again where the record buffer's key is, so the current record stays shown.
        std::function<void()> atBuffer;
        // Not read: only its highlighted row back into the record buffer.
        std::function<void()> putBack;
        // Before a reload: the highlighted record read again (a change is detected).
        std::function<void()> reget;
    };

    // Adds a list; its number is its place in the refresh. `resetNames`: the filter
    // names ("BRW5::Sort1:Reset:COM:FORNECE") bound in the current context to the
    // reset values, one per parent key field.
    int add(List list, const QStringList &resetNames = {});

    // The full refresh; `forced` reads every visible list again.
    void refresh(bool forced = false);
    // The next refresh reads this list again (its parent's key is taken as changed).
    void invalidate(int list);

    // The parent key the list was read for last.
    const std::vector<files::expr::Value> &resetValues(int list) const;
    files::expr::Value resetValue(int list, int field) const;
    // Times the list was read (from the start or at the buffer), for the tests.
    int loads(int list) const { return m_states.at(size_t(list)).loads; }
    int count() const { return int(m_lists.size()); }

private:
    struct State
    {
        bool loaded = false;
        bool visibleAtLoad = false;
        int sort = 1;
        std::vector<files::expr::Value> reset;
        int loads = 0;
    };

    std::vector<List> m_lists;
    std::vector<State> m_states;
};

} // namespace win
