#pragma once

#include "platform/files/expr/Value.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace files::expr {

// A name made known to filters: its kind and how to read its current value. The
// value is read each time an expression needs it, never copied when bound.
struct Binding
{
    Value::Kind kind = Value::Kind::Number;
    std::function<Value()> read;

    static Binding of(const int32_t &variable);
    static Binding of(const uint32_t &variable);
    static Binding of(const int16_t &variable);
    static Binding of(const uint16_t &variable);
    static Binding of(const uint8_t &variable);
    static Binding of(const rt::Decimal &variable);
    static Binding of(const QString &variable);
    static Binding number(std::function<rt::Decimal()> read);
    static Binding string(std::function<QString()> read);
};

} // namespace files::expr
