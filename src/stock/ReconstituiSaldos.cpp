/*
 * Lets the user choose a stock room and period, then rebuilds that room's balances under an
 * exclusive lock. ReconstituiSaldos opens the selection window, which runs runBalanceRebuild; that
 * takes the chosen ranges from the shared SelectionRanges and hands them to runLockedRebuild.
 * There the lock comes first, then the sweep of dead work folders, then a BalanceRebuild in a new
 * folder that calls back into the lock as it works. The result is empty for a refused lock, else
 * whether the run finished.
 */
#include "stock/ReconstituiSaldos.h"

#include "stock/AverageConversion.h"
#include "stock/BalanceRebuild.h"
#include "stock/CostPriceConversion.h"
#include "stock/DaySumsConversion.h"
#include "stock/NfePriceConversion.h"
#include "stock/RebuildLock.h"
#include "stock/RebuildWorkFolder.h"
#include "stock/RestOpeningConversion.h"

#include "data/files/FILIAIS.h"
#include "platform/rt/Context.h"
#include "platform/rt/OwnedTempFolder.h"
#include "platform/rt/PrivateTempFolder.h"
#include "platform/win/Message.h"
#include "platform/win/NamedProcedures.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/RangeEntries.h"
#include "shell/run/SelectionWindow.h"

namespace stock {

namespace {

const shell::SelectionDeclaration &rebuildSelection()
{
    // Built on the first call and kept, so the returned reference stays valid while the selection
    // coroutine is suspended.
    static const shell::SelectionDeclaration declaration = [] {
        using data::FILIAIS;
        using shell::SelectionRanges;
        shell::SelectionDeclaration d;
        d.procedure = QStringLiteral("ReconstituiSaldos");
        d.title = QStringLiteral("Seleção para RECONSTITUIÇÃO dos SALDOS");
        d.files = {&FILIAIS};
        d.entries = {shell::roomRangeEntry("?Numero1", "Trevolandime:", "Limite menor",
                                           SelectionRanges::Numero1, "?LookupButton",
                                           "?LOC:FILIAL_1"),
                     shell::dateRangeEntry("?Data1", "Data, de:", SelectionRanges::Data1),
                     shell::dateRangeEntry("?Data2", "Até:", SelectionRanges::Data2)};
        d.runs = {runBalanceRebuild};
        d.notes = {
            {QStringLiteral("?Note"),
             QStringLiteral(
                 "ATENÇÃO: Antes de processar esta rotina não esqueça de fazer um backup.")}};
        return d;
    }();
    return declaration;
}

} // namespace

QString rebuildStation()
{
    return RebuildLock::thisProcess();
}

QCoro::Task<std::optional<bool>> runLockedRebuild(quint32 room, int32_t from, int32_t to,
                                                  std::function<void(BalanceRebuild &)> prepare,
                                                  std::function<QCoro::Task<bool>()> whileBusy)
{
    RebuildLock lock;
    const QString station = rebuildStation();
    while (!lock.acquire(room, station)) {
        // Waiting makes sense for a live run alone: a lock file that cannot be written ends in the
        // message below, even when `whileBusy` is given.
        if (whileBusy && lock.refusedBusy()) {
            if (co_await whileBusy())
                continue;
            co_return std::nullopt;
        }
        const QString refused = lock.error();
        co_await win::message(refused);
        co_return std::nullopt;
    }
    // A stale room's run may only be stopped: its folder goes once its process is gone.
    removeDeadRebuildWorkFolders();
    rt::OwnedTempFolder work(rebuildWorkPrefix()); // this run's own WORK_3
    bool done = false;
    if (!work.isValid()) {
        const QString text = QStringLiteral("WORK_3: ") + work.errorString();
        co_await win::message(text);
    } else {
        // The callbacks hold `lock` by reference; it is declared before `rebuild` and outlives it.
        BalanceRebuild rebuild(room, from, to, work.path());
        rebuild.heartbeat = [&lock] { return lock.beat(); };
        rebuild.roomHeld = [&lock] { return lock.holds(); };
        if (prepare)
            prepare(rebuild);
        done = co_await rebuild.run();
    }
    lock.release();
    co_return done;
}

QCoro::Task<> runBalanceRebuild()
{
    const auto done =
        co_await runLockedRebuild(quint32(shell::SelectionRanges::Numero1),
                                  shell::SelectionRanges::Data1, shell::SelectionRanges::Data2);
    // 1 stands for a finished run; a failed run and a refused lock both give 2.
    rt::Context::current().resposta = done.value_or(false) ? 1 : 2;
    // An empty result has already shown its refusal in runLockedRebuild, so a second message is
    // left out.
    if (!done || *done)
        co_return;
    // Running again does not help while the work folder is refused: say what does.
    QString error;
    rt::PrivateTempFolder::Problem problem = rt::PrivateTempFolder::Problem::None;
    // Called for `problem` alone, from which the advice is made; the returned path is not used.
    rt::PrivateTempFolder::path(error, problem);
    const QString advice = rt::PrivateTempFolder::advice(problem);
    const QString interrupted =
        advice.isEmpty()
            ? QStringLiteral("Reconstituição interrompida: processe-a novamente.")
            : QStringLiteral("Reconstituição interrompida. %1 e processe-a novamente.").arg(advice);
    co_await win::message(interrupted);
}

QCoro::Task<> ReconstituiSaldos()
{
    co_await shell::runSelection(rebuildSelection());
}

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("ReconstituiSaldos"), ReconstituiSaldos);
    // A repeated call adds the procedure name again but registers the conversions once, in the
    // order their comments require.
    static bool converting = false;
    if (!converting) {
        registerDaySumsConversion();
        registerAverageConversion(); // after the day sums: it recomputes from them
        registerRestOpeningConversion();
        registerNfePriceConversion();  // after the openings: it closes days from them
        registerCostPriceConversion(); // after the day values: the cost prices alone
    }
    converting = true;
}

} // namespace stock
