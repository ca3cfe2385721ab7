#include "inventory/RoomCascadeProcess.h"

#include "data/integrity/CascadeMemberTable.h"
#include "data/integrity/CascadeRoutines.h"
#include "data/integrity/DeleteCascade.h"
#include "data/opening/FileErrorState.h"
#include "data/opening/SavedFileError.h"
#include "data/opening/ShowFileWarning.h"
#include "platform/files/DataFile.h"
#include "platform/rt/Context.h"
#include "shell/run/RunProcess.h"

namespace inventory {

RoomCascadeProcess::RoomCascadeProcess(files::DataFile &file, QString name, QString userText,
                                       QString label)
    : m_file(file)
{
    m_process.name = std::move(name);
    m_process.userText = std::move(userText);
    m_process.fileLabel = std::move(label);
    m_process.primary = &file;
    // The cascade writes the children too: they stay open for the whole run.
    m_process.files = data::UpdateTransactionFiles(file);
    m_process.row = [this] { return row(); };
    m_process.resume = [this] { return resume(); };
    m_process.ended = [this](const shell::run::RunEngine &engine) {
        m_cancelled = engine.outcome() == shell::run::Outcome::Cancelled;
    };
}

shell::run::ProcessDeclaration::Step RoomCascadeProcess::row()
{
    using Step = shell::run::ProcessDeclaration::Step;
    const data::CascadeMember *member = data::CascadeMemberTable::instance().deleteMember(m_file);
    if (!member) {
        m_failure = data::CascadeOutcome::failed(17, m_file.label());
        return Step::Hold;
    }
    const data::CascadeOutcome outcome = data::DeleteCascade::run(*member, beforeDelete);
    if (outcome.result == 0)
        return Step::Next;
    m_failure = outcome;
    return Step::Hold; // the warning waits until the slice is over
}

QCoro::Task<bool> RoomCascadeProcess::resume()
{
    const data::CascadeOutcome failure = m_failure;
    // The cascade's warning shows the failure's cause and clears it: the run's own warning
    // after it names the same cause, or is not shown at all rather than empty.
    data::SavedFileError cause = data::SavedFileError::ofCurrentContext();
    if (!cause.isSet())
        cause.save(data::FileErrorState::current());
    co_await data::ShowCascadeOutcome(failure);
    // A refusal's notice names its cause; a failure gets the run's own warning too.
    if (failure.notice.isEmpty() && cause.isSet()) {
        data::SavedFileError::ofCurrentContext() = cause;
        co_await data::ShowFileWarning(31, QStringLiteral("Process:View"),
                                       QStringLiteral("Delete"));
    }
    co_return false;
}

QCoro::Task<> RoomCascadeProcess::run()
{
    const bool ran = co_await shell::run::runProcess(m_process);
    // Set either way: an answer left by a lookup in the selection window must not read
    // as a cancel. A failed run stops what follows as a cancel does.
    rt::Context::current().resposta = !ran || m_cancelled || !m_failure.notice.isEmpty() ? 2 : 0;
}

} // namespace inventory
