/*
 * Declares a field in its record's layout and binds the field object to the resulting byte offset.
 */
#include "FieldBase.h"

#include <stdexcept>

namespace files {

FieldBase::FieldBase(RecordBase *record, const char *name, FieldType type, int size,
                     const FieldOptions &options, int digits, int places, int members)
    : m_record(record)
{
    FieldInfo info;
    info.name = QString::fromLatin1(name);
    info.type = type;
    info.size = size;
    info.digits = digits;
    info.places = places;
    info.members = members;
    info.dim = std::max(1, options.dim);
    info.over = options.over ? options.over->index() : -1;
    m_index = record->declareField(info);
    m_offset = record->fieldInfo(m_index).offset;
}

void FieldBase::moveToElement(int i)
{
    const auto &f = info();
    if (i < 0 || i >= f.dim)
        throw std::out_of_range("files: array index out of range");
    // Counted from the field's start, not the current element: offset 20, size 4 and index 3 give
    // 32.
    m_offset = f.offset + i * f.size;
}

} // namespace files
