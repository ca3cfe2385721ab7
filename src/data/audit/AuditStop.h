#pragma once

#include <QString>
#include <functional>

namespace data {

// Where the audit capture reports a failure it cannot handle itself. The capture runs
// inside a write and cannot wait for the user, so the handler must not wait either:
// the start-up sets one that shows the text as a STOP once the write has returned.
// Without a handler the text goes to the log.
class AuditStop
{
public:
    using Handler = std::function<void(const QString &text)>;

    static void setHandler(Handler handler); // empty: back to the log
    static void report(const QString &text);
};

} // namespace data
