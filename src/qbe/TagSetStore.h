#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace qbe {

// The numbered sets of tagged records of the whole process (in memory only).
// Pointers are kept per file label, so a record tagged by one file's search does
// not pass another file's filtered browse. Every operation holds one recursive lock.
// Set 0 and pointer 0 do nothing.
class TagSetStore
{
public:
    static TagSetStore &instance();

    // The smallest pointer of the set for the file, 0 when none.
    qint64 firstTag(int set, const QString &file);
    // True when the pointer was not yet tagged.
    bool tag(int set, const QString &file, qint64 pointer);
    void untag(int set, const QString &file, qint64 pointer);
    bool isTagged(int set, const QString &file, qint64 pointer);
    void clearSet(int set, const QString &file);
    // The set's pointers for the file, ascending, when there are at most `most`.
    std::optional<std::vector<qint64>> fewTags(int set, const QString &file, size_t most);
    // Saved criteria are shared per station: always 0.
    int userNumber();

private:
    std::vector<qint64> &select(int set, const QString &file);

    std::recursive_mutex m_lock;
    // Keyed by set, then by the label in capitals; each list ascending.
    std::map<int, std::map<QString, std::vector<qint64>>> m_sets;
    int m_userNumber = 0;
};

} // namespace qbe
