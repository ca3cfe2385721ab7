#pragma once

#include "data/integrity/KeyRef.h"

#include <QByteArray>

namespace files {
class DataFile;
}

namespace data {

// A file that has a delete or update routine, and the key by which the routine
// takes the position of the record in the buffer (none: the record position).
struct CascadeMember
{
    files::DataFile *file;
    KeyRef positionKey;

    QByteArray position() const;                  // of the record in the buffer
    bool reget(const QByteArray &position) const; // reads that record again
    QString positionKeyName() const;              // "VEN:CHAVE_01"; empty: record position
};

} // namespace data
