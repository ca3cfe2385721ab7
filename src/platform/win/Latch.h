#pragma once

#include "platform/rt/Context.h"

#include <coroutine>
#include <utility>
#include <vector>

namespace win {

// A one-shot event that coroutines wait for. Waiters are resumed from the event loop,
// never from inside open(), each with the context it was waiting in made current.
class Latch
{
public:
    class Awaiter
    {
    public:
        explicit Awaiter(Latch &latch) : m_latch(&latch) {}
        bool await_ready() const noexcept { return m_latch->m_open; }
        void await_suspend(std::coroutine_handle<> waiting)
        {
            m_latch->m_waiters.emplace_back(waiting, &rt::Context::current());
        }
        void await_resume() const noexcept {}

    private:
        Latch *m_latch;
    };

    Latch() = default;
    Latch(const Latch &) = delete;
    Latch &operator=(const Latch &) = delete;

    Awaiter wait() { return Awaiter(*this); }
    bool isOpen() const { return m_open; }
    void open();

private:
    bool m_open = false;
    std::vector<std::pair<std::coroutine_handle<>, rt::Context *>> m_waiters;
};

// Resumes a suspended coroutine from the event loop with its context made current.
void resumeLater(std::coroutine_handle<> waiting, rt::Context *context);

// Awaiting anything but this framework's awaitables (a QCoro timer, future or network
// reply) resumes without the context; this brings it back:
//     rt::Context &context = rt::Context::current();
//     co_await reply;
//     co_await win::returnTo(context);
class ReturnTo
{
public:
    explicit ReturnTo(rt::Context &context) : m_context(&context) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) { resumeLater(waiting, m_context); }
    void await_resume() const noexcept {}

private:
    rt::Context *m_context;
};

inline ReturnTo returnTo(rt::Context &context)
{
    return ReturnTo(context);
}

} // namespace win
