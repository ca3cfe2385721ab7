/*
 * Derives an older layout from a newer one by undoing a single change. The static makers fill in
 * the members for one kind of change, and olderThan() goes through them all, with empty ones
 * changing nothing. Fields are referred to by position, so dropping one shifts those behind it;
 * the work therefore runs in passes: choose the fields, correct offsets and links, then rebuild
 * the keys. A name the newer layout does not have throws std::logic_error.
 */
#include "LayoutStep.h"

#include <stdexcept>

namespace data {

namespace {

bool listed(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

[[noreturn]] void fail(const QString &why)
{
    throw std::logic_error(why.toStdString());
}

} // namespace

LayoutStep LayoutStep::removingFields(QStringList names)
{
    LayoutStep step;
    step.withoutFields = std::move(names);
    return step;
}

LayoutStep LayoutStep::removingKeys(QStringList names)
{
    LayoutStep step;
    step.withoutKeys = std::move(names);
    return step;
}

LayoutStep LayoutStep::keyWasUnique(QString key)
{
    LayoutStep step;
    step.uniqueKey = std::move(key);
    return step;
}

LayoutStep LayoutStep::indexWasFixed(QString index, QStringList components)
{
    LayoutStep step;
    step.fixedIndex = std::move(index);
    step.fixedComponents = std::move(components);
    return step;
}

files::Layout LayoutStep::olderThan(const files::Layout &newer) const
{
    struct Span
    {
        int offset;
        int bytes;
    };
    std::vector<Span> removed;
    // Maps a field's position in the newer layout to its place in the older one, -1 when removed.
    // Dropping the second of four fields gives 0, -1, 1, 2.
    std::vector<int> index(newer.fields.size(), -1);
    files::Layout older;

    for (size_t i = 0; i < newer.fields.size(); ++i) {
        const auto &f = newer.fields[i];
        if (!listed(withoutFields, f.name)) {
            index[i] = int(older.fields.size());
            older.fields.push_back(f);
            continue;
        }
        // A group or an overlaid field shares its bytes with others, so taking its size off the
        // record would be wrong.
        if (f.type == files::FieldType::Group || f.parent >= 0 || f.over >= 0)
            fail(QStringLiteral("layout step: %1 is not a plain field").arg(f.name));
        // An array takes the bytes of all its elements: 3 of 4 bytes make a span of 12.
        removed.push_back({f.offset, f.size * f.dim});
    }
    // A misspelt name removes nothing: with two names and one match, 1 differs from 2 and the step
    // is refused.
    if (int(newer.fields.size() - older.fields.size()) != withoutFields.size())
        fail(QStringLiteral("layout step: unknown field in %1").arg(withoutFields.join(u',')));

    int removedBytes = 0;
    for (const auto &span : removed)
        removedBytes += span.bytes;
    for (size_t i = 0; i < newer.fields.size(); ++i) {
        if (index[i] < 0)
            continue;
        auto &f = older.fields[index[i]];
        // Only spans in front of the field move it. With 4 bytes removed at offset 10, a field at
        // 20 goes to 16 and one at 6 stays. The comparison uses the newer offsets, since f.offset
        // changes during the loop.
        for (const auto &span : removed)
            if (span.offset < newer.fields[i].offset)
                f.offset -= span.bytes;
        // Replaces the old position by the new one and, in the same test, refuses a field whose
        // base was removed.
        if (f.over >= 0 && (f.over = index[f.over]) < 0)
            fail(QStringLiteral("layout step: %1 lies over a removed field").arg(f.name));
        if (f.parent >= 0)
            f.parent = index[f.parent];
    }
    older.recordSize = newer.recordSize - removedBytes;
    older.memos = newer.memos;

    for (const auto &name : withoutKeys + QStringList{uniqueKey, fixedIndex})
        if (!name.isEmpty() && newer.keyIndex(name) < 0)
            fail(QStringLiteral("layout step: unknown key %1").arg(name));
    for (const auto &key : newer.keys) {
        if (listed(withoutKeys, key.name))
            continue;
        files::KeyInfo k = key;
        // Without the Dup flag the key refuses duplicates, as it did in the older layout.
        if (key.name.compare(uniqueKey, Qt::CaseInsensitive) == 0)
            k.flags &= ~unsigned(files::Dup);
        if (key.name.compare(fixedIndex, Qt::CaseInsensitive) == 0) {
            k.components.clear();
            for (const auto &name : fixedComponents) {
                // Looked up in the newer layout on purpose: the loop below translates the
                // positions of all components, these included.
                const int field = newer.fieldIndex(name);
                if (field < 0)
                    fail(QStringLiteral("layout step: unknown field %1").arg(name));
                k.components.push_back({field, false});
            }
        }
        // A key that uses a removed field is refused, so the step that drops the key or changes
        // its components must come before the one that removes the field.
        for (auto &c : k.components)
            if ((c.field = index[c.field]) < 0)
                fail(QStringLiteral("layout step: key %1 uses a removed field").arg(key.name));
        older.keys.push_back(std::move(k));
    }
    return older;
}

} // namespace data
