#pragma once

#include <QHash>
#include <QString>

namespace rt {

class Context;

// How many procedures of one context use each data file. The first user opens the
// file and the last one closes it, so a browse and the form it calls share one open
// instance while another context keeps its own count. Kept in the context's slots.
class UseCounter
{
public:
    static UseCounter &of(Context &context);
    static UseCounter &current();

    bool acquire(const QString &label); // true when this is the first use: open it now
    bool release(const QString &label); // true when the last use ended: close it now
    int count(const QString &label) const;

private:
    QHash<QString, int> m_counts;
};

} // namespace rt
