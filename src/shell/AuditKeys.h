#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace shell {

class WindowProcedure;

// Ctrl+Shift+R (850) and Ctrl+Shift+A (833) in every standard window: what they do is
// the audit trail's, installed here once at start-up. A window whose audited record is
// not its own file's (a browse's second list) answers the keys itself
// (`WindowProcedure::auditKey`) and opens the record window through `showRecordTrail`.
class AuditKeys
{
public:
    static constexpr int inspectRecord = 850; // Ctrl+Shift+R
    static constexpr int inspectFields = 833; // Ctrl+Shift+A

    using Handler = std::function<QCoro::Task<>(WindowProcedure &procedure, int keyCode)>;
    static void setHandler(Handler handler); // nullptr: the keys do nothing
    static const Handler &handler();

    // The record inspection window (file label, audit search key), on the caller's
    // context; nothing opens while none is installed.
    using RecordTrail = std::function<QCoro::Task<>(QString label, QString searchKey)>;
    static void setRecordTrail(RecordTrail trail);
    static QCoro::Task<> showRecordTrail(QString label, QString searchKey);
};

} // namespace shell
