/*
 * Keeps one process-wide handler in a function-local static and runs it synchronously, on the
 * thread that reports the failure.
 */
#include "data/audit/AuditStop.h"

#include <QDebug>

namespace data {

namespace {
AuditStop::Handler &handler()
{
    static AuditStop::Handler h;
    return h;
}
} // namespace

void AuditStop::setHandler(Handler h)
{
    handler() = std::move(h);
}

void AuditStop::report(const QString &text)
{
    if (handler())
        handler()(text);
    else
        qWarning().noquote() << text;
}

} // namespace data
