/*
 * Reads and writes text fields in place in a record's bytes, which hold Windows-1252 while callers
 * see QString. Neither class keeps text of its own: each read decodes the bytes again.
 * Blank-padded fields are compared through clipView(), so trailing blanks on either side do not
 * count, while zero-terminated ones compare exactly.
 */
#include "StringField.h"

#include "Cp1252.h"

#include <algorithm>
#include <cstring>

namespace files {

namespace {
QStringView clipView(QStringView s)
{
    auto n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}
} // namespace

StringField::StringField(RecordBase *record, const char *name, int size, FieldOptions options)
    : FieldBase(record, name, FieldType::String, size, options), m_size(size)
{}

QString StringField::text() const
{
    return cp1252::decode(bytes(), m_size);
}

QString StringField::clipped() const
{
    return clipView(text()).toString();
}

bool StringField::isBlank() const
{
    const char *b = bytes();
    return std::all_of(b, b + m_size, [](char c) { return c == ' '; });
}

StringField &StringField::operator=(const StringField &other)
{
    // Two fields may lie over the same bytes, hence memmove. Three bytes copied into a field of
    // five are followed by two blanks.
    const int n = std::min(m_size, other.m_size);
    std::memmove(bytes(), other.bytes(), size_t(n));
    std::memset(bytes() + n, ' ', size_t(m_size - n));
    return *this;
}

StringField &StringField::operator=(QStringView text)
{
    cp1252::encode(text, bytes(), m_size, ' ');
    return *this;
}

bool operator==(const StringField &a, QStringView b)
{
    const auto t = a.text();
    return clipView(t) == clipView(b);
}

CStringField::CStringField(RecordBase *record, const char *name, int size, FieldOptions options)
    : FieldBase(record, name, FieldType::CString, size, options), m_size(size)
{}

QString CStringField::text() const
{
    const char *p = bytes();
    const auto len = int(strnlen(p, m_size));
    return cp1252::decode(p, len);
}

CStringField &CStringField::operator=(QStringView text)
{
    // Without a byte for the terminator nothing can be stored. A field of 10 takes at most 9
    // characters.
    if (m_size <= 0)
        return *this;
    cp1252::encode(text.left(m_size - 1), bytes(), m_size, '\0');
    return *this;
}

bool operator==(const CStringField &a, QStringView b)
{
    return a.text() == b;
}

} // namespace files
