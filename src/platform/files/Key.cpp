/*
 * Registers a key with its record, naming its components by field index, so those fields must be
 * declared before the key.
 */
#include "Key.h"

namespace files {

Key::Key(RecordBase *record, const char *name, std::initializer_list<KeyPart> parts, unsigned flags)
    : m_record(record)
{
    KeyInfo info;
    info.name = QString::fromLatin1(name);
    info.flags = flags;
    for (const auto &p : parts)
        info.components.push_back({p.field->index(), p.descending});
    m_index = record->declareKey(info);
}

} // namespace files
