#pragma once

#include "platform/files/expr/Binding.h"

#include <QString>
#include <optional>

namespace files::expr {

// Process-wide names known to every filter of every context: the selection ranges
// (Numero1, Data1, Produto1 ...) and other globals, registered by the code that owns
// them. Names are matched in any case.
class GlobalNames
{
public:
    static void bind(const QString &name, Binding binding);
    static void unbind(const QString &name);
    static std::optional<Binding> find(const QString &name);
};

} // namespace files::expr
