#pragma once

#include <QCoro/QCoroTask>
#include <functional>

namespace shell {

class WindowProcedure;

// Ctrl+Shift+R (850) and Ctrl+Shift+A (833) in every standard window: what they do is
// the audit trail's, installed here once at start-up.
class AuditKeys
{
public:
    static constexpr int inspectRecord = 850; // Ctrl+Shift+R
    static constexpr int inspectFields = 833; // Ctrl+Shift+A

    using Handler = std::function<QCoro::Task<>(WindowProcedure &procedure, int keyCode)>;
    static void setHandler(Handler handler); // nullptr: the keys do nothing
    static const Handler &handler();
};

} // namespace shell
