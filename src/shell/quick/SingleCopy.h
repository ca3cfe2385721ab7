#pragma once

namespace shell {

// One open copy of a window in the whole program. `slot` is the process-wide global
// that holds the context of the open copy (0: none). A second request brings the open
// copy forward, restored if minimised, and ends.
class SingleCopy
{
public:
    explicit SingleCopy(int &slot) : m_slot(slot) {}
    ~SingleCopy();
    SingleCopy(const SingleCopy &) = delete;
    SingleCopy &operator=(const SingleCopy &) = delete;

    // False when another copy is open (it was brought forward); true when this
    // context now holds the slot, or when the request is "select", which never
    // counts as a copy.
    bool claim();

private:
    int &m_slot;
    int m_owner = 0; // this copy's context, once it holds the slot
};

} // namespace shell
