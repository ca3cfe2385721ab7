#include "platform/files/view/ViewTable.h"

namespace files {

int ViewTable::fieldIndex(const QString &name) const
{
    const auto &all = fields();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace files
