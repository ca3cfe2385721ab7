#pragma once

#include "platform/files/RecordBase.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace files {

// MEMO(n): text of at most n characters, kept with the record but outside its image.
class MemoField
{
public:
    MemoField(RecordBase *record, const char *name, int size);
    MemoField(const MemoField &) = default;

    int index() const { return m_index; } // position in Layout::memos
    QString text() const;
    operator QString() const { return text(); }
    MemoField &operator=(QStringView text); // cut to the size
    MemoField &operator=(const QString &text) { return *this = QStringView(text); }
    MemoField &operator=(const char *utf8) { return *this = QString::fromUtf8(utf8); }
    MemoField &operator=(const MemoField &other);

private:
    RecordBase *m_record;
    int m_index;
    int m_size;
};

// BLOB: bytes of any length, kept with the record but outside its image.
class BlobField
{
public:
    BlobField(RecordBase *record, const char *name);
    BlobField(const BlobField &) = default;

    int index() const { return m_index; }
    const QByteArray &bytes() const { return m_record->memo(m_index); }
    operator QByteArray() const { return bytes(); }
    qsizetype size() const { return bytes().size(); }
    BlobField &operator=(const QByteArray &bytes);
    BlobField &operator=(const BlobField &other) { return *this = other.bytes(); }

private:
    RecordBase *m_record;
    int m_index;
};

} // namespace files
