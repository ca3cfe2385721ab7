/*
 * Gives each context its own field list and turns running out of memory on an added row into a
 * text the caller can report.
 */
#include "audit/InspectQueue.h"

#include "platform/rt/Context.h"

#include <new>

namespace audit {

InspectQueue &InspectQueue::ofCurrentContext()
{
    return rt::Context::current().slot<InspectQueue>();
}

std::optional<QString> InspectQueue::append(InspectRow row)
{
    try {
        m_rows.append(std::move(row));
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Memória insuficiente");
    }
    return std::nullopt;
}

} // namespace audit
