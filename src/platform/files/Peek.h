#pragma once

#include "platform/files/DataFile.h"

#include <initializer_list>

namespace files {

// The record that set(key) and then next() (peekNext) or previous() (peekPrevious) would
// read, with only `fields` read into the buffer: one row by one narrow query, for a
// look-up that wants a value or two of a record and not its whole row with its memos
// and blobs. The rest of the buffer, the current record and the reading order stay as
// they are; no read hooks run. False with 33 when there is no such record.
//   aud.INTERNALNUMBER.clear(1);
//   files::peekPrevious(Audit, aud.BYINTNUMBER, {&aud.INTERNALNUMBER}); // the highest
bool peekNext(DataFile &file, const Key &key, std::initializer_list<const FieldBase *> fields);
bool peekPrevious(DataFile &file, const Key &key, std::initializer_list<const FieldBase *> fields);

} // namespace files
