/*
 * Packs numbers, coordinates and text into a byte buffer and reads them back unchanged. The writer
 * counts its used bytes apart from the buffer's size, so each method reserves its worst case first
 * and then writes through raw pointers. Nothing in the bytes names the type of a value, so reads
 * must follow the order and counts of the writes. A failed read stays failed, which lets callers
 * read on and test once afterwards.
 */
#include "platform/report/PageBytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace report {

namespace {

// How one coordinate is stored: most are whole units or zero.
enum CoordinateForm : uint8_t
{
    Zero,   // +0.0, nothing stored
    Short,  // a whole number in 16 bits
    Single, // a float that holds it exactly
    Double
};

CoordinateForm formOf(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    if (bits == 0)
        return Zero;
    // The range is tested before the cast, because converting a double outside int16_t's range is
    // undefined. NaN fails this range and the float one, and ends as Double.
    if (value >= -32768 && value <= 32767 &&
        std::bit_cast<uint64_t>(double(int16_t(value))) == bits)
        return Short;
    if (std::abs(value) <= std::numeric_limits<float>::max() &&
        std::bit_cast<uint64_t>(double(float(value))) == bits)
        return Single;
    return Double;
}

} // namespace

void ByteWriter::grow(qsizetype more)
{
    // Doubling keeps reallocations rare: with 4096 bytes full and 10 more needed, the size becomes
    // 8192. The bytes may move, so a pointer taken before a reserve is stale after it.
    m_buffer.resize(std::max<qsizetype>({m_size + more, m_buffer.size() * 2, 4096}));
}

void ByteWriter::varint(uint64_t value)
{
    // Ten groups of seven bits cover all 64.
    reserve(10);
    char *out = m_buffer.data() + m_size;
    // The lowest seven bits go first, and a set high bit says that more follow: 300 becomes 0xAC
    // 0x02.
    while (value >= 0x80) {
        *out++ = char(value | 0x80);
        value >>= 7;
    }
    *out++ = char(value);
    m_size = out - m_buffer.data();
}

// The leading byte gives each value two bits, the first value lowest, so `count` must not exceed
// four. For 0, 100, 12.5 and 0.1 it is 0xE4, followed by 0 + 2 + 4 + 8 bytes.
void ByteWriter::coordinates(const double *values, int count)
{
    reserve(1 + 8 * count);
    const qsizetype formAt = m_size++;
    uint8_t forms = 0;
    for (int i = 0; i < count; ++i) {
        const CoordinateForm form = formOf(values[i]);
        forms |= uint8_t(form << (2 * i));
        char *out = m_buffer.data() + m_size;
        switch (form) {
        case Zero:
            break;
        case Short: {
            const auto value = int16_t(values[i]);
            std::memcpy(out, &value, sizeof value);
            m_size += sizeof value;
            break;
        }
        case Single: {
            const auto value = float(values[i]);
            std::memcpy(out, &value, sizeof value);
            m_size += sizeof value;
            break;
        }
        case Double:
            std::memcpy(out, &values[i], sizeof(double));
            m_size += sizeof(double);
            break;
        }
    }
    m_buffer.data()[formAt] = char(forms);
}

