#include "shell/AuditKeys.h"

namespace shell {

namespace {
AuditKeys::Handler &storedHandler()
{
    static AuditKeys::Handler h;
    return h;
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

} // namespace shell
