/*
 * Keeps a stack of scopes of bound names and records, one stack per context. Binding and unbinding
 * touch the innermost scope alone, while look-ups walk outward. Names are stored and searched in
 * capitals, which makes them case-insensitive.
 */
#include "platform/files/expr/BoundNames.h"

#include "platform/files/expr/GlobalNames.h"
#include "platform/rt/Context.h"

namespace files::expr {

// Starts with one scope, and popScope() never removes the last, so m_scopes.back() is valid at any
// time.
BoundNames::BoundNames() : m_scopes(1) {}

BoundNames &BoundNames::of(rt::Context &context)
{
    return context.slot<BoundNames>();
}

BoundNames &BoundNames::current()
{
    return of(rt::Context::current());
}

void BoundNames::pushScope()
{
    m_scopes.emplace_back();
}

void BoundNames::popScope()
{
    if (m_scopes.size() > 1)
        m_scopes.pop_back();
}

void BoundNames::bind(const QString &name, Binding binding)
{
    m_scopes.back().names.insert(name.toUpper(), std::move(binding));
}

void BoundNames::unbind(const QString &name)
{
    m_scopes.back().names.remove(name.toUpper());
}

void BoundNames::bindRecord(std::shared_ptr<const BoundRecord> record)
{
    auto &records = m_scopes.back().records;
    // A record bound again under the same prefix replaces the earlier one of this scope; one in an
    // outer scope is only hidden until this scope closes.
    unbindRecord(record->prefix());
    records.push_back(std::move(record));
}

void BoundNames::unbindRecord(const QString &prefix)
{
    auto &records = m_scopes.back().records;
    const QString upper = prefix.toUpper();
    std::erase_if(records, [&](const auto &r) { return r->prefix() == upper; });
}

std::optional<Binding> BoundNames::find(const QString &name) const
{
    const QString upper = name.toUpper();
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        auto it = scope->names.constFind(upper);
        if (it != scope->names.constEnd())
            return *it;
        // Within a scope a single name wins over a record's field of the same spelling.
        for (const auto &record : scope->records)
            if (auto binding = record->find(upper))
                return binding;
    }
    return GlobalNames::find(upper);
}

std::shared_ptr<const BoundRecord> BoundNames::findRecord(const QString &prefix) const
{
    const QString upper = prefix.toUpper();
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope)
        for (const auto &record : scope->records)
            if (record->prefix() == upper)
                return record;
    return nullptr;
}

BindScope::BindScope() : m_names(BoundNames::current())
{
    m_names.pushScope();
}

BindScope::~BindScope()
{
    // Closes whichever scope is innermost, so BindScopes must end in the reverse order of their
    // creation, as locals do.
    m_names.popScope();
}

} // namespace files::expr
