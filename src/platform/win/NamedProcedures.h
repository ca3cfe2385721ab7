#pragma once

#include "platform/win/Procedure.h"

#include <QString>
#include <QStringList>

namespace win {

// Procedures that other parts call by name, so that a caller does not need the
// subsystem that provides one: the stock-room lookup registers itself under
// "PesquisaTrevolandimes" and every window that offers it calls it by that name.
class NamedProcedures
{
public:
    static void add(const QString &name, Procedure procedure);
    static void remove(const QString &name);
    // An empty procedure when nothing is registered under the name (any case).
    static Procedure find(const QString &name);
    // A procedure that calls whatever is registered under the name when it runs (nothing
    // when none is), for declarations made before the other parts register theirs.
    static Procedure later(const QString &name);
    // The names registered, in capitals.
    static QStringList names();
};

} // namespace win
