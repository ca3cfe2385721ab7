/*
 * Reads an audit file from end to end in entry number order and changes nothing; the two processes
 * share one helper and differ in the file and the name they pass.
 */
#include "audit/AuditReprocess.h"

#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "platform/files/view/View.h"
#include "shell/run/RunProcess.h"

namespace audit {

namespace {

QCoro::Task<> reprocessAuditFile(files::File<data::AuditRecord> &file, const QString &name)
{
    shell::run::ProcessDeclaration process;
    process.name = name;
    process.files = {&file};
    process.primary = &file;
    process.fileLabel = file.label(); // "Audit" or "AuditBck"
    process.readErrorFails = true;
    process.view = [&file](files::View &view) {
        view.setOrder(file.layout().keyIndex(u"BYINTNUMBER"));
    };
    // Asks for the next record without looking at this one; the row needs no work of its own.
    process.row = [] { return shell::run::ProcessDeclaration::Step::Next; };
    co_await shell::run::runProcess(process);
}

} // namespace

// The coroutine awaits the helper, so `name`, passed by reference, lives until the run ends.
QCoro::Task<> ReprocessExposedKey()
{
    const QString name = QStringLiteral("ReprocessExposedKey");
    co_await reprocessAuditFile(data::Audit, name);
}

QCoro::Task<> ReprocessExposedKeyBck()
{
    const QString name = QStringLiteral("ReprocessExposedKeyBck");
    co_await reprocessAuditFile(data::AuditBck, name);
}

} // namespace audit
