#include "audit/CleanAudit.h"

#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/AuditNew.h"
#include "platform/files/view/View.h"
#include "shell/run/RunProcess.h"

namespace audit {

using Step = shell::run::ProcessDeclaration::Step;

Step moveDatedEntry(int32_t cutDate)
{
    auto &aud = data::Audit.rec();
    if (cutDate == 0 || aud.DATE > cutDate)
        return Step::Next;
    data::AuditBck.rec() = aud;
    if (!data::AuditBck.add() || !data::Audit.deleteRecord())
        return Step::WriteFailed;
    return Step::Next;
}

QCoro::Task<> CleanAudit()
{
    const int32_t cutDate = CutDate; // the day as it stood when the pass began
    shell::run::ProcessDeclaration process;
    process.name = QStringLiteral("CleanAudit");
    process.files = {&data::Audit, &data::AuditBck, &data::AuditNew};
    process.primary = &data::Audit;
    process.fileLabel = data::Audit.label();
    process.sliceFiles = {&data::Audit, &data::AuditBck};
    process.readErrorFails = true;
    process.view = [](files::View &view) {
        view.setOrder(data::Audit.layout().keyIndex(u"BYINTNUMBER"));
    };
    process.row = [cutDate] { return moveDatedEntry(cutDate); };
    co_await shell::run::runProcess(process);
}

} // namespace audit
