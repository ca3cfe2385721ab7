/*
 * Places a record's fields in its image as they are declared, then answers look-ups on the result.
 * appendField takes each offset from a running cursor; a GROUP waits on a stack of open groups and
 * gets its size only when memberDone sees its last member. Fields must therefore arrive in
 * declaration order, each GROUP ahead of its members, with finish called last.
 */
#include "Layout.h"

#include <QStringList>
#include <stdexcept>

namespace files {

namespace {

QStringView withoutPrefix(QStringView name)
{
    const auto colon = name.indexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Byte:
        return QStringLiteral("BYTE");
    case FieldType::Short:
        return QStringLiteral("SHORT");
    case FieldType::UShort:
        return QStringLiteral("USHORT");
    case FieldType::Long:
        return QStringLiteral("LONG");
    case FieldType::ULong:
        return QStringLiteral("ULONG");
    case FieldType::Decimal:
        return QStringLiteral("DECIMAL");
    case FieldType::String:
        return QStringLiteral("STRING");
    case FieldType::CString:
        return QStringLiteral("CSTRING");
    case FieldType::Group:
        return QStringLiteral("GROUP");
    }
    return {};
}

} // namespace

int Layout::fieldIndex(QStringView name) const
{
    const auto bare = withoutPrefix(name);
    for (size_t i = 0; i < fields.size(); ++i)
        if (bare.compare(fields[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Layout::memoIndex(QStringView name) const
{
    const auto bare = withoutPrefix(name);
    for (size_t i = 0; i < memos.size(); ++i)
        if (bare.compare(memos[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Layout::keyIndex(QStringView name) const
{
    const auto bare = withoutPrefix(name);
    for (size_t i = 0; i < keys.size(); ++i)
        if (bare.compare(keys[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::vector<KeyComponent> Layout::expandedComponents(const KeyInfo &key) const
{
    std::vector<KeyComponent> out;
    for (const auto &c : key.components) {
        const auto &f = fields[c.field];
        // An array GROUP stays one component. Any other GROUP gives its leaves, each with the
        // GROUP's direction; nested groups are passed over because totalMembers already reaches
        // their members, and a leaf laid over another field is left out, as it shares that field's
        // bytes.
        if (f.type != FieldType::Group || f.dim > 1) {
            out.push_back(c);
            continue;
        }
        for (int i = c.field + 1; i <= c.field + f.totalMembers; ++i)
            if (fields[i].type != FieldType::Group && fields[i].over < 0)
                out.push_back({i, c.descending});
    }
    return out;
}

QString Layout::signature() const
{
    QStringList parts;
    // Names are put in upper case so that a difference in case alone gives the same text; offsets
    // and indexes are included, so reordering fields changes it.
    for (const auto &f : fields)
        parts << QStringLiteral("F %1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(f.name.toUpper(), typeName(f.type))
                     .arg(f.size)
                     .arg(f.digits)
                     .arg(f.places)
                     .arg(f.offset)
                     .arg(f.dim)
                     .arg(f.over)
                     .arg(f.parent);
    for (const auto &m : memos)
        parts << QStringLiteral("M %1 %2 %3").arg(m.name.toUpper()).arg(m.blob).arg(m.size);
    for (const auto &k : keys) {
        QStringList comps;
        for (const auto &c : k.components)
            comps << (c.descending ? u'-' : u'+') + fields[c.field].name.toUpper();
        parts << QStringLiteral("K %1 %2 %3")
                     .arg(k.name.toUpper())
                     .arg(k.flags)
                     .arg(comps.join(u','));
    }
    parts << QStringLiteral("S %1").arg(recordSize);
    return parts.join(u'\n');
}

int Layout::appendField(FieldInfo info)
{
    const int index = int(fields.size());
    info.parent = m_open.empty() ? -1 : m_open.back().field;
    // A field laid over another reads that field's offset here, so the other must already be
    // declared.
    info.offset = info.over >= 0 ? fields[info.over].offset : m_cursor;
    fields.push_back(info);
    if (info.type == FieldType::Group) {
        m_open.push_back({index, info.members, m_cursor});
        m_cursor = info.offset;
        if (info.members == 0)
            memberDone();
        return index;
    }
    if (info.over >= 0)
        fields.back().offset = fields[info.over].offset;
    else
        m_cursor += info.size * info.dim;
    // A laid-over field does not move the cursor, yet may reach further: a STRING of 10 bytes over
    // a LONG at offset 4 makes the record at least 14 bytes.
    recordSize = std::max(recordSize, fields.back().offset + info.size * info.dim);
    if (!m_open.empty())
        memberDone();
    return index;
}

// A member of the innermost open GROUP is complete: close every group that is now full.
void Layout::memberDone()
{
    while (!m_open.empty()) {
        auto &top = m_open.back();
        // A GROUP declared with no members has remaining 0 and closes at once. After a close the
        // loop goes round again, as the closed GROUP is itself a member of the one around it.
        if (top.remaining > 0 && --top.remaining > 0)
            return;
        auto &group = fields[top.field];
        // Members of 2 and 4 bytes from offset 10 leave the cursor at 16, so the size is 6; with
        // dim 3 the next field starts at 10 + 18 = 28.
        group.size = m_cursor - group.offset;
        group.totalMembers = int(fields.size()) - 1 - top.field;
        recordSize = std::max(recordSize, group.offset + group.size * group.dim);
        // A GROUP laid over another field takes no room of its own: the next field starts where it
        // would have without it.
        m_cursor = group.over >= 0 ? top.savedCursor : group.offset + group.size * group.dim;
        m_open.pop_back();
        if (m_open.empty())
            return;
    }
}

void Layout::appendMemo(MemoInfo info)
{
    memos.push_back(std::move(info));
}

void Layout::appendKey(KeyInfo info)
{
    keys.push_back(std::move(info));
}

void Layout::finish()
{
    if (!m_open.empty())
        throw std::logic_error("files: a GROUP declares more members than follow it");
    recordSize = std::max(recordSize, m_cursor);
}

} // namespace files
