#pragma once

#include "data/integrity/LinkValue.h"

#include <QHash>
#include <vector>

namespace files {
class DataFile;
}

namespace data {

// The link keys of the parents as a procedure read them, one group per parent file,
// kept per context like the record buffers: the update compares the record to store
// with them to know whether its children must follow, and finds the children by them.
class SavedLinkKeys
{
public:
    static SavedLinkKeys &ofCurrentContext();

    // Copies the parent's link key fields from its record buffer; a file that is no
    // parent keeps nothing.
    void save(files::DataFile &parent);
    // The saved value of one link field of the parent (zero or blanks when none was
    // saved on this context).
    LinkValue value(files::DataFile &parent, int field) const;
    bool isSaved(const files::DataFile &parent) const { return m_groups.contains(&parent); }

private:
    QHash<const files::DataFile *, QHash<int, LinkValue>> m_groups;
};

} // namespace data
