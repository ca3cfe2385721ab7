/*
 * Keeps the installed key handler and record-window opener in function-local statics, built at
 * first use, so installing them never depends on static initialisation order.
 */
#include "shell/AuditKeys.h"

namespace shell {

namespace {
AuditKeys::Handler &storedHandler()
{
    static AuditKeys::Handler h;
    return h;
}

AuditKeys::RecordTrail &storedTrail()
{
    static AuditKeys::RecordTrail t;
    return t;
}
} // namespace

void AuditKeys::setHandler(Handler handler)
{
    storedHandler() = std::move(handler);
}

const AuditKeys::Handler &AuditKeys::handler()
{
    return storedHandler();
}

void AuditKeys::setRecordTrail(RecordTrail trail)
{
    storedTrail() = std::move(trail);
}

QCoro::Task<> AuditKeys::showRecordTrail(QString label, QString searchKey)
{
    // This copy keeps the running callable alive if setRecordTrail replaces the stored one during
    // the co_await.
    const RecordTrail trail = storedTrail();
    if (trail)
        co_await trail(std::move(label), std::move(searchKey));
}

} // namespace shell
