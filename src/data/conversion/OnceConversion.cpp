/*
 * Runs data conversions that are to happen once, noting a finished one by name in CONVLOG.
 * RunOnceConversions() goes through ItemCodeCase and then the added ones; RunOnceConversion()
 * takes the files, shows the progress window and calls runBatch() until it reports Done. A batch
 * is one transaction, and the log entry goes in with the last one. Between batches control returns
 * to the event loop. A conversion that does not end done is remembered for this start, and those
 * that build on it are skipped.
 */
#include "data/conversion/OnceConversion.h"

#include "data/FileUse.h"
#include "data/conversion/ConversionMessages.h"
#include "data/conversion/ConversionProgress.h"
#include "data/conversion/ConversionWindow.h"
#include "data/conversion/ItemCodeCase.h"
#include "data/files/CONVLOG.h"
#include "data/files/CONVPROG.h"
#include "data/opening/FileErrorState.h"
#include "data/opening/TakeDataFile.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/SqliteErrors.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/win/Latch.h"
#include "platform/win/Message.h"

#include <QCoro/QCoroTimer>
#include <chrono>

namespace data {

namespace {

constexpr int conversionLockSeconds = 1; // as every file conversion

// A static inside the function is made at the first call, so a conversion can be added even while
// other static objects are still being set up.
std::vector<std::function<std::unique_ptr<OnceConversion>()>> &addedConversions()
{
    static std::vector<std::function<std::unique_ptr<OnceConversion>()>> added;
    return added;
}

// Uses the CONVLOG record as its search key, so whatever that record held is lost.
bool logged(const QString &name)
{
    auto &log = CONVLOG.rec();
    log.clear();
    log.NOME = name;
    return CONVLOG.get(log.CHAVE_01);
}

// Must run inside the last batch's transaction: the log entry appears and the running count goes
// together, or neither does. The count is left alone when the entry cannot be added.
bool addLog(const OnceConversion &conversion)
{
    const rt::DayAndTime now = rt::now();
    auto &log = CONVLOG.rec();
    log.clear();
    log.NOME = conversion.name();
    log.DATA = now.day;
    log.HORA = now.time;
    log.REGISTROS = qint32(conversion.changed());
    log.RESUMO = conversion.summary();
    return CONVLOG.add() && ConversionProgress::forget(conversion.name());
}

// The files every conversion writes besides its own: its log and its running count.
std::vector<files::DataFile *> withLogFiles(std::vector<files::DataFile *> files)
{
    files.push_back(&CONVLOG);
    files.push_back(&CONVPROG);
    return files;
}

// Takes the files it needs; releases them when it goes.
class TakenFiles
{
public:
    // Releases just the files that were really taken: if the third cannot be had, the first two
    // are given back.
    ~TakenFiles()
    {
        for (files::DataFile *file : m_taken)
            FileUse::release(*file);
    }
    QCoro::Task<bool> take(const std::vector<files::DataFile *> &list)
    {
        for (files::DataFile *file : list) {
            if (!co_await TakeDataFile(*file))
                co_return false;
            m_taken.push_back(file);
        }
        co_return true;
    }

private:
    std::vector<files::DataFile *> m_taken;
};

// Busy is kept apart from Failed because a locked file can be tried again, while any other error
// ends the run.
enum class Batch
{
    More,
    Done,
    Failed,
    Busy
};

Batch runBatch(OnceConversion &conversion)
{
    files::Transaction transaction(withLogFiles(conversion.files()), conversionLockSeconds);
    if (!transaction.active())
        return files::errorCode() == files::FileLocked ? Batch::Busy : Batch::Failed;
    // Asked again inside the transaction, as the first check in RunOnceConversion() was made
    // without one. Nothing has been written at this point, so returning without a commit loses
    // nothing.
    if (logged(conversion.name())) // another station ran it meanwhile
        return Batch::Done;
    const OnceConversion::Progress progress = conversion.step();
    if (progress == OnceConversion::Progress::Failed)
        return Batch::Failed; // rolled back as the transaction goes
    // The entry is written before the commit, so a stop at this point cannot leave the last
    // changes stored without their log entry.
    if (progress == OnceConversion::Progress::Done && !addLog(conversion)) {
        // An error file already named is kept; CONVLOG stands in only when there is none.
        files::setErrorFile(files::errorFile().isEmpty() ? CONVLOG.label() : files::errorFile());
        return Batch::Failed;
    }
    // A commit that meets a lock also counts as Busy. The batch is then undone, and the conversion
    // has to repeat it.
    if (!transaction.commit())
        return files::errorCode() == files::FileLocked ? Batch::Busy : Batch::Failed;
    return progress == OnceConversion::Progress::Done ? Batch::Done : Batch::More;
}

} // namespace

// By default there is nothing to do before the batches. An override that returns false ends the
// conversion before the first of them.
QCoro::Task<bool> OnceConversion::work()
{
    co_return true;
}

void addOnceConversion(std::function<std::unique_ptr<OnceConversion>()> make)
{
    addedConversions().push_back(std::move(make));
}

QCoro::Task<bool> RunOnceConversion(OnceConversion &conversion)
{
    // Kept before the first wait, because another context may be the current one when the
    // coroutine goes on.
    rt::Context &context = rt::Context::current();
    TakenFiles taken;
    if (!co_await taken.take(withLogFiles(conversion.files())))
        co_return false;
    // Read only after the files are taken, CONVLOG among them. A conversion already logged counts
    // as done and shows no window.
    if (logged(conversion.name()))
        co_return true;

    ConversionWindow window(conversion.name());
    window.setTotal(conversion.total());
    window.show();
    // Both callbacks refer to the local window, so they are cleared as soon as work() ends and
    // cannot be called after the window is gone.
    conversion.waiting = [&window](const QString &text) { window.setWaiting(text); };
    conversion.progressed = [&window, &conversion] { window.setCopied(conversion.processed()); };
    const bool worked = co_await conversion.work();
    conversion.waiting = nullptr;
    conversion.progressed = nullptr;
    if (!worked) {
        // finish() has to come first, since the window refuses to close while it believes the copy
        // is running.
        window.finish();
        window.close();
        co_return false;
    }
    Batch batch = Batch::More;
    while (batch != Batch::Done) {
        batch = runBatch(conversion);
        // Told before the count is shown, so that the conversion knows about a rollback before it
        // is asked for anything else. Busy and Failed both count as not committed.
        conversion.batchEnded(batch == Batch::More || batch == Batch::Done);
        window.setCopied(conversion.processed());
        if (batch == Batch::Busy) {
            const QString file =
                files::errorFile().isEmpty() ? conversion.name() : files::errorFile();
            // On a yes the loop goes round again, since Busy is not Done, and the same batch is
            // tried once more.
            if (!co_await askRetryFileInUse(file))
                break; // it runs again at the next start
        } else if (batch == Batch::Failed) {
            const QString file =
                files::errorFile().isEmpty() ? conversion.name() : files::errorFile();
            co_await showConversionError(conversionErrorDetail(FileErrorState::current(), file));
            break;
        }
        // Between batches no transaction is open: let the other windows run.
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        co_await win::returnTo(context);
    }
    window.finish();
    window.close();
    // False after a refused retry or an error; the batches committed before that stay stored.
    co_return batch == Batch::Done;
}

namespace {

// Runs the conversion unless one it builds on failed in this start; `failed` takes its
// name when it does not end done.
QCoro::Task<> runUnlessGroundworkFailed(OnceConversion &conversion, QStringList &failed)
{
    // A skipped conversion is added to the list too, so the effect carries on: if A fails, B that
    // builds on A is skipped, and so is C that builds on B. This relies on a conversion running
    // after those it builds on.
    for (const QString &needed : conversion.buildsOn()) {
        if (failed.contains(needed)) {
            failed << conversion.name();
            co_return;
        }
    }
    if (!co_await RunOnceConversion(conversion))
        failed << conversion.name();
}

} // namespace

QString conversionCancelText()
{
    return QStringLiteral("Cancela encerra o programa.");
}

// False only when a conversion was cancelled, which ends the program. One that merely failed does
// not stop the others or the start.
QCoro::Task<bool> RunOnceConversions()
{
    QStringList failed;
    ItemCodeCase itemCodes;
    co_await runUnlessGroundworkFailed(itemCodes, failed);
    for (const auto &make : addedConversions()) {
        // Made just before it runs and destroyed before the next one is made, so two added
        // conversions do not exist side by side here.
        const std::unique_ptr<OnceConversion> conversion = make();
        co_await runUnlessGroundworkFailed(*conversion, failed);
        if (conversion->cancelled) {
            // Every product is as before or wholly converted, and the next start goes on
            // from the last one written, as after a stop.
            co_await win::message(
                QStringLiteral("Conversão \"%1\" cancelada: os produtos já convertidos ficam "
                               "gravados e os demais como estavam; ela continua na próxima "
                               "abertura do programa.|O programa será encerrado.")
                    .arg(conversion->name()),
                QStringLiteral("Conversão de Arquivos"), win::Icon::Information);
            co_return false;
        }
    }
    co_return true;
}

} // namespace data
