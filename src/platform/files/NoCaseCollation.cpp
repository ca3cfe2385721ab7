/*
 * Compares UTF-8 text one code point at a time after folding both sides to upper case, for SQLite
 * through a registered collation and for C++ callers directly. The order is that of the code
 * points, not of a dictionary: Á (0xC1) comes after Z (0x5A).
 */
#include "NoCaseCollation.h"

#include <sqlite3.h>

namespace files {

namespace {

// Next code point of UTF-8 text; malformed bytes count as themselves.
char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    // The lead byte tells how many bytes follow: C3 81 starts with 3 and ends as 3 * 64 + 1 =
    // 0xC1, the letter Á.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
    // A stray continuation byte, or a sequence cut short by the end, counts as one byte, so
    // reading does not pass the end.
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
    // á (0xE1) becomes Á (0xC1); the division sign 0xF7 is kept, or it would fold to the
    // multiplication sign 0xD7.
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
    // Equal so far, so the longer text sorts last: AB comes before ABC.
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

int compareInKeyOrder(const QString &a, const QString &b, bool noCase)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    if (noCase)
        return compareNoCaseUtf8(int(ua.size()), ua.constData(), int(ub.size()), ub.constData());
    const int order = ua.compare(ub);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool registerNoCaseCollation(sqlite3 *db)
{
    // SQLite keeps collations per connection, so each connection needs this call before it uses an
    // index with this one.
    return sqlite3_create_collation_v2(db, noCaseCollationName, SQLITE_UTF8, nullptr, collate,
                                       nullptr) == SQLITE_OK;
}

} // namespace files
