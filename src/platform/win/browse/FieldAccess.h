#pragma once

#include "platform/files/expr/Value.h"

namespace files {
class RecordBase;
}

namespace win {

// Reads and writes one field of a record buffer by its index in the layout, for
// the declared columns and form fields that name a field instead of a member.
class FieldAccess
{
public:
    static files::expr::Value read(const files::RecordBase &record, int field);
    // Numbers are rounded or cut as an assignment to the field would; text is cut to
    // the field's size. A GROUP takes nothing.
    static void write(files::RecordBase &record, int field, const files::expr::Value &value);
    // Whether the field can hold the value without losing digits.
    static bool fits(const files::RecordBase &record, int field, const files::expr::Value &value);
    static bool isText(const files::RecordBase &record, int field);
    // Whether a text field has room for every character of the text.
    static bool holdsText(const files::RecordBase &record, int field, const QString &text);
};

} // namespace win
