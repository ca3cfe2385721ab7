/*
 * Assigning to a group overwrites its raw bytes in place, with no conversion for the member
 * fields.
 */
#include "GroupField.h"

#include <cstring>

namespace files {

GroupField::GroupField(RecordBase *record, const char *name, int members, FieldOptions options)
    : FieldBase(record, name, FieldType::Group, 0, options, 0, 0, members)
{}

GroupField &GroupField::operator=(const QByteArray &image)
{
    const int n = size();
    // With a size of 19, a 3-byte image copies 3 and zeroes 16.
    const int copied = std::min<int>(n, int(image.size()));
    std::memcpy(bytes(), image.constData(), copied);
    if (copied < n)
        std::memset(bytes() + copied, 0, n - copied);
    return *this;
}

} // namespace files
