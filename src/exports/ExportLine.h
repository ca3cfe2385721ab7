#pragma once

#include "exports/ExportPicture.h"
#include "exports/ExportValue.h"

#include <QByteArray>
#include <QString>

namespace exports {

// One line of an export file, assembled field by field: fields separated by one ","
// with nothing around it; texts quoted with inner quotes doubled, numbers bare, other
// pictures formatted and quoted. The line is kept in Windows-1252, as the file takes it.
class ExportLine
{
public:
    static constexpr int workAreaSize = 4000; // the most of one text field

    void start();
    // header: a line of field names; picture: the field's picture ("@s50" for names).
    void addField(const ExportValue &value, bool header, const ExportPicture &picture);
    void addField(const ExportValue &value, bool header, const QString &picture)
    {
        addField(value, header, ExportPicture(picture));
    }
    // A text already in Windows-1252 (a record's bytes) under an "@S" picture.
    void addTextBytes(const char *text, qsizetype size);
    // A number under an "@N" picture.
    void addNumber(const rt::Decimal &value);
    // A DECIMAL field's packed bytes under an "@N" picture, as addNumber() writes its value.
    void addPackedNumber(const char *bytes, int size, int digits, int places);

    const QByteArray &bytes() const;
    QString text() const; // the line as characters

private:
    void separate();
    // Room for `size` more bytes at the end of the line.
    char *grow(qsizetype size)
    {
        if (m_size + size > m_line.size())
            reserve(size);
        char *at = m_line.data() + m_size;
        m_size += size;
        return at;
    }
    void reserve(qsizetype size);
    void append(char c) { *grow(1) = c; }
    void append(const char *bytes, qsizetype size);
    void addText(const char *text, qsizetype size, bool header);
    void addFormatted(const ExportValue &value, const rt::Picture &picture);
    void appendEncoded(const QString &text);
    void appendNumber(const rt::Decimal &value);

    // The line is the first m_size bytes; the rest is room kept from line to line, so
    // that a field costs no call into the byte array.
    mutable QByteArray m_line;
    qsizetype m_size = 0;
    bool m_firstField = true;
};

} // namespace exports
