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
// The same, but only a record whose first `leading` components of `key` equal the
// buffer's: the query stays within those values and never reads a neighbour's row.
//   files::peekPreviousWithin(POSESTOK, pose.CHAVEPRODUTO, 2, {&pose.SALDO}); // room, product
bool peekNextWithin(DataFile &file, const Key &key, int leading,
                    std::initializer_list<const FieldBase *> fields);
bool peekPreviousWithin(DataFile &file, const Key &key, int leading,
                        std::initializer_list<const FieldBase *> fields);

// While it lives, the file's reads in order (next(), previous()) fill only `fields` and
// the columns of the reading order's key, the other fields as clear() leaves them and the
// memos empty: for a scan that wants a few values of many rows. A record read so is refused by
// put(); the rows read ahead are dropped at both ends of its life.
//   files::NarrowReads narrow(MOVENTRA, {&item.QUANTIDADE, &item.CODIGOPRODUTO});
class NarrowReads
{
public:
    NarrowReads(DataFile &file, std::initializer_list<const FieldBase *> fields);
    ~NarrowReads();
    NarrowReads(const NarrowReads &) = delete;
    NarrowReads &operator=(const NarrowReads &) = delete;

private:
    DataFile &m_file;
};

} // namespace files
