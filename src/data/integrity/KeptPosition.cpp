/*
 * Hands out the kept record position belonging to the context now running.
 */
#include "data/integrity/KeptPosition.h"

#include "platform/rt/Context.h"

namespace data {

KeptPosition &KeptPosition::ofCurrentContext()
{
    return rt::Context::current().slot<KeptPosition>();
}

} // namespace data
