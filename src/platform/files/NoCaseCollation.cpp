#include "NoCaseCollation.h"

#include "Cp1252.h"
#include "Layout.h"

#include "platform/rt/Text.h"

#include <sqlite3.h>

#include <cstring>
#include <vector>

namespace files {

namespace {

// Next code point of UTF-8 text; malformed bytes count as themselves.
char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
    if (extra == 0 || end - p < extra)
        return c;
    for (int i = 0; i < extra; ++i)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

// Upper case of the letters Windows-1252 holds.
char32_t fold(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c < 0xE0)
        return c;
    if (c <= 0xFE && c != 0xF7)
        return c - 32;
    switch (c) {
    case 0xFF:
        return 0x178;
    case 0x161:
        return 0x160;
    case 0x153:
        return 0x152;
    case 0x17E:
        return 0x17D;
    default:
        return c;
    }
}

int collate(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return compareNoCaseUtf8(lengthA, a, lengthB, b);
}

// A character as the name ranges compare it: upper case, then its base letter, weighed as
// their comparison weighs it. Made from the ranges' own functions, so that both agree
// letter for letter; the letters of Windows-1252 and their neighbours are tabled.
int rangeWeight(char32_t c)
{
    if (c > 0xFFFF)
        return int(0x100 + c);
    const QString folded = rt::baseLetters(QString(rt::upper(QChar(char16_t(c)))));
    const QByteArray byte = cp1252::encode(folded);
    const char16_t u = folded.front().unicode();
    // As the ranges' comparison weighs it: its Windows-1252 byte, past them the others.
    return byte.size() == 1 && (byte[0] != '?' || u == u'?') ? int(uchar(byte[0])) : 0x100 + u;
}

constexpr char32_t tabled = 0x2200;
int nameWeight(char32_t c)
{
    static const std::vector<int> weights = [] {
        std::vector<int> w(tabled);
        for (char32_t c = 0; c < tabled; ++c)
            w[c] = rangeWeight(c);
        return w;
    }();
    return c < tabled ? weights[c] : rangeWeight(c);
}

// Compares the texts by their characters' range weights alone, the shorter as if blank
// padded, as the name ranges compare.
int compareNameWeights(int lengthA, const void *a, int lengthB, const void *b)
{
    auto pa = static_cast<const unsigned char *>(a);
    auto pb = static_cast<const unsigned char *>(b);
    const auto ea = pa + lengthA;
    const auto eb = pb + lengthB;
    constexpr int blank = ' ';
    while (pa < ea || pb < eb) {
        const int wa = pa == ea     ? blank
                       : *pa < 0x80 ? nameWeight(*pa++)
                                    : nameWeight(nextCodePoint(pa, ea));
        const int wb = pb == eb     ? blank
                       : *pb < 0x80 ? nameWeight(*pb++)
                                    : nameWeight(nextCodePoint(pb, eb));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return 0;
}

int compareBytes(int lengthA, const void *a, int lengthB, const void *b)
{
    const int common = std::memcmp(a, b, size_t(std::min(lengthA, lengthB)));
    if (common != 0)
        return common < 0 ? -1 : 1;
    return lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
}

int collateName(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return compareNameUtf8(lengthA, a, lengthB, b);
}

int collateNameNoCase(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return compareNameNoCaseUtf8(lengthA, a, lengthB, b);
}

} // namespace

int compareNoCaseUtf8(int lengthA, const void *a, int lengthB, const void *b)
{
    auto pa = static_cast<const unsigned char *>(a);
    auto pb = static_cast<const unsigned char *>(b);
    const auto ea = pa + lengthA;
    const auto eb = pb + lengthB;
    while (pa < ea && pb < eb) {
        if (*pa < 0x80 && *pb < 0x80) {
            const char32_t ca = fold(*pa++), cb = fold(*pb++);
            if (ca != cb)
                return ca < cb ? -1 : 1;
            continue;
        }
        const char32_t ca = fold(nextCodePoint(pa, ea));
        const char32_t cb = fold(nextCodePoint(pb, eb));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

int compareNameUtf8(int lengthA, const void *a, int lengthB, const void *b)
{
    if (const int byName = compareNameWeights(lengthA, a, lengthB, b))
        return byName;
    return compareBytes(lengthA, a, lengthB, b);
}

int compareNameNoCaseUtf8(int lengthA, const void *a, int lengthB, const void *b)
{
    if (const int byName = compareNameWeights(lengthA, a, lengthB, b))
        return byName;
    return compareNoCaseUtf8(lengthA, a, lengthB, b);
}

const char *keyCollationName(unsigned keyFlags)
{
    if (keyFlags & Names)
        return keyFlags & NoCase ? nameNoCaseCollationName : nameCollationName;
    return keyFlags & NoCase ? noCaseCollationName : "";
}

bool registerNoCaseCollation(sqlite3 *db)
{
    return sqlite3_create_collation_v2(db, noCaseCollationName, SQLITE_UTF8, nullptr, collate,
                                       nullptr) == SQLITE_OK &&
           sqlite3_create_collation_v2(db, nameCollationName, SQLITE_UTF8, nullptr, collateName,
                                       nullptr) == SQLITE_OK &&
           sqlite3_create_collation_v2(db, nameNoCaseCollationName, SQLITE_UTF8, nullptr,
                                       collateNameNoCase, nullptr) == SQLITE_OK;
}

} // namespace files
