#pragma once

#include <QChar>
#include <QString>

namespace win {

// The 100 values of a text key between its first and last record: the common prefix
// of both, then four characters counted as digits over an alphabet of letters.
class StringSteps
{
public:
    enum Flags : unsigned char
    {
        Letters = 1,
        LowerCase = 8, // a case-sensitive key: lower-case letters count too
    };

    void init(int keyLength, unsigned char flags, bool lettersOnly, const QString &low,
              const QString &high);
    QString step();
    void addChar(QChar c);

    const QString &alphabet() const { return m_alphabet; }
    const QString &prefix() const { return m_prefix; }
    const QString &lowPart() const { return m_lowPart; }
    const QString &highPart() const { return m_highPart; }

private:
    int positionOf(QChar c) const; // 1 to N, 0 when absent
    long numberOf(const QString &part) const;

    QString m_alphabet;
    QString m_prefix;
    QString m_lowPart;
    QString m_highPart;
    long m_lowNumber = 0;
    long m_highNumber = 0;
    long m_width = 0;
    long m_counter = 0;
};

} // namespace win
