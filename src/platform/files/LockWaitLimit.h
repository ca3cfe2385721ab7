#pragma once

#include <QtGlobal>
#include <chrono>
#include <optional>

namespace files {

// While it lives, the locks of other processes that this thread meets are waited for
// until its deadline at most, in all, whatever lock time-out a read, an open or a
// transaction asks for: for a short write that had better be skipped than keep the
// clerk waiting. Limits nest; the earlier deadline holds.
class LockWaitLimit
{
public:
    explicit LockWaitLimit(std::chrono::milliseconds total);
    // Until a point in time: one limit shared by several steps of one operation.
    explicit LockWaitLimit(std::chrono::steady_clock::time_point until);
    ~LockWaitLimit();
    LockWaitLimit(const LockWaitLimit &) = delete;
    LockWaitLimit &operator=(const LockWaitLimit &) = delete;

    // The deadline of this thread's innermost limit; none without a limit.
    static std::optional<std::chrono::steady_clock::time_point> deadline();

private:
    std::optional<std::chrono::steady_clock::time_point> m_previous;
};

// The milliseconds this process has asked to sleep so far, in all, waiting for other
// processes' locks: what a wait cost, whatever the machine's load made of the rest.
qint64 lockWaitAsked();
void addLockWaitAsked(int milliseconds);

} // namespace files
