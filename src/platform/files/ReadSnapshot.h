#pragma once

#include <vector>

namespace files {

class Connection;

// While it lives, the current context's connections outside a transaction read in one
// read transaction each: a run's slice of keyed reads locks and checks each database
// once instead of once a statement. Anything written on a connection ends its snapshot
// first, so writes keep their own transactions. Held only while no event loop turns:
// another station's commit waits for the shared lock to go. Snapshots nest: each ends
// only what it began.
class ReadSnapshot
{
public:
    ReadSnapshot();
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    std::vector<Connection *> m_connections; // those this one began
};

} // namespace files
