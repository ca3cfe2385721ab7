/*
 * Looks a name up in the bound names, wrapping a hit as a binding reference.
 */
#include "platform/files/expr/ScopeResolver.h"

namespace files::expr {

std::optional<ResolvedName> ScopeResolver::resolve(const QString &name) const
{
    if (auto binding = m_names.find(name))
        return ResolvedName::ofBinding(std::move(*binding));
    return std::nullopt;
}

} // namespace files::expr
