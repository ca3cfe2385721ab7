/*
 * Keeps one table for the whole process, keyed by the name in capitals, so binding a name again
 * replaces its earlier entry.
 */
#include "platform/files/expr/GlobalNames.h"

#include <QHash>

namespace files::expr {

namespace {

QHash<QString, Binding> &registry()
{
    // Built on first use, so bindings made during static initialization find it ready.
    static QHash<QString, Binding> names;
    return names;
}

} // namespace

void GlobalNames::bind(const QString &name, Binding binding)
{
    registry().insert(name.toUpper(), std::move(binding));
}

void GlobalNames::unbind(const QString &name)
{
    registry().remove(name.toUpper());
}

std::optional<Binding> GlobalNames::find(const QString &name)
{
    auto it = registry().constFind(name.toUpper());
    if (it == registry().constEnd())
        return std::nullopt;
    return *it;
}

} // namespace files::expr
