/*
 * Brings an earlier record image forward by writing later field values onto it, using the audited
 * file's layout to place them. Changes are applied in list order, so the last one for a field
 * wins.
 */
#include "audit/EarlierImage.h"

#include "data/audit/AuditFieldLayout.h"

#include "platform/files/Cp1252.h"
#include "platform/rt/Text.h"

namespace audit {

void ReplayFieldChanges(EntryImages &earlier, const QString &label,
                        const std::vector<FieldChange> &oldestFirst)
{
    data::AuditFileByName(label);
    const files::DataFile *file = data::AuditSelectedFile();
    // The selection must really be the named file; otherwise the image is left untouched rather
    // than patched with another file's offsets.
    if (!file || rt::clip(label).compare(file->label(), Qt::CaseInsensitive) != 0)
        return;
    const auto &layout = file->layout();
    for (const FieldChange &change : oldestFirst) {
        const QString name = rt::clip(change.fieldName);
        const int memo = layout.memoIndex(name);
        if (memo >= 0) {
            if (memo < MemoEntry::memoSlots)
                earlier.memos.memo[memo] =
                    files::cp1252::decode(change.newValue.constData(), int(change.newValue.size()));
            continue;
        }
        const int field = layout.fieldIndex(name);
        if (field < 0)
            continue;
        const int size = int(change.newValue.size());
        // The element size is the value's own length: element 3 of a 4-byte array at offset 100
        // goes to 100 + 2 * 4 = 108.
        const int at = data::AuditFieldOffset(layout, field + 1) +
                       (change.cardinal > 1 ? (change.cardinal - 1) * size : 0);
        // Clipped to the image's end, so its length never changes: 10 bytes at 3995 of 4000 write
        // only 5.
        const int room = std::max(0, std::min<int>(size, int(earlier.image.size()) - at));
        if (at >= 0 && room > 0)
            earlier.image.replace(at, room, change.newValue.left(room));
    }
}

} // namespace audit
