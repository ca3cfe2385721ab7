#include "ReadSnapshot.h"

#include "Connection.h"
#include "ContextFiles.h"

namespace files {

// Connections live as long as their context, which outlives a snapshot in its scope.
// Inside another snapshot (a slice's around its batches), the connections it holds stay
// its own to end: an inner one neither ends them nor resets the statements reading on.
ReadSnapshot::ReadSnapshot() : m_connections(ContextFiles::current().connections())
{
    std::erase_if(m_connections,
                  [](Connection *connection) { return !connection->beginReadSnapshot(); });
}

ReadSnapshot::~ReadSnapshot()
{
    for (auto *connection : m_connections)
        connection->endReadSnapshot();
}

} // namespace files
