/*
 * Spreads 100 text values between two keys by treating four characters as the digits of a number.
 * init builds the alphabet, splits off the common prefix and works out the step width; step then
 * counts up and turns each number back into text. init must run first, and running it again
 * restarts the count.
 */
#include "platform/win/browse/StringSteps.h"

namespace win {

namespace {

// Characters of Windows-1252 codes 1 to 255, in code order.
QChar windowsChar(int code)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (code >= 0x80 && code < 0xA0)
        return QChar(high[code - 0x80]);
    return QChar(char16_t(code));
}

QString rightPadded(const QString &text, int length, QChar pad)
{
    QString out = text.left(length);
    if (out.size() < length)
        out += QString(length - out.size(), pad);
    return out;
}

QString stepTextTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

} // namespace

void StringSteps::addChar(QChar c)
{
    if (m_alphabet.size() < 255)
        m_alphabet += c;
}

int StringSteps::positionOf(QChar c) const
{
    // A character outside the alphabet gives 0, the same digit as a blank.
    return int(m_alphabet.indexOf(c)) + 1;
}

long StringSteps::numberOf(const QString &part) const
{
    const qsizetype used = stepTextTrimmed(part).size();
    const long base = long(m_alphabet.size()) + 1;
    long number = 0;
    // With 26 letters the base is 27, so "B" and three blanks give 2 * 27 * 27 * 27 = 39366.
    for (int j = 0; j < 4; ++j) {
        number *= base;
        if (used > j)
            number += positionOf(part.at(j));
    }
    return number;
}

void StringSteps::init(int keyLength, unsigned char flags, bool lettersOnly, const QString &low,
                       const QString &high)
{
    if (lettersOnly)
        flags = Letters;
    const bool lower = flags & LowerCase;
    m_alphabet.clear();
    for (int code = 1; code <= 255; ++code) {
        const QChar c = windowsChar(code);
        if (c.isLetter() && (c.isUpper() || lower))
            addChar(c);
    }
    const int length = keyLength > 0 ? keyLength : 1;
    QString lowText = rightPadded(low, length, u' ');
    QString highText = rightPadded(high, length, u' ');
    // A short high key is filled with the last letter, so the range also takes in longer keys that
    // begin with it.
    if (stepTextTrimmed(highText).size() < length && !m_alphabet.isEmpty())
        highText = rightPadded(stepTextTrimmed(highText), length + 1, m_alphabet.back());

    int common = 0;
    while (common < length && lowText.at(common) == highText.at(common))
        ++common;
    // With length 5, "SANTA" and "SILVA" share "S" and leave the parts "ANTA" and "ILVA".
    m_prefix = lowText.left(common);

    m_lowPart = rightPadded(lowText.mid(common, 4), 4, u' ');
    m_highPart = rightPadded(highText.mid(common, 4), 4, u' ');
    // The alphabet has no lower-case letters here, so they would all count as 0.
    if (!lower) {
        m_lowPart = m_lowPart.toUpper();
        m_highPart = m_highPart.toUpper();
    }
    m_lowNumber = numberOf(m_lowPart);
    m_highNumber = numberOf(m_highPart);
    // The division drops the remainder: a difference of 250 gives width 2, and step 99 stands at
    // low + 196. Below 99 the width is 0 and the steps in between repeat the low number.
    m_width = (m_highNumber - m_lowNumber) / 99;
    m_counter = 0;
}

QString StringSteps::step()
{
    ++m_counter;
    QString part;
    if (m_counter == 1) {
        // The ends are returned as text, not rebuilt from their numbers, so characters outside the
        // alphabet survive in them.
        part = m_lowPart;
    } else if (m_counter == 100) {
        part = m_highPart;
    } else {
        const long base = long(m_alphabet.size()) + 1;
        long value = m_lowNumber + m_width * (m_counter - 1);
        for (int j = 0; j < 4; ++j) {
            long digit = value % base;
            // The remainder of a negative value is negative in C++; adding the base brings it back
            // to a valid digit.
            if (digit < 0)
                digit += base;
            value = (value - digit) / base;
            // A digit 0 is no letter: a blank, which sorts before every letter.
            part.prepend(digit == 0 ? QChar(u' ') : m_alphabet.at(digit - 1));
        }
    }
    return m_prefix + part;
}

} // namespace win
