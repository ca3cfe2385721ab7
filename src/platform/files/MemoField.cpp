/*
 * Converts between the program's text and the bytes a record keeps for its memos: Windows-1252 for
 * a memo, unchanged for a blob. The field objects hold no content, only the way to it.
 */
#include "MemoField.h"

#include "Cp1252.h"

namespace files {

MemoField::MemoField(RecordBase *record, const char *name, int size)
    : m_record(record), m_index(record->declareMemo({QString::fromLatin1(name), false, size})),
      m_size(size)
{}

QString MemoField::text() const
{
    const auto &bytes = m_record->memo(m_index);
    return cp1252::decode(bytes.constData(), int(bytes.size()));
}

MemoField &MemoField::operator=(QStringView text)
{
    // The cut comes before encoding, so the size counts UTF-16 units of the text.
    m_record->setMemo(m_index, cp1252::encode(text.left(m_size)));
    return *this;
}

MemoField &MemoField::operator=(const MemoField &other)
{
    // Going through the text cuts the copy to this field's own size, which may be smaller than the
    // other's.
    return *this = other.text();
}

BlobField::BlobField(RecordBase *record, const char *name)
    : m_record(record), m_index(record->declareMemo({QString::fromLatin1(name), true, 0}))
{}

BlobField &BlobField::operator=(const QByteArray &bytes)
{
    m_record->setMemo(m_index, bytes);
    return *this;
}

} // namespace files
