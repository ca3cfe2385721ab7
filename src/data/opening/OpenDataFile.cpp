/*
 * Opens a data file step by step through an OpenTarget and decides from each error code whether to
 * convert, create, rebuild keys or give up. Every path ends in true with the file open, or in
 * false after a warning. convert answers the other way round, true meaning not converted, hence
 * the notConverted names.
 */
#include "OpenDataFile.h"

#include "data/opening/OpenTarget.h"
#include "data/opening/ShowFileWarning.h"

#include "data/opening/FileWarning.h"

#include "platform/files/BusyText.h"
#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/LockWaitLimit.h"
#include "platform/win/Message.h"

namespace data {

namespace {

// The target's error is read at the call, so warn must come before any further step on the target.
QCoro::Task<int> warn(OpenTarget &target, int number)
{
    return ShowFileWarningWithError(number, target.name(), QString(), target.error());
}

// Codes for which failOpen still tries a conversion before reporting failure.
bool mayBeOlderLayout(int code)
{
    return code == files::InvalidDataFile || code == files::InvalidKeyFile ||
           code == files::MemoFileMissing;
}

// The last resort: the file cannot be opened at all. Only the procedure that asked for
// it ends; the program and every other window go on (a halt here closed them all, and
// their typing with them, over one file another station held for a moment).
QCoro::Task<bool> failOpen(OpenTarget &target, int code, int mode)
{
    FileErrorState error = target.error();
    if (mayBeOlderLayout(code)) {
        const bool notConverted = co_await target.convert(mode);
        if (!notConverted)
            co_return true;
        // A conversion that could not even start leaves no error of its own: the
        // opening's is still the cause.
        if (const FileErrorState after = target.error(); after.code != 0)
            error = after;
    }
    co_await ShowFileFailure(target.name(), std::move(error));
    co_return false;
}

} // namespace

// A lock gets its own wording and bypasses the numbered warning, so a saved error is neither shown
// nor cleared on that path.
QCoro::Task<> ShowFileFailure(QString name, FileErrorState error)
{
    if (error.code == files::FileLocked) {
        QString text = files::busyText(name);
        co_await win::message(std::move(text), FileWarning::compose(30, {}, {})->caption,
                              win::Icon::Warning);
        co_return;
    }
    co_await ShowFileWarningWithError(30, std::move(name), QString(), std::move(error));
}

QCoro::Task<bool> CreateAndOpenFile(OpenTarget &target, int mode)
{
    if (target.create() != 0) {
        co_await warn(target, 4);
        co_return false;
    }
    if (target.open(mode) != 0) {
        co_await warn(target, 5);
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> OpenDataFile(OpenTarget &target, OpenOptions options)
{
    const int mode = options.shared ? files::ReadWriteShared : options.openMode;
    int code = 0;
    {
        // The limit lives only in this block: it covers both tries and is gone before any box or
        // conversion waits.
        std::optional<files::LockWaitLimit> limit;
        if (options.lockDeadline)
            limit.emplace(*options.lockDeadline);
        code = target.open(mode);
        if (code == files::FileLocked) {
            target.recover();
            code = target.open(mode);
        }
    }

    switch (code) {
    case files::NoError:
    case files::FileAlreadyOpen:
        co_return true;
    // Conversion is tried before creation, since creating first would put an empty file in place
    // of data that could still be converted.
    case files::FileNotFound: {
        const bool notConverted = co_await target.convert(mode);
        if (!notConverted)
            co_return true;
        // Leaves the switch with the code unchanged, so failOpen reports the missing file.
        if (options.noCreate)
            break;
        if (options.create) {
            const bool open = co_await CreateAndOpenFile(target, mode);
            co_return open;
        }
        co_await warn(target, 4);
        co_return false;
    }
    case files::KeysMustBeRebuilt: {
        const int answer = co_await warn(target, 2);
        if (answer != win::Button::Yes)
            co_return false;
        if (target.buildKeys() != 0) {
            co_await warn(target, 3);
            co_return false;
        }
        // Rebuilding does not count as opening; this new code decides the outcome below the
        // switch.
        code = target.open(mode);
        break;
    }
    case files::LayoutMismatch: {
        const bool notConverted = co_await target.convert(mode);
        if (!notConverted)
            co_return true;
        co_await warn(target, 1);
        co_return false;
    }
    default:
        break;
    }
    if (code == files::NoError)
        co_return true;
    const bool open = co_await failOpen(target, code, mode);
    co_return open;
}

} // namespace data
