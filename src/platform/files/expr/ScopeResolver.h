#pragma once

#include "platform/files/expr/BoundNames.h"
#include "platform/files/expr/NameResolver.h"

namespace files::expr {

// Resolves names against a context's bound names (and through them the globals).
class ScopeResolver : public NameResolver
{
public:
    explicit ScopeResolver(const BoundNames &names) : m_names(names) {}
    std::optional<ResolvedName> resolve(const QString &name) const override;

private:
    const BoundNames &m_names;
};

} // namespace files::expr
