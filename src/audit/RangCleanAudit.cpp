/*
 * Checks the right to clean up the audit file, then opens a window that asks for a cut date and
 * runs CleanAudit. The window's entry reads and writes CutDate directly. The right comes from the
 * function given to setCleanUpRight, or from the restore right of the logged-in user when none is
 * set.
 */
#include "audit/RangCleanAudit.h"

#include "audit/AuditedRecordView.h"
#include "audit/CleanAudit.h"
#include "platform/rt/Context.h"
#include "platform/seclib/AccessCheck.h"
#include "shell/ShellGlobals.h"
#include "shell/run/SelectionWindow.h"

namespace audit {

namespace {

const shell::SelectionDeclaration &cleanAuditWindow()
{
    // Built on the first call and kept, so the reference returned stays valid while the window
    // runs.
    static const shell::SelectionDeclaration declaration = [] {
        shell::SelectionDeclaration d;
        d.procedure = QStringLiteral("RangCleanAudit");
        d.title = QStringLiteral("Exclusão do Arquivo Audit");
        d.guarded = false; // the security right is asked before the window opens
        d.designedButtons = true;
        shell::SelectionEntry cut;
        cut.field.name = QStringLiteral("?GLO:CutDate");
        cut.field.prompt = QStringLiteral("Exclui Até:");
        cut.field.picture = QStringLiteral("@d06B");
        cut.field.get = [] { return files::expr::Value::number(CutDate); };
        cut.field.set = [](const files::expr::Value &value) {
            CutDate = int32_t(value.toNumber().toInt64());
        };
        d.entries = {cut};
        d.runs = {CleanAudit};
        return d;
    }();
    return declaration;
}

std::function<bool()> &cleanUpRight()
{
    // A static inside the function exists by its first use, even when setCleanUpRight is called
    // during start-up.
    static std::function<bool()> right;
    return right;
}

bool mayCleanUp()
{
    return cleanUpRight() ? cleanUpRight()()
                          : AuditedRecordView::mayRestore(shell::ShellGlobals::loginHandle);
}

} // namespace

void setCleanUpRight(std::function<bool()> right)
{
    cleanUpRight() = std::move(right);
}

QCoro::Task<> RangCleanAudit()
{
    if (!mayCleanUp()) {
        const QString key = QStringLiteral("AccessRestricted");
        // When the rights could not be read, that warning replaces the access message, so the user
        // sees only one of them.
        const bool warned = co_await seclib::warnUnreadableRights();
        if (!warned)
            co_await seclib::ds_SecwinMessage(key);
        // Set before leaving, so the caller finds 2 as the answer although no window opened.
        rt::Context::current().resposta = 2;
        co_return;
    }
    co_await shell::runSelection(cleanAuditWindow());
}

} // namespace audit
