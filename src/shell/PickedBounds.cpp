/*
 * Remembers which range bounds a lookup filled and builds name filters from that. A pick is keyed
 * by the address of the bound's QString, so callers must pass the global itself, not a copy of it.
 * nameRangeFilter asks the shared picks about each side before it chooses that side's term.
 */
#include "shell/PickedBounds.h"

#include "platform/files/DataFile.h"

namespace shell {

// With bound "MAR" and whole "MARIA" the pick keeps "MARIA"; an empty or unrelated whole keeps
// "MAR". Marking the same global again replaces its pick.
void PickedBounds::mark(const QString &bound, const files::DataFile &file, const QString &whole)
{
    // Only a name the bound begins with: anything else is not the row the bound stands for.
    const bool longer = whole.size() > bound.size() && whole.startsWith(bound);
    m_picks.insert(&bound, Pick{bound, longer ? whole : bound, &file});
}

QString PickedBounds::whole(const QString &bound) const
{
    const auto at = m_picks.constFind(&bound);
    return at != m_picks.cend() ? at->whole : bound;
}

bool PickedBounds::holds(const QString &bound, const files::DataFile &file) const
{
    const auto at = m_picks.constFind(&bound);
    return at != m_picks.cend() && at->file == &file && at->text == bound;
}

// Leaves out the text comparison that holds() makes, since stillHeld() has already made it for its
// copy.
bool PickedBounds::taken(const QString &bound, const files::DataFile &file) const
{
    const auto at = m_picks.constFind(&bound);
    return at != m_picks.cend() && at->file == &file;
}

// Reads each global through its stored address, so the marked globals must still exist.
PickedBounds PickedBounds::stillHeld() const
{
    PickedBounds held;
    for (auto at = m_picks.cbegin(); at != m_picks.cend(); ++at)
        if (*at.key() == at->text)
            held.m_picks.insert(at.key(), *at);
    return held;
}

PickedBounds &PickedBounds::shared()
{
    static PickedBounds picks;
    return picks;
}

// `key` must name a key of the file, as its index is used directly.
bool keyIgnoresCase(const files::DataFile &file, const char *key)
{
    const auto &layout = file.layout();
    return layout.keys[size_t(layout.keyIndex(QString::fromLatin1(key)))].flags & files::NoCase;
}

QString nameRangeFilter(const files::DataFile &file, const char *key, const char *field,
                        const QString &low, const char *lowName, const QString &high,
                        const char *highName, const QString &typed)
{
    const QString name = QString::fromLatin1(field);
    const bool noCase = keyIgnoresCase(file, key);
    // Each side is chosen alone, so a picked low bound can stand beside a typed high one.
    auto side = [&](const QString &bound, const char *boundName, const char *op) {
        const QString global = QString::fromLatin1(boundName), relation = QString::fromLatin1(op);
        if (!PickedBounds::shared().holds(bound, file))
            return typed.arg(name, relation, global);
        return noCase ? QStringLiteral("UPPER(%1) %2 UPPER(%3)").arg(name, relation, global)
                      : QStringLiteral("%1 %2 %3").arg(name, relation, global);
    };
    return side(low, lowName, ">=") + QStringLiteral(" AND ") + side(high, highName, "<=");
}

} // namespace shell
