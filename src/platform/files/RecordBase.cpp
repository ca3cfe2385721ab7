/*
 * Fills, clears and copies a record's byte image, and hands out the indexes its members bind to. A
 * probe record, built while declaring, owns no image and appends each member to the layout; a
 * later record allocates the finished size and only counts its declarations, so both must declare
 * in the same order. Clearing runs field by field once per direction, then replays the bytes
 * cached in the layout, which its records share.
 */
#include "RecordBase.h"

#include "platform/rt/Decimal.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace files {

namespace {

template <class V> void storeInteger(char *p, V v)
{
    // Copied bytewise because a field can start at an offset that does not suit the integer's
    // alignment.
    std::memcpy(p, &v, sizeof(V));
}

void clearInteger(char *p, FieldType type, int direction)
{
    switch (type) {
    case FieldType::Byte:
        storeInteger<uint8_t>(p, direction > 0 ? 0xFF : 0);
        break;
    case FieldType::Short:
        storeInteger<int16_t>(p, direction < 0   ? std::numeric_limits<int16_t>::min()
                                 : direction > 0 ? std::numeric_limits<int16_t>::max()
                                                 : 0);
        break;
    case FieldType::UShort:
        storeInteger<uint16_t>(p, direction > 0 ? 0xFFFF : 0);
        break;
    case FieldType::Long:
        storeInteger<int32_t>(p, direction < 0   ? std::numeric_limits<int32_t>::min()
                                 : direction > 0 ? std::numeric_limits<int32_t>::max()
                                                 : 0);
        break;
    case FieldType::ULong:
        storeInteger<uint32_t>(p, direction > 0 ? 0xFFFFFFFFu : 0);
        break;
    default:
        break;
    }
}

rt::Decimal extremeDecimal(int digits, int places, int direction)
{
    // Five digits with two places give 99999 units, the largest number the digits can hold. The
    // 128-bit integer has room for 38 nines.
    __int128 units = 0;
    for (int i = 0; i < digits; ++i)
        units = units * 10 + 9;
    return rt::Decimal::fromUnits(direction < 0 ? -units : units, places);
}

} // namespace

RecordBase::RecordBase(Layout *layout, bool declaring)
    : m_layout(layout), m_declaring(declaring ? layout : nullptr)
{
    if (declaring)
        return;
    m_image = std::make_unique<char[]>(std::max(1, layout->recordSize));
    m_memos.resize(layout->memos.size());
    clear();
}

RecordBase &RecordBase::operator=(const RecordBase &other)
{
    if (this == &other)
        return *this;
    // Layouts are compared by address; the same layout means the same image size, which the memcpy
    // below relies on.
    if (m_layout != other.m_layout)
        throw std::logic_error("files: assigning records of different layouts");
    std::memcpy(data(), other.data(), size());
    m_memos = other.m_memos;
    return *this;
}

void RecordBase::setImage(QByteArrayView image)
{
    const auto n = std::min<qsizetype>(image.size(), size());
    std::memcpy(data(), image.data(), n);
    if (n < size())
        std::memset(data() + n, 0, size() - n);
}

void RecordBase::setMemo(int index, QByteArray bytes)
{
    m_memos[index] = std::move(bytes);
}

// Field by field it packs every DECIMAL afresh; records are cleared for every key
// positioning and every new row, so the result is kept in the layout once made.
void RecordBase::clear(int direction)
{
    if (m_declaring) {
        clearFields(direction);
    } else {
        const auto &cleared = clearedImage(direction);
        for (const auto &[offset, length] : cleared.spans)
            std::memcpy(data() + offset, cleared.image.constData() + offset, length);
    }
    for (auto &m : m_memos)
        m.clear();
}

