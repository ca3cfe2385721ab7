/*
 * Fetches the deliveries browse's note from the current context's own slot.
 */
#include "epi/EpiBrowseNote.h"

#include "platform/rt/Context.h"

namespace epi {

EpiBrowseNote &epiBrowseNote()
{
    return rt::Context::current().slot<EpiBrowseNote>();
}

} // namespace epi
