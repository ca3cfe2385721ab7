#include "platform/rt/Text.h"

#include <array>

namespace rt {

namespace {

// Bytes 80h..9Fh of Windows-1252. The five bytes Windows leaves unassigned
// (81h, 8Dh, 8Fh, 90h, 9Dh) stand for the C1 control of the same number, so
// every byte decodes and encodes back unchanged.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr bool isHighBlockControl(char16_t u)
{
    return u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
}

// The Windows-1252 byte of `u`, or -1 when there is none.
constexpr int byteOf(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    if (u <= 0x9F)
        return isHighBlockControl(u) ? int(u) : -1;
    for (int i = 0; i < 32; ++i) {
        if (kHighBlock[i] == u)
            return 0x80 + i;
    }
    return -1;
}

constexpr char16_t upperOf(char16_t u)
{
    if (u >= 'a' && u <= 'z')
        return u - 0x20;
    // à..þ fold onto À..Þ; ÷ has no case and ß has no one-byte capital.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return u - 0x20;
    switch (u) {
    case 0x00FF: // ÿ
        return 0x0178;
    case 0x0161: // š
        return 0x0160;
    case 0x0153: // œ
        return 0x0152;
    case 0x017E: // ž
        return 0x017D;
    default:
        return u;
    }
}

// Ordering weight: the Windows-1252 byte, so that texts sort as their record
// images do; characters outside Windows-1252 sort after every byte.
inline int weightOf(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    const int b = byteOf(u);
    return b >= 0 ? b : 0x100 + u;
}

constexpr std::array<int, 256> makeNoCaseWeights()
{
    std::array<int, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const char16_t up = upperOf(char16_t(c));
        table[c] = byteOf(up) >= 0 ? byteOf(up) : 0x100 + up;
    }
    return table;
}
constexpr std::array<int, 256> kNoCaseWeights = makeNoCaseWeights();

inline int noCaseWeightOf(char16_t u)
{
    if (u <= 0xFF)
        return kNoCaseWeights[u];
    return weightOf(upperOf(u));
}

// Both texts compared as if the shorter one were blank-padded to the longer,
// exactly as two STRING fields of a record image compare.
template <int (*Weight)(char16_t)> int comparePadded(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < common; ++i) {
        if (pa[i] == pb[i])
            continue;
        const int wa = Weight(pa[i]);
        const int wb = Weight(pb[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    const int blank = Weight(u' ');
    for (qsizetype i = common; i < a.size(); ++i) {
        const int w = Weight(pa[i]);
        if (w != blank)
            return w < blank ? -1 : 1;
    }
    for (qsizetype i = common; i < b.size(); ++i) {
        const int w = Weight(pb[i]);
        if (w != blank)
            return blank < w ? -1 : 1;
    }
    return 0;
}

} // namespace

std::optional<QByteArray> encodeCp1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    const char16_t *in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteOf(in[i]);
        if (b < 0)
            return std::nullopt;
        out[i] = char(b);
    }
    return bytes;
}

QString decodeCp1252(const char *data, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHighBlock[b - 0x80]) : QChar(b);
    }
    return text;
}

QString decodeCp1252(const QByteArray &bytes)
{
    return decodeCp1252(bytes.constData(), bytes.size());
}

bool writeCp1252Field(QStringView text, char *field, qsizetype size)
{
    const qsizetype used = std::min(text.size(), size);
    const char16_t *in = text.utf16();
    for (qsizetype i = 0; i < used; ++i) {
        const int b = byteOf(in[i]);
        if (b < 0)
            return false;
        field[i] = char(b);
    }
    std::fill(field + used, field + size, ' ');
    return true;
}

bool isCp1252(QChar c)
{
    return byteOf(c.unicode()) >= 0;
}

qsizetype indexOfNonCp1252(QStringView text)
{
    const char16_t *in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteOf(in[i]) < 0)
            return i;
    }
    return -1;
}

QChar firstNonCp1252(QStringView text)
{
    const qsizetype i = indexOfNonCp1252(text);
    return i < 0 ? QChar() : text[i];
}

QString clip(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.first(end).toString();
}

QString leftTrim(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    return text.sliced(start).toString();
}

QString sub(QStringView text, int start, int length)
{
    // Positions outside the text give nothing rather than an error.
    qint64 first = qint64(start) - 1;
    qint64 last = first + length; // one past the end
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, text.size());
    if (length <= 0 || first >= last)
        return QString();
    return text.sliced(first, last - first).toString();
}

QString padded(QStringView text, int size)
{
    if (size <= 0)
        return QString();
    if (text.size() >= size)
        return text.first(size).toString();
    QString result(size, u' ');
    std::copy(text.begin(), text.end(), result.begin());
    return result;
}

QChar upper(QChar c)
{
    return QChar(upperOf(c.unicode()));
}

QString upper(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    const char16_t *in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(upperOf(in[i]));
    return result;
}

QString baseLetters(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result) {
        if (c.unicode() < 0xC0)
            continue;
        // A letter with accents decomposes canonically into its base letter first.
        if (c.decompositionTag() == QChar::Canonical) {
            const QChar base = c.decomposition().front();
            if (base.isLetter() && base.unicode() < 0x80)
                c = base;
        }
    }
    return result;
}

int compareNoCase(QStringView a, QStringView b)
{
    return comparePadded<noCaseWeightOf>(a, b);
}

int compareText(QStringView a, QStringView b)
{
    return comparePadded<weightOf>(a, b);
}

} // namespace rt
