#pragma once

#include <QByteArray>
#include <vector>

namespace files {

// What a routine that borrows a context's instance of a file puts back when it is
// done: the record buffer with its memos, the current record, the watch and the
// reading position. A form that shares the context then stores exactly what it read.
struct InstanceState
{
    QByteArray image;
    std::vector<QByteArray> memos;
    qint64 current = 0;
    qint64 currentChanges = 0;
    bool watchPending = false;
    qint64 watchedPosition = 0;
    qint64 watchedChanges = 0;
    int sequenceKey = -1;
    int anchor = 0;
    QByteArray anchorImage;
    qint64 anchorNext = 0;
    qint64 anchorPrevious = 0;
    qint64 lastBytes = -1;
};

} // namespace files
