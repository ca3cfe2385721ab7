/*
 * Keeps a lock-wait deadline for each thread and one count of milliseconds shared by all threads.
 * A limit saves the deadline it finds and puts it back when it ends, so the limits of a thread
 * must end in reverse order.
 */
#include "LockWaitLimit.h"

#include <algorithm>
#include <atomic>

namespace files {

namespace {
thread_local std::optional<std::chrono::steady_clock::time_point> t_deadline;
std::atomic<qint64> s_asked{0};
} // namespace

qint64 lockWaitAsked()
{
    return s_asked.load();
}

void addLockWaitAsked(int milliseconds)
{
    s_asked += milliseconds;
}

LockWaitLimit::LockWaitLimit(std::chrono::milliseconds total) : m_previous(t_deadline)
{
    const auto mine = std::chrono::steady_clock::now() + total;
    // With 100 ms left on the outer limit, a new one of 500 ms still ends after 100.
    t_deadline = t_deadline ? std::min(*t_deadline, mine) : mine;
}

LockWaitLimit::LockWaitLimit(std::chrono::steady_clock::time_point until) : m_previous(t_deadline)
{
    t_deadline = t_deadline ? std::min(*t_deadline, until) : until;
}

LockWaitLimit::~LockWaitLimit()
{
    t_deadline = m_previous;
}

std::optional<std::chrono::steady_clock::time_point> LockWaitLimit::deadline()
{
    return t_deadline;
}

} // namespace files
