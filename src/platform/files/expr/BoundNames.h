#pragma once

#include "platform/files/expr/BoundRecord.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace rt {
class Context;
}

namespace files::expr {

// The names one context's procedures made known to filters: each procedure opens a
// scope of its own (its locals, its files' records, "::" names of its browses) and
// closes it when it ends. Lookup goes from the innermost scope outward, then to the
// process-wide GlobalNames.
class BoundNames
{
public:
    BoundNames();

    static BoundNames &of(rt::Context &context);
    static BoundNames &current();

    void pushScope();
    void popScope(); // the outermost scope stays

    void bind(const QString &name, Binding binding);
    void unbind(const QString &name);
    void bindRecord(std::shared_ptr<const BoundRecord> record);
    void unbindRecord(const QString &prefix);

    std::optional<Binding> find(const QString &name) const;
    // The bound record with this prefix (capitals or not), innermost first.
    std::shared_ptr<const BoundRecord> findRecord(const QString &prefix) const;

private:
    struct Scope
    {
        QHash<QString, Binding> names;
        std::vector<std::shared_ptr<const BoundRecord>> records;
    };
    std::vector<Scope> m_scopes;
};

// Opens a procedure's scope of bound names in the current context for its lifetime.
class BindScope
{
public:
    BindScope();
    ~BindScope();
    BindScope(const BindScope &) = delete;
    BindScope &operator=(const BindScope &) = delete;

private:
    BoundNames &m_names;
};

} // namespace files::expr