const Layout::Cleared &RecordBase::clearedImage(int direction)
{
    // Directions out of range count as the nearest end: -1, 0 and 1 use slots 0, 1 and 2, and 5
    // also lands in slot 2.
    auto &slot = m_layout->cleared[size_t(std::clamp(direction, -1, 1) + 1)];
    if (slot)
        return *slot;
    // Cleared over two different fillings: a byte that comes out equal in both is set.
    const auto saved = image();
    // The record's own buffer serves as scratch space. A byte no field writes comes out 0x00 here
    // and 0xFF in the second pass, so it stays out of the spans and clear() leaves it as it was.
    std::memset(data(), 0, size());
    clearFields(direction);
    const auto overZero = image();
    std::memset(data(), 0xFF, size());
    clearFields(direction);
    Layout::Cleared cleared{image(), {}};
    for (int i = 0; i < size();) {
        if (overZero[i] != cleared.image[i]) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < size() && overZero[i] == cleared.image[i])
            ++i;
        cleared.spans.emplace_back(start, i - start);
    }
    // Puts back what the record held before the two passes; clear() then overwrites only the
    // spans.
    std::memcpy(data(), saved.constData(), size());
    slot = std::move(cleared);
    return *slot;
}

void RecordBase::clearFields(int direction)
{
    const auto &fields = m_layout->fields;
    for (int i = 0; i < int(fields.size()); ++i) {
        const auto &f = fields[i];
        const bool group = f.type == FieldType::Group;
        // A field laid over another is skipped with its members, or it would overwrite bytes
        // cleared for the field beneath. A group with several elements is cleared whole by
        // clearField(), and the jump over totalMembers keeps its members from being visited again.
        // A plain group needs nothing itself: its members follow as ordinary fields.
        if (f.over >= 0 || (group && f.dim > 1)) {
            if (f.over < 0)
                clearField(i, direction);
            if (group)
                i += f.totalMembers;
            continue;
        }
        if (!group)
            clearField(i, direction);
    }
}

void RecordBase::clearField(int index, int direction)
{
    const auto &f = m_layout->fields[index];
    char *base = data() + f.offset;
    if (f.type == FieldType::Group) {
        for (int i = index + 1; i <= index + f.totalMembers; ++i) {
            const auto &m = m_layout->fields[i];
            if (m.type != FieldType::Group && m.over < 0)
                clearField(i, direction);
        }
        // The members' offsets lead into the first element, so only that one is cleared so far;
        // its bytes are copied to the rest. With dim 3 and size 10 the copies go to offsets 10 and
        // 20 from base.
        for (int e = 1; e < f.dim; ++e)
            std::memcpy(base + e * f.size, base, f.size);
        return;
    }
    for (int e = 0; e < f.dim; ++e) {
        char *p = base + e * f.size;
        switch (f.type) {
        case FieldType::String:
            std::memset(p, direction < 0 ? 0 : direction > 0 ? 0xFF : ' ', f.size);
            break;
        case FieldType::CString:
            std::memset(p, direction > 0 ? 0xFF : 0, f.size);
            // The last byte stays zero even at the highest value, so the text is still ended: size
            // 5 gives four bytes of 0xFF and one 0.
            if (f.size > 0)
                p[f.size - 1] = 0;
            break;
        case FieldType::Decimal: {
            const auto value =
                direction == 0 ? rt::Decimal() : extremeDecimal(f.digits, f.places, direction);
            const auto packed = value.toPacked(f.digits, f.places);
            std::memcpy(p, packed.constData(), std::min<qsizetype>(packed.size(), f.size));
            break;
        }
        default:
            clearInteger(p, f.type, direction);
            break;
        }
    }
}

int RecordBase::declareField(const FieldInfo &info)
{
    if (m_declaring)
        return m_declaring->appendField(info);
    // Indexes follow declaration order; the check stops an extra field before it gets an index
    // beyond the layout's end.
    if (m_nextField >= int(m_layout->fields.size()))
        throw std::logic_error("files: a record declares more fields than its layout");
    return m_nextField++;
}

int RecordBase::declareMemo(const MemoInfo &info)
{
    if (m_declaring) {
        m_declaring->appendMemo(info);
        return int(m_declaring->memos.size()) - 1;
    }
    return m_nextMemo++;
}

int RecordBase::declareKey(const KeyInfo &info)
{
    if (m_declaring) {
        m_declaring->appendKey(info);
        return int(m_declaring->keys.size()) - 1;
    }
    return m_nextKey++;
}

} // namespace files
