#pragma once

#include <QByteArray>

namespace files {
class RecordBase;
}

namespace data {

// The value of one linking field, taken from a record image: integers by value (a
// USHORT and a ULONG holding 7 are equal), strings as their bytes.
class LinkValue
{
public:
    static LinkValue read(const files::RecordBase &record, int field);

    // Stores the value into `field` of `record`. False when it does not fit (a value
    // above 65535 into a USHORT): the field is then left as it was.
    bool write(files::RecordBase &record, int field) const;
    bool fits(const files::RecordBase &record, int field) const;

    // Exactly the same value: numbers by value, strings byte for byte.
    bool operator==(const LinkValue &other) const;
    // Equal in the order of a key: strings ignore trailing blanks, and case when
    // the key is NOCASE.
    bool sameInKey(const LinkValue &other, bool noCase) const;

    bool isText() const { return m_text; }
    qint64 number() const { return m_number; }
    const QByteArray &bytes() const { return m_bytes; }

    static LinkValue ofNumber(qint64 n);
    static LinkValue ofText(QByteArray bytes);

private:
    bool m_text = false;
    qint64 m_number = 0;
    QByteArray m_bytes;
};

} // namespace data
