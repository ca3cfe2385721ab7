#include "platform/win/NamedProcedures.h"

#include <QHash>

namespace win {

namespace {

QHash<QString, Procedure> &registry()
{
    static QHash<QString, Procedure> procedures;
    return procedures;
}

} // namespace

void NamedProcedures::add(const QString &name, Procedure procedure)
{
    registry().insert(name.toUpper(), std::move(procedure));
}

void NamedProcedures::remove(const QString &name)
{
    registry().remove(name.toUpper());
}

Procedure NamedProcedures::find(const QString &name)
{
    return registry().value(name.toUpper());
}

} // namespace win
