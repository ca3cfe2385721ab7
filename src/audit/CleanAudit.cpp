#include "audit/CleanAudit.h"

#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "data/files/AuditNew.h"
#include "platform/files/view/View.h"
#include "shell/run/RunProcess.h"

namespace audit {

using Step = shell::run::ProcessDeclaration::Step;

namespace {
constexpr int cleanAuditSlice = 250;
}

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
    // A commit a slice costs more than the moves in it: slices of 250 entries keep the
    // pass about ten times quicker while a tick stays short.
    process.quota = cleanAuditSlice;
    process.view = [](files::View &view) {
        view.setOrder(data::Audit.layout().keyIndex(u"BYINTNUMBER"));
    };
    process.row = [cutDate] { return moveDatedEntry(cutDate); };
    co_await shell::run::runProcess(process);
}

} // namespace audit
