#pragma once

#include "platform/files/Layout.h"
#include "platform/files/expr/Value.h"

namespace files {

class RecordBase;

// The value of one field of a record buffer, as a filter reads it: integers and
// DECIMAL as numbers, STRING blank-padded, CSTRING up to its end, a GROUP as the
// text of its bytes.
class RecordFieldValue
{
public:
    static expr::Value read(const RecordBase &record, int field);
    static expr::Value::Kind kindOf(FieldType type);
};

} // namespace files
