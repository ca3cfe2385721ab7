/*
 * Holds one pointer to the current context, null until one is set; current() then falls back to
 * main(), whose static context is built on first use. ContextScope swaps the pointer and its
 * destructor puts the former context back, so scopes have to end in reverse order.
 */
#include "Context.h"

#include <atomic>

namespace rt {

namespace {
int g_nextId = 1;
Context *g_current = nullptr;
} // namespace

Context::Context() : m_id(g_nextId++) {}

Context::~Context()
{
    // Last created first: later slots may refer to earlier ones.
    while (!m_slots.empty()) {
        // The index entry goes first, so findSlot called from the slot's own destructor gives
        // null.
        m_byType[m_slots.back()->type] = nullptr;
        m_slots.pop_back();
    }
    if (g_current == this)
        g_current = nullptr;
}

size_t Context::nextSlotType()
{
    static std::atomic<size_t> next = 0;
    return next++;
}

Context &Context::main()
{
    static Context first;
    return first;
}

Context &Context::current()
{
    return g_current ? *g_current : main();
}

void Context::setCurrent(Context *context)
{
    g_current = context;
}

void Context::pushProcedure(const QString &name)
{
    m_procedures.append(name.left(procedureNameSize));
}

void Context::popProcedure()
{
    if (!m_procedures.isEmpty())
        m_procedures.removeLast();
}

QString Context::lastProcedure() const
{
    return m_procedures.isEmpty() ? QString() : m_procedures.last();
}

ContextScope::ContextScope(Context &context) : m_previous(&Context::current())
{
    Context::setCurrent(&context);
}

ContextScope::~ContextScope()
{
    Context::setCurrent(m_previous);
}

} // namespace rt
