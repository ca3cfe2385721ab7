/*
 * Keeps one number per label, uppercased so that labels differing only in case share a count; an
 * entry goes when its count reaches zero.
 */
#include "UseCounter.h"

#include "Context.h"

namespace rt {

UseCounter &UseCounter::of(Context &context)
{
    return context.slot<UseCounter>();
}

UseCounter &UseCounter::current()
{
    return of(Context::current());
}

bool UseCounter::acquire(const QString &label)
{
    // A label not yet in the table starts from 0, so its first use gives 1.
    return ++m_counts[label.toUpper()] == 1;
}

bool UseCounter::release(const QString &label)
{
    auto it = m_counts.find(label.toUpper());
    if (it == m_counts.end() || it.value() <= 0)
        return false; // an unmatched release must not close a file someone else holds
    if (--it.value() > 0)
        return false;
    m_counts.erase(it);
    return true;
}

int UseCounter::count(const QString &label) const
{
    return m_counts.value(label.toUpper(), 0);
}

} // namespace rt
