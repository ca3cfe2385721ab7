#pragma once

#include <QByteArray>
#include <vector>

namespace files {
class RecordBase;
}

namespace data {

// A copy of a record buffer (image and memos), to put back what a caller wanted to
// store after a read had to replace it.
class BufferSnapshot
{
public:
    explicit BufferSnapshot(const files::RecordBase &record);
    void restore(files::RecordBase &record) const;

private:
    QByteArray m_image;
    std::vector<QByteArray> m_memos;
};

} // namespace data
