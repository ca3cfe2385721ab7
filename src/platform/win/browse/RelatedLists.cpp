/*
 * Decides, list by list, whether a refresh reads it again or only puts its highlighted row back.
 * Each list's callbacks sit in m_lists and what it was last read for sits in m_states under the
 * same index. The filter names bound by add read those stored values, so a list's range follows
 * m_states and not the live parent buffer once it has been read.
 */
#include "platform/win/browse/RelatedLists.h"

#include "platform/files/expr/BoundNames.h"

namespace win {

using files::expr::Value;

namespace {

bool sameKey(const std::vector<Value> &a, const std::vector<Value> &b)
{
    if (a.size() != b.size())
        return false;
    // Kinds are compared first, so a text and a number never count as the same key.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind() != b[i].kind() || Value::compare(a[i], b[i]) != 0)
            return false;
    return true;
}

} // namespace

int RelatedLists::add(List list, const QStringList &resetNames)
{
    const int number = int(m_lists.size());
    m_lists.push_back(std::move(list));
    m_states.emplace_back();
    auto &names = files::expr::BoundNames::current();
    for (int i = 0; i < resetNames.size(); ++i) {
        // The kind follows the parent's field; read once now to know it.
        const std::vector<Value> now =
            m_lists.back().parentKey ? m_lists.back().parentKey() : std::vector<Value>{};
        const bool text = size_t(i) < now.size() && now[size_t(i)].isString();
        // The bindings capture this object and the list's number, so it must stay in place for as
        // long as they are used.
        const auto read = [this, number, i] { return resetValue(number, i); };
        names.bind(resetNames[i],
                   text ? files::expr::Binding::string([read] { return read().toText(); })
                        : files::expr::Binding::number([read] { return read().toNumber(); }));
    }
    return number;
}

void RelatedLists::refresh(bool forced)
{
    for (size_t i = 0; i < m_lists.size(); ++i) {
        const List &list = m_lists[i];
        State &state = m_states[i];
        const bool visible = !list.visible || list.visible();
        if (!visible && !list.readsHidden) {
            // When shown again the list is reloaded even if its key and order are unchanged.
            state.visibleAtLoad = false; // read when it is shown
            continue;
        }
        std::vector<Value> key = list.parentKey ? list.parentKey() : std::vector<Value>{};
        const int sort = list.sort ? list.sort() : 1;
        const bool parentChanged = !state.loaded || !sameKey(key, state.reset);
        const bool reload =
            parentChanged || forced || sort != state.sort || (visible && !state.visibleAtLoad);
        if (!reload) {
            // Lists further on may take their parent key from the record buffer, so the
            // highlighted row must be there even without a read.
            if (list.putBack)
                list.putBack();
            continue;
        }
        // Done while the old reset values still stand, so the filter names still give the range
        // this record came from.
        if (state.loaded && list.reget)
            list.reget();
        // Stored before the read, because the bound filter names take their values from here.
        state.reset = std::move(key);
        state.sort = sort;
        state.visibleAtLoad = visible;
        ++state.loads;
        // A new order for the same parent, say 1 to 2, goes through atBuffer; a new parent key
        // starts over.
        if (parentChanged || !list.atBuffer)
            list.fromStart();
        else
            list.atBuffer();
        state.loaded = true;
    }
}

void RelatedLists::invalidate(int list)
{
    m_states.at(size_t(list)).loaded = false;
}

const std::vector<Value> &RelatedLists::resetValues(int list) const
{
    return m_states.at(size_t(list)).reset;
}

Value RelatedLists::resetValue(int list, int field) const
{
    const auto &reset = m_states.at(size_t(list)).reset;
    if (field < 0 || size_t(field) >= reset.size()) {
        // Not read yet: the parent's key as it stands.
        const List &l = m_lists.at(size_t(list));
        const std::vector<Value> now = l.parentKey ? l.parentKey() : std::vector<Value>{};
        return size_t(field) < now.size() ? now[size_t(field)] : Value();
    }
    return reset[size_t(field)];
}

} // namespace win
