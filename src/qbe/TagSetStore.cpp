/*
 * Keeps tagged record pointers in memory as ascending lists without duplicates, one for each set
 * number and file label. The methods that work on a list take the lock first and then get it from
 * select(). tag() and untag() preserve the order, which the binary searches and firstTag() depend
 * on.
 */
#include "qbe/TagSetStore.h"

#include <algorithm>

namespace qbe {

TagSetStore &TagSetStore::instance()
{
    static TagSetStore store;
    return store;
}

std::vector<qint64> &TagSetStore::select(int set, const QString &file)
{
    // "clientes " and "CLIENTES" reach the same list. A missing list is created empty, so even a
    // query changes the map and needs the lock.
    return m_sets[set][file.trimmed().toUpper()];
}

qint64 TagSetStore::firstTag(int set, const QString &file)
{
    if (set == 0)
        return 0;
    std::lock_guard guard(m_lock);
    const auto &list = select(set, file);
    return list.empty() ? 0 : list.front();
}

std::optional<std::vector<qint64>> TagSetStore::fewTags(int set, const QString &file, size_t most)
{
    if (set == 0)
        return std::vector<qint64>();
    std::lock_guard guard(m_lock);
    const auto &list = select(set, file);
    // Tested before copying, so a large set is not copied for nothing. With `most` 3, three
    // pointers are returned and four give nullopt; an empty list gives an empty vector, not
    // nullopt.
    if (list.size() > most)
        return std::nullopt;
    return list;
}

bool TagSetStore::tag(int set, const QString &file, qint64 pointer)
{
    if (set == 0 || pointer == 0)
        return false;
    std::lock_guard guard(m_lock);
    auto &list = select(set, file);
    // The first pointer not below the new one: 7 goes before 9 in 3, 9, while a second 7 finds
    // itself and is refused.
    const auto at = std::lower_bound(list.begin(), list.end(), pointer);
    if (at != list.end() && *at == pointer)
        return false;
    list.insert(at, pointer);
    return true;
}

void TagSetStore::untag(int set, const QString &file, qint64 pointer)
{
    if (set == 0 || pointer == 0)
        return;
    std::lock_guard guard(m_lock);
    auto &list = select(set, file);
    const auto at = std::lower_bound(list.begin(), list.end(), pointer);
    if (at != list.end() && *at == pointer)
        list.erase(at);
}

bool TagSetStore::isTagged(int set, const QString &file, qint64 pointer)
{
    if (set == 0 || pointer == 0)
        return false;
    std::lock_guard guard(m_lock);
    const auto &list = select(set, file);
    return std::binary_search(list.begin(), list.end(), pointer);
}

void TagSetStore::clearSet(int set, const QString &file)
{
    if (set == 0)
        return;
    std::lock_guard guard(m_lock);
    select(set, file).clear();
}

int TagSetStore::userNumber()
{
    std::lock_guard guard(m_lock);
    return m_userNumber;
}

} // namespace qbe
