#include "ReadSnapshot.h"

#include "Connection.h"
#include "ContextFiles.h"

namespace files {

// Connections live as long as their context, which outlives a snapshot in its scope.
ReadSnapshot::ReadSnapshot() : m_connections(ContextFiles::current().connections())
{
    for (auto *connection : m_connections)
        connection->beginReadSnapshot();
}

ReadSnapshot::~ReadSnapshot()
{
    for (auto *connection : m_connections)
        connection->endReadSnapshot();
}

} // namespace files
