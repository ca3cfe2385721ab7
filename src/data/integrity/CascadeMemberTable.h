#pragma once

#include "data/integrity/CascadeMember.h"

#include <vector>

namespace files {
class DataFile;
}

namespace data {

// The files that have a delete routine, those that have an update routine, and
// those whose procedures keep their link keys, each with its position key.
class CascadeMemberTable
{
public:
    static const CascadeMemberTable &instance();

    const std::vector<CascadeMember> &deleteMembers() const { return m_delete; }
    const std::vector<CascadeMember> &updateMembers() const { return m_update; }
    const std::vector<files::DataFile *> &linkKeyMembers() const { return m_linkKeys; }

    const CascadeMember *deleteMember(const files::DataFile &file) const;
    const CascadeMember *updateMember(const files::DataFile &file) const;

private:
    CascadeMemberTable();

    std::vector<CascadeMember> m_delete;
    std::vector<CascadeMember> m_update;
    std::vector<files::DataFile *> m_linkKeys;
};

} // namespace data
