#pragma once

#include "platform/files/RecordBase.h"

namespace files {

class FieldBase;

// Options of a field declaration: an array dimension, or the field it is laid over.
//   files::LongField TOTAIS{this, "TOTAIS", files::dim(12)};
//   files::StringField DATA_S{this, "DATA_S", 4, files::over(DATA)};
struct FieldOptions
{
    int dim = 1;
    const FieldBase *over = nullptr;
};
inline FieldOptions dim(int n)
{
    return {n, nullptr};
}
FieldOptions over(const FieldBase &field);

// A named field of a record, bound to its bytes by offset. Copying a field object
// gives another view of the same bytes; assigning one field to another copies the
// value.
class FieldBase
{
public:
    int index() const { return m_index; } // position in Layout::fields
    int offset() const { return m_offset; }
    const FieldInfo &info() const { return m_record->fieldInfo(m_index); }
    RecordBase &record() const { return *m_record; }

    // CLEAR(field[, direction]) for this field (every element of an array).
    void clear(int direction = 0) { m_record->clearField(m_index, direction); }

protected:
    FieldBase(RecordBase *record, const char *name, FieldType type, int size,
              const FieldOptions &options, int digits = 0, int places = 0, int members = 0);
    FieldBase(const FieldBase &) = default;
    FieldBase &operator=(const FieldBase &) = delete;

    char *bytes() const { return m_record->data() + m_offset; }
    // A view of element i (0-based) of an array field.
    void moveToElement(int i);

    RecordBase *m_record;
    int m_index;
    int m_offset;
};

inline FieldOptions over(const FieldBase &field)
{
    return {1, &field};
}

} // namespace files
