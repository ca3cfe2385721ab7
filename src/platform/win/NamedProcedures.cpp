/*
 * Keeps one program-wide table of procedures, keyed by upper-cased name so that lookups ignore
 * case.
 */
#include "platform/win/NamedProcedures.h"

#include <QHash>

namespace win {

namespace {

QHash<QString, Procedure> &namedProcedures()
{
    static QHash<QString, Procedure> procedures;
    return procedures;
}

} // namespace

void NamedProcedures::add(const QString &name, Procedure procedure)
{
    namedProcedures().insert(name.toUpper(), std::move(procedure));
}

void NamedProcedures::remove(const QString &name)
{
    namedProcedures().remove(name.toUpper());
}

Procedure NamedProcedures::find(const QString &name)
{
    return namedProcedures().value(name.toUpper());
}

QStringList NamedProcedures::names()
{
    return namedProcedures().keys();
}

Procedure NamedProcedures::later(const QString &name)
{
    return [name]() -> QCoro::Task<> {
        // Looked up at run time, not when later() is called. The local copy keeps the procedure
        // alive if its name is removed during the await.
        if (const Procedure found = find(name))
            co_await found();
    };
}

} // namespace win
