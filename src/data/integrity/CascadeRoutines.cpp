/*
 * Wraps the delete and update cascades in the steps around a transaction: look up the member, take
 * the child files, run the cascade, release the files, then show the outcome. Files are opened
 * before the transaction and messages shown after it, because both may wait. Callers with a
 * transaction of their own do these steps themselves: TakeUpdateChildren, CascadeUpdateWithin,
 * ReleaseUpdateChildren, then ShowCascadeOutcome.
 */
#include "data/integrity/CascadeRoutines.h"

#include "data/FileUse.h"
#include "data/integrity/CascadeMemberTable.h"
#include "data/integrity/DeleteCascade.h"
#include "data/integrity/RelationTable.h"
#include "data/integrity/SavedLinkKeys.h"
#include "data/integrity/UpdateCascade.h"
#include "data/opening/ShowFileWarning.h"
#include "data/opening/TakeDataFile.h"

#include "platform/files/DataFile.h"
#include "platform/win/Message.h"

#include <vector>

namespace data {

namespace {

// Takes the files of the parent's cascade; false when one could not be opened (those already taken
// are released).
QCoro::Task<bool> takeCascadeFiles(const std::vector<files::DataFile *> &taken)
{
    for (size_t i = 0; i < taken.size(); ++i) {
        const bool open = co_await TakeDataFile(*taken[i]);
        if (!open) {
            // File i was not taken, so only those before it are given back: if the third of four
            // fails, i is 2 and files 0 and 1 are released.
            for (size_t j = 0; j < i; ++j)
                FileUse::release(*taken[j]);
            co_return false;
        }
    }
    co_return true;
}

void releaseCascadeFiles(const std::vector<files::DataFile *> &taken)
{
    for (auto *file : taken)
        FileUse::release(*file);
}

// A notice wins over a numbered warning. With neither, as after a success, nothing is shown.
QCoro::Task<> tell(const CascadeOutcome &outcome)
{
    if (!outcome.notice.isEmpty())
        co_await win::message(outcome.notice, QString(), win::Icon::Warning);
    else if (outcome.warning != 0)
        co_await ShowFileWarning(outcome.warning, outcome.text1, outcome.text2);
}

} // namespace

QCoro::Task<int> CascadeDelete(files::DataFile &file)
{
    const CascadeMember *member = CascadeMemberTable::instance().deleteMember(file);
    if (!member)
        co_return 1;
    const auto taken = RelationTable::instance().transactionFiles(file);
    const bool ready = co_await takeCascadeFiles(taken);
    if (!ready)
        co_return 1;
    // A plain call without co_await, so this coroutine cannot be suspended while the transaction
    // is open.
    const CascadeOutcome outcome = DeleteCascade::run(*member);
    // Released before the message, so the files are not held while the user reads it.
    releaseCascadeFiles(taken);
    co_await tell(outcome);
    co_return outcome.result;
}

QCoro::Task<int> CascadeUpdate(files::DataFile &file, int showRefreshNotice)
{
    const CascadeMember *member = CascadeMemberTable::instance().updateMember(file);
    if (!member)
        co_return 1;
    const auto taken = RelationTable::instance().transactionFiles(file);
    const bool ready = co_await takeCascadeFiles(taken);
    if (!ready)
        co_return 1;
    const CascadeOutcome outcome = UpdateCascade::run(*member, showRefreshNotice != 0);
    releaseCascadeFiles(taken);
    co_await tell(outcome);
    co_return outcome.result;
}

std::vector<files::DataFile *> UpdateTransactionFiles(files::DataFile &file)
{
    // The file itself comes first, since transactionFiles gives only the files below it.
    std::vector<files::DataFile *> covered{&file};
    for (auto *child : RelationTable::instance().transactionFiles(file))
        covered.push_back(child);
    return covered;
}

// After true the caller owes one ReleaseUpdateChildren; after false it owes none, as the files
// already taken have been released.
QCoro::Task<bool> TakeUpdateChildren(files::DataFile &file)
{
    const auto taken = RelationTable::instance().transactionFiles(file);
    const bool ready = co_await takeCascadeFiles(taken);
    co_return ready;
}

void ReleaseUpdateChildren(files::DataFile &file)
{
    releaseCascadeFiles(RelationTable::instance().transactionFiles(file));
}

CascadeOutcome CascadeUpdateWithin(files::DataFile &file, int showRefreshNotice)
{
    const CascadeMember *member = CascadeMemberTable::instance().updateMember(file);
    if (!member) {
        // Result 1 with no warning and no notice, so ShowCascadeOutcome stays silent.
        CascadeOutcome none;
        none.result = 1;
        return none;
    }
    return UpdateCascade::runWithin(*member, showRefreshNotice != 0);
}

// Takes the outcome by value, so the coroutine keeps its own copy while the message is open.
QCoro::Task<> ShowCascadeOutcome(CascadeOutcome outcome)
{
    co_await tell(outcome);
}

void SaveLinkKeys(files::DataFile &file)
{
    SavedLinkKeys::ofCurrentContext().save(file);
}

} // namespace data
