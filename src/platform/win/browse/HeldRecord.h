#pragma once

#include "platform/files/expr/Value.h"

namespace win {

struct FormLookup;

// A blank text or a zero: an entry that holds no code.
bool isBlankValue(const files::expr::Value &value);

// Puts into the lookup file's buffer the record of the code an entry holds, so that a
// name shown beside the code is that code's: cleared when the entry holds none or one
// the file does not have. A lookup browse left without a choice leaves the row it
// highlighted last in that buffer, which no one chose.
void readHeldRecord(const FormLookup &lookup, const files::expr::Value &held);

} // namespace win
