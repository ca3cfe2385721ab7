#include "shell/AuditKeys.h"

namespace shell {

namespace {
AuditKeys::Handler &stored()
{
    static AuditKeys::Handler h;
    return h;
}
} // namespace

void AuditKeys::setHandler(Handler handler)
{
    stored() = std::move(handler);
}

const AuditKeys::Handler &AuditKeys::handler()
{
    return stored();
}

} // namespace shell
