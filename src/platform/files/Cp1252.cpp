/*
 * Converts UTF-16 or UTF-8 text to Windows-1252 bytes and back. The encoders copy ASCII directly
 * and pass other characters to encodeChar(), which searches the table that decode() indexes, so
 * every decoded byte encodes back to itself.
 */
#include "Cp1252.h"

#include <algorithm>
#include <cstring>

namespace files::cp1252 {

namespace {

// Characters of bytes 0x80..0x9F; 0 where Windows-1252 leaves the byte undefined
// (those bytes map to the C1 control of the same value, so images stay exact).
const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // U+20AC matches entry 0 and gives 0x80. U+0081 meets the zero at entry 1 and gives 0x81,
    // while U+0080 gives '?' because entry 0 is taken.
    for (int i = 0; i < 32; ++i)
        if (high[i] == c || (high[i] == 0 && c == 0x80 + i))
            return char(0x80 + i);
    return '?';
}

} // namespace

void encode(QStringView text, char *out, int n, char pad)
{
    // A negative n gives length 0, and nothing is written.
    const int len = std::max(0, std::min<int>(n, int(text.size())));
    const char16_t *src = text.utf16();
    for (int i = 0; i < len; ++i)
        out[i] = src[i] < 0x80 ? char(src[i]) : encodeChar(src[i]);
    if (len < n)
        std::memset(out + len, pad, size_t(n - len));
}

QByteArray encode(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    encode(text, out.data(), int(out.size()), ' ');
    return out;
}

bool encodeUtf8(const char *utf8, int size, char *out, int n, char pad)
{
    const auto *in = reinterpret_cast<const unsigned char *>(utf8);
    int written = 0;
    for (int i = 0; i < size && written < n;) {
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            out[written++] = char(lead);
            ++i;
        } else if (lead >= 0xC2 && lead <= 0xDF && i + 1 < size && (in[i + 1] & 0xC0) == 0x80) {
            // Five bits come from the lead and six from the next byte: 0xC3 0xA9 gives (3 << 6) |
            // 0x29 = 0xE9.
            out[written++] = encodeChar(char16_t(((lead & 0x1F) << 6) | (in[i + 1] & 0x3F)));
            i += 2;
        } else {
            // Part of out may be filled by now, so the caller converts again from the start. Input
            // beyond the n bytes written is not examined.
            return false;
        }
    }
    for (int i = written; i < n; ++i)
        out[i] = pad;
    return true;
}

QString decode(const char *bytes, int n)
{
    QString out(n, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A zero entry falls back to the byte's own value: 0x81 becomes U+0081.
        dst[i] = (b >= 0x80 && b < 0xA0 && high[b - 0x80]) ? high[b - 0x80] : char16_t(b);
    }
    return out;
}

} // namespace files::cp1252
