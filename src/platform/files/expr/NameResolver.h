#pragma once

#include "platform/files/expr/Binding.h"

#include <QString>
#include <optional>

namespace files::expr {

// What a name of a filter stands for.
struct ResolvedName
{
    bool isColumn = false;
    // Column: a field of a file the view reads.
    int slot = -1;
    int column = -1;
    Value::Kind kind = Value::Kind::Number;
    // Otherwise: a bound name.
    Binding binding;

    static ResolvedName ofColumn(int slot, int column, Value::Kind kind)
    {
        ResolvedName r;
        r.isColumn = true;
        r.slot = slot;
        r.column = column;
        r.kind = kind;
        return r;
    }
    static ResolvedName ofBinding(Binding binding)
    {
        ResolvedName r;
        r.kind = binding.kind;
        r.binding = std::move(binding);
        return r;
    }
};

class NameResolver
{
public:
    virtual ~NameResolver() = default;
    // `name` is in capitals. nullopt: the name is not known.
    virtual std::optional<ResolvedName> resolve(const QString &name) const = 0;
};

} // namespace files::expr
