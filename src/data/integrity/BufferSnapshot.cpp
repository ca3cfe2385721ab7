/*
 * Copies a record's image and its memos by index, and writes them back by the same indexes, so
 * restore needs a record with the same memo layout.
 */
#include "data/integrity/BufferSnapshot.h"

#include "platform/files/RecordBase.h"

namespace data {

BufferSnapshot::BufferSnapshot(const files::RecordBase &record) : m_image(record.image())
{
    for (size_t m = 0; m < record.layout().memos.size(); ++m)
        m_memos.push_back(record.memo(int(m)));
}

void BufferSnapshot::restore(files::RecordBase &record) const
{
    record.setImage(m_image);
    for (size_t m = 0; m < m_memos.size(); ++m)
        record.setMemo(int(m), m_memos[m]);
}

} // namespace data
