#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

namespace files {

// One record as its table stores it: the record image, its memos, its position and
// its change counter.
struct StoredRow
{
    QByteArray image;
    std::vector<QByteArray> memos;
    qint64 position = 0;
    qint64 changes = 0;
    bool damaged = false; // a stored value no field of the layout could hold
    bool partial = false; // only some columns read: not an image to write back
};

} // namespace files