// UTF-8 for every UTF-16 unit sequence, a lone surrogate included (as three bytes),
// so any QString comes back as it went.
void ByteWriter::text(QStringView text)
{
    // Three bytes per unit is the worst case, since a surrogate pair takes four for its two units.
    const qsizetype length = text.size();
    // The byte count goes first; one byte holds it for every short text, and a longer
    // count moves the bytes once.
    reserve(10 + 3 * length);
    const qsizetype countAt = m_size;
    char *start = m_buffer.data() + countAt + 1;
    auto *out = reinterpret_cast<uint8_t *>(start);
    const char16_t *in = text.utf16();
    const char16_t *end = in + length;
    while (in < end) {
        const char16_t unit = *in++;
        if (unit < 0x80) {
            *out++ = uint8_t(unit);
        } else if (unit < 0x800) {
            *out++ = uint8_t(0xC0 | (unit >> 6));
            *out++ = uint8_t(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && in < end && QChar::isLowSurrogate(*in)) {
            const char32_t code = QChar::surrogateToUcs4(unit, *in++);
            *out++ = uint8_t(0xF0 | (code >> 18));
            *out++ = uint8_t(0x80 | ((code >> 12) & 0x3F));
            *out++ = uint8_t(0x80 | ((code >> 6) & 0x3F));
            *out++ = uint8_t(0x80 | (code & 0x3F));
        } else {
            *out++ = uint8_t(0xE0 | (unit >> 12));
            *out++ = uint8_t(0x80 | ((unit >> 6) & 0x3F));
            *out++ = uint8_t(0x80 | (unit & 0x3F));
        }
    }
    const qsizetype bytes = reinterpret_cast<char *>(out) - start;
    m_size = countAt;
    if (bytes < 0x80) {
        m_buffer.data()[m_size++] = char(bytes);
        m_size += bytes;
        return;
    }
    // For 200 bytes the count is 0xC8 0x01, so the text moves up by one. The move must come before
    // the count is copied in, or the count's second byte would overwrite the first byte of the
    // text.
    QByteArray count;
    ByteWriter countWriter(count);
    countWriter.varint(uint64_t(bytes));
    const qsizetype extra = countWriter.size() - 1;
    std::memmove(start + extra, start, size_t(bytes));
    std::memcpy(m_buffer.data() + m_size, count.constData(), size_t(countWriter.size()));
    m_size += countWriter.size() + bytes;
}

// Ten bytes that all announce another one mark the reader failed, so the loop is bounded.
uint64_t ByteReader::varint()
{
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const uint8_t part = byte();
        if (m_failed)
            return 0;
        value |= uint64_t(part & 0x7F) << shift;
        if (part < 0x80)
            return value;
    }
    m_failed = true;
    return 0;
}

void ByteReader::coordinates(double *values, int count)
{
    const uint8_t forms = byte();
    for (int i = 0; i < count; ++i) {
        switch (CoordinateForm((forms >> (2 * i)) & 3)) {
        case Zero:
            values[i] = 0;
            break;
        case Short:
            values[i] = fixed<int16_t>();
            break;
        case Single:
            values[i] = fixed<float>();
            break;
        case Double:
            values[i] = fixed<double>();
            break;
        }
    }
}

QString ByteReader::text()
{
    const uint64_t size = varint();
    // Compared while still unsigned and before anything is allocated, so a wrong count cannot ask
    // for a huge string.
    if (m_failed || size > uint64_t(remaining())) {
        m_failed = true;
        return {};
    }
    const QByteArrayView bytes = raw(qsizetype(size));
    const auto *in = reinterpret_cast<const uint8_t *>(bytes.data());
    const uint8_t *end = in + bytes.size();
    if (std::all_of(in, end, [](uint8_t b) { return b < 0x80; }))
        return QString::fromLatin1(bytes);
    // No sequence yields more UTF-16 units than it has bytes, so this length is enough; the
    // surplus is cut at the end.
    QString result(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    // Takes six bits from each following byte. A byte not of the form 10xxxxxx only sets the
    // failure flag, and the loop below then stops.
    auto continuation = [&](int count) -> char32_t {
        if (end - in < count) {
            m_failed = true;
            return 0;
        }
        char32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if ((in[i] & 0xC0) != 0x80)
                m_failed = true;
            value = (value << 6) | (in[i] & 0x3F);
        }
        in += count;
        return value;
    };
    // Surrogates in three-byte form are let through, because the writer stores lone ones that way.
    while (in < end && !m_failed) {
        const uint8_t lead = *in++;
        if (lead < 0x80) {
            *out++ = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            *out++ = char16_t(((lead & 0x1F) << 6) | continuation(1));
        } else if ((lead & 0xF0) == 0xE0) {
            *out++ = char16_t(((lead & 0x0F) << 12) | continuation(2));
        } else if ((lead & 0xF8) == 0xF0) {
            const char32_t code = ((lead & 0x07) << 18) | continuation(3);
            // Smaller codes have shorter forms, and no surrogate pair can express larger ones.
            if (code < 0x10000 || code > 0x10FFFF) {
                m_failed = true;
                break;
            }
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
        } else {
            m_failed = true;
        }
    }
    if (m_failed)
        return {};
    result.truncate(out - reinterpret_cast<char16_t *>(result.data()));
    return result;
}

} // namespace report
