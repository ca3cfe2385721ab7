/*
 * Remembers the link values that a parent's record had when last saved, which serve the update
 * cascade as the old side of its comparison and as the search values for children.
 */
#include "data/integrity/SavedLinkKeys.h"

#include "data/integrity/RelationTable.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Context.h"

namespace data {

SavedLinkKeys &SavedLinkKeys::ofCurrentContext()
{
    return rt::Context::current().slot<SavedLinkKeys>();
}

void SavedLinkKeys::save(files::DataFile &parent)
{
    const auto fields = RelationTable::instance().linkKey(parent);
    if (fields.empty())
        return;
    // Saving again replaces the file's earlier values, so one record per file is remembered.
    auto &group = m_groups[&parent];
    for (int field : fields)
        group.insert(field, LinkValue::read(parent.record(), field));
}

LinkValue SavedLinkKeys::value(files::DataFile &parent, int field) const
{
    const auto group = m_groups.constFind(&parent);
    if (group != m_groups.constEnd()) {
        const auto value = group->constFind(field);
        if (value != group->constEnd())
            return *value;
    }
    // The default follows the field's type. A String gets blanks over its full width, because the
    // exact comparison is byte for byte.
    const auto &info = parent.layout().fields[size_t(field)];
    if (info.type == files::FieldType::String || info.type == files::FieldType::CString)
        return LinkValue::ofText(QByteArray(info.size, ' '));
    return LinkValue::ofNumber(0);
}

} // namespace data
