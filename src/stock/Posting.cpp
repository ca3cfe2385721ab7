/*
 * Runs a posting's steps as one transaction and reports how it ended. post opens the files and
 * sets the deadline, runPosting begins, checks the room, runs the steps and commits, and post then
 * releases the files before it shows a warning or notice. Nothing is shown between begin and
 * commit, so a message left on screen keeps no other station waiting on this transaction.
 */
#include "stock/Posting.h"

#include "stock/RebuildLock.h"

#include "data/FileUse.h"
#include "data/opening/SaveErrorAndRollback.h"
#include "data/opening/ShowFileWarning.h"
#include "data/opening/TakeDataFile.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/LockWaitLimit.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Decimal.h"
#include "platform/win/Message.h"

namespace stock {

namespace {

// Only the first `count` files were taken: when the third fails to open, its index 2 releases the
// two before it.
void release(const std::vector<files::DataFile *> &taken, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        data::FileUse::release(*taken[i]);
}

} // namespace

PostingOutcome runPosting(const Posting &posting,
                          std::optional<std::chrono::steady_clock::time_point> lockDeadline)
{
    bool begun = false;
    {
        // The limit lives only in this block, so it covers the start of the transaction and not
        // the steps.
        std::optional<files::LockWaitLimit> limit;
        if (lockDeadline)
            limit.emplace(*lockDeadline);
        begun = files::logout(postingLockTimeoutSeconds, posting.written);
    }
    if (!begun) {
        data::SaveErrorAndRollback();
        return PostingOutcome::failed(warning::transaction, QStringLiteral("Gravando"),
                                      posting.label);
    }
    // Inside the transaction: a rebuild taking the room now waits for this posting.
    if (posting.room && RebuildLock::busy(posting.room(), QString())) {
        // No file error to keep here, so a plain rollback, and the clerk gets a notice instead of
        // a numbered warning.
        files::rollback();
        PostingOutcome refused;
        refused.result = 1;
        refused.notice = RebuildLock::busyMessage();
        return refused;
    }
    PostingRun run(posting.fromForm);
    bool done = false;
    try {
        done = posting.steps(run);
    } catch (const rt::DecimalOverflow &) {
        // A sum or product beyond any field: refused like a value that does not fit.
        run.failNotRepresentable(*posting.written.front(), posting.label);
    }
    if (!done) {
        // A step that failed through PostingRun has usually rolled back already. One that returned
        // false without an outcome gets the general update warning.
        if (files::inTransaction())
            data::SaveErrorAndRollback();
        return run.failed() ? run.outcome()
                            : PostingOutcome::failed(warning::update, posting.label);
    }
    if (!files::commit()) {
        data::SaveErrorAndRollback();
        return PostingOutcome::failed(warning::update, posting.label);
    }
    return {};
}

QCoro::Task<int> post(const Posting &posting)
{
    // The lock time-out is the posting's, its files' opening included: a file another
    // station holds whole costs it no more than a busy transaction would.
    data::OpenOptions options;
    // One deadline for everything: if opening the files takes 1.5 of the 2 seconds, the
    // transaction may wait only the remaining 0.5.
    options.lockDeadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(postingLockTimeoutSeconds);
    for (size_t i = 0; i < posting.taken.size(); ++i) {
        const bool open = co_await data::TakeDataFile(*posting.taken[i], options);
        if (!open) {
            release(posting.taken, i);
            co_return 1;
        }
    }
    const PostingOutcome outcome = runPosting(posting, options.lockDeadline);
    release(posting.taken, posting.taken.size());
    // A numbered warning goes before a notice; a saved posting has neither and shows nothing.
    if (outcome.warning != 0)
        co_await data::ShowFileWarning(outcome.warning, outcome.text1, outcome.text2);
    else if (!outcome.notice.isEmpty())
        co_await win::message(outcome.notice);
    co_return outcome.result;
}

} // namespace stock
