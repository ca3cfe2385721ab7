/*
 * Wraps program variables and reader functions as Bindings, each a value kind plus a closure that
 * produces the current Value. The of() overloads capture the variable's address, so the variable
 * must outlive every copy of its Binding; number() and string() take over a reader given by the
 * caller.
 */
#include "platform/files/expr/Binding.h"

namespace files::expr {

namespace {

template <class T> Binding integerBinding(const T &variable)
{
    const T *address = &variable;
    return Binding{Value::Kind::Number, [address] {
                       // Widened to long long first, which holds every value of the integer types
                       // bound here: a uint32_t of 4294967295 stays positive.
                       return Value::number(rt::Decimal(static_cast<long long>(*address)));
                   }};
}

} // namespace

Binding Binding::of(const int32_t &variable)
{
    return integerBinding(variable);
}

Binding Binding::of(const uint32_t &variable)
{
    return integerBinding(variable);
}

Binding Binding::of(const int16_t &variable)
{
    return integerBinding(variable);
}

Binding Binding::of(const uint16_t &variable)
{
    return integerBinding(variable);
}

Binding Binding::of(const uint8_t &variable)
{
    return integerBinding(variable);
}

Binding Binding::of(const rt::Decimal &variable)
{
    const rt::Decimal *address = &variable;
    return Binding{Value::Kind::Number, [address] { return Value::number(*address); }};
}

Binding Binding::of(const QString &variable)
{
    const QString *address = &variable;
    return Binding{Value::Kind::String, [address] { return Value::string(*address); }};
}

Binding Binding::number(std::function<rt::Decimal()> read)
{
    // The reader is moved into the closure, so whatever it refers to must live as long as the
    // Binding.
    return Binding{Value::Kind::Number, [read = std::move(read)] { return Value::number(read()); }};
}

Binding Binding::string(std::function<QString()> read)
{
    return Binding{Value::Kind::String, [read = std::move(read)] { return Value::string(read()); }};
}

} // namespace files::expr
