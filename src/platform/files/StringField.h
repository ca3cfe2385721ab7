#pragma once

#include "platform/files/FieldBase.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace files {

// STRING(n): exactly n Windows-1252 characters, blank-padded. The value read is the
// padded text, as the runtime gives it; comparisons ignore trailing blanks. Text that
// is longer is cut, characters Windows-1252 lacks are stored as "?".
class StringField : public FieldBase
{
public:
    StringField(RecordBase *record, const char *name, int size, FieldOptions options = {});
    StringField(const StringField &) = default;

    int size() const { return m_size; }
    QString text() const;    // n characters
    QString clipped() const; // trailing blanks removed
    bool isBlank() const;    // clipped() is empty, without making the text
    // The n Windows-1252 bytes as stored: equal bytes are equal text.
    QByteArrayView storedBytes() const { return {bytes(), m_size}; }
    operator QString() const { return text(); }

    StringField &operator=(QStringView text);
    StringField &operator=(const QString &text) { return *this = QStringView(text); }
    StringField &operator=(const char *utf8) { return *this = QString::fromUtf8(utf8); }
    // Both hold Windows-1252 bytes: copied as they stand (what the text would encode to).
    StringField &operator=(const StringField &other);

    friend bool operator==(const StringField &a, QStringView b);
    friend bool operator==(const StringField &a, const QString &b) { return a == QStringView(b); }
    friend bool operator==(const StringField &a, const char16_t *b) { return a == QStringView(b); }
    friend bool operator==(const StringField &a, const char *b)
    {
        return a == QString::fromUtf8(b);
    }
    friend bool operator==(const StringField &a, const StringField &b)
    {
        return a == QStringView(b.text());
    }

    StringField operator[](int i) const
    {
        StringField element(*this);
        element.moveToElement(i);
        return element;
    }

private:
    int m_size;
};

// CSTRING(n): at most n - 1 characters followed by a zero byte.
class CStringField : public FieldBase
{
public:
    CStringField(RecordBase *record, const char *name, int size, FieldOptions options = {});
    CStringField(const CStringField &) = default;

    int size() const { return m_size; }
    QString text() const;
    operator QString() const { return text(); }

    CStringField &operator=(QStringView text);
    CStringField &operator=(const QString &text) { return *this = QStringView(text); }
    CStringField &operator=(const char *utf8) { return *this = QString::fromUtf8(utf8); }
    CStringField &operator=(const CStringField &other) { return *this = other.text(); }

    friend bool operator==(const CStringField &a, QStringView b);
    friend bool operator==(const CStringField &a, const QString &b) { return a == QStringView(b); }
    friend bool operator==(const CStringField &a, const char16_t *b) { return a == QStringView(b); }
    friend bool operator==(const CStringField &a, const char *b)
    {
        return a == QString::fromUtf8(b);
    }

    CStringField operator[](int i) const
    {
        CStringField element(*this);
        element.moveToElement(i);
        return element;
    }

private:
    int m_size;
};

} // namespace files
