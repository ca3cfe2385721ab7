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
    // Reads the record that holds the buffer's values of the position key, wherever it
    // stands now (a restore writes a record anew, at another record position). False
    // without a unique position key.
    bool regetByKey() const;
    QString positionKeyName() const; // "VEN:CHAVE_01"; empty: record position
};

} // namespace data
