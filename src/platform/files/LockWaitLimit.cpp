#include "LockWaitLimit.h"

#include <algorithm>

namespace files {

namespace {
thread_local std::optional<std::chrono::steady_clock::time_point> t_deadline;
} // namespace

LockWaitLimit::LockWaitLimit(std::chrono::milliseconds total) : m_previous(t_deadline)
{
    const auto mine = std::chrono::steady_clock::now() + total;
    t_deadline = t_deadline ? std::min(*t_deadline, mine) : mine;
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
