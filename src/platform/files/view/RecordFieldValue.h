#pragma once

#include "platform/files/Layout.h"
#include "platform/files/expr/Value.h"

#include <QByteArrayView>

namespace files {

class RecordBase;

// The value of one field of a record buffer, as a filter reads it: integers and
// DECIMAL as numbers, STRING blank-padded, CSTRING up to its end, a GROUP as the
// text of its bytes.
class RecordFieldValue
{
public:
    static expr::Value read(const RecordBase &record, int field);
    // The same without a Value: a number field's value (damaged DECIMAL bytes read as
    // 0), and a text field's stored Windows-1252 bytes.
    static rt::Decimal number(const RecordBase &record, int field);
    static QByteArrayView storedText(const RecordBase &record, int field);
    static bool isText(FieldType type) { return kindOf(type) == expr::Value::Kind::String; }
    static expr::Value::Kind kindOf(FieldType type);
};

} // namespace files
