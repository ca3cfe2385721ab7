#include "exports/ExportLine.h"

#include "platform/files/Cp1252.h"
#include "platform/files/expr/Value.h"
#include "platform/rt/DecimalText.h"
#include "platform/rt/Text.h"

#include <cstring>

namespace exports {

namespace {

constexpr char quote = '"';

QString plainText(const ExportValue &value)
{
    return value.isNumber ? value.decimal.toString() : value.string;
}

// A field name of an array ("X:TOTAL[2,3]"): "[" and "," become "_" and "]" a blank.
void cleanArrayName(QByteArray &name)
{
    if (!name.contains('['))
        return;
    for (char &c : name) {
        if (c == ',' || c == '[')
            c = '_';
        else if (c == ']')
            c = ' ';
    }
}

qsizetype clippedSize(const char *text, qsizetype size)
{
    while (size > 0 && text[size - 1] == ' ')
        --size;
    return size;
}

} // namespace

void ExportLine::start()
{
    m_size = 0;
    m_firstField = true;
}

const QByteArray &ExportLine::bytes() const
{
    m_line.resize(m_size); // within its capacity: the room comes back without allocating
    return m_line;
}

QString ExportLine::text() const
{
    return files::cp1252::decode(m_line.constData(), int(m_size));
}

void ExportLine::reserve(qsizetype size)
{
    m_line.resize(std::max<qsizetype>(m_size + size, 2 * m_line.size()));
}

void ExportLine::append(const char *bytes, qsizetype size)
{
    if (size > 0)
        std::memcpy(grow(size), bytes, size_t(size));
}

void ExportLine::separate()
{
    if (!m_firstField)
        append(',');
    m_firstField = false;
}

void ExportLine::appendEncoded(const QString &text)
{
    files::cp1252::encode(text, grow(text.size()), int(text.size()), ' ');
}

void ExportLine::addField(const ExportValue &value, bool header, const ExportPicture &picture)
{
    switch (picture.kind()) {
    case ExportPicture::Kind::Text: {
        separate();
        // Windows-1252 has one byte a character, so cutting and quoting bytes is the same.
        const QByteArray bytes = files::cp1252::encode(plainText(value));
        addText(bytes.constData(), bytes.size(), header);
        break;
    }
    case ExportPicture::Kind::Number:
        separate();
        if (value.isNumber)
            appendNumber(value.decimal);
        else
            appendEncoded(rt::clip(rt::leftTrim(value.string)));
        break;
    case ExportPicture::Kind::Formatted:
        separate();
        addFormatted(value, picture.picture());
        break;
    }
}

void ExportLine::addTextBytes(const char *text, qsizetype size)
{
    separate();
    addText(text, size, false);
}

void ExportLine::addNumber(const rt::Decimal &value)
{
    separate();
    appendNumber(value);
}

void ExportLine::addPackedNumber(const char *bytes, int size, int digits, int places)
{
    separate();
    char *at = grow(rt::decimalTextSize);
    // Bytes that hold no packed number of that size write 0, as their value reads.
    int written = rt::writePackedText(bytes, size, digits, places, at);
    if (written < 0) {
        *at = '0';
        written = 1;
    }
    m_size = at - m_line.constData() + written;
}

void ExportLine::appendNumber(const rt::Decimal &value)
{
    char *at = grow(rt::decimalTextSize);
    m_size = at - m_line.constData() + rt::writeDecimalText(value, at);
}

void ExportLine::addText(const char *text, qsizetype size, bool header)
{
    size = std::min<qsizetype>(size, workAreaSize);
    append(quote);
    if (header) {
        QByteArray name(text, size);
        cleanArrayName(name);
        append(name.constData(), clippedSize(name.constData(), name.size()));
    } else {
        // Doubled quotes count against the work area; trailing blanks go after the cut.
        const qsizetype at = m_size;
        qsizetype written = 0;
        for (qsizetype i = 0; i < size && written < workAreaSize;) {
            // The run up to the next quote in one append, then the quote doubled.
            const auto *next =
                static_cast<const char *>(std::memchr(text + i, quote, size_t(size - i)));
            const qsizetype run =
                std::min<qsizetype>(next ? next - (text + i) : size - i, workAreaSize - written);
            append(text + i, run);
            written += run;
            i += run;
            if (i < size && written < workAreaSize) {
                append(quote);
                ++written;
                ++i;
                if (written < workAreaSize) {
                    append(quote);
                    ++written;
                }
            }
        }
        m_size = at + clippedSize(m_line.constData() + at, written);
    }
    append(quote);
}

void ExportLine::addFormatted(const ExportValue &value, const rt::Picture &picture)
{
    QString shown;
    switch (picture.kind()) {
    case rt::Picture::Kind::Date:
    case rt::Picture::Kind::Time: {
        // A date kept in a STRING field is read as its day number.
        const rt::Decimal number =
            value.isNumber ? value.decimal : files::expr::Value::numberFromText(value.string);
        if (picture.kind() == rt::Picture::Kind::Date && number.isZero())
            break; // no date: an empty field, not a row of blanks
        shown = picture.format(number);
        break;
    }
    case rt::Picture::Kind::Invalid:
        shown = plainText(value); // a picture this runtime does not know shows the value
        break;
    default:
        shown = value.isNumber ? picture.format(value.decimal) : picture.format(value.string);
        break;
    }
    append(quote);
    appendEncoded(shown);
    append(quote);
}

} // namespace exports
