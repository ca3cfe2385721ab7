#include "shell/run/RunProcess.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "shell/run/IndexWindow.h"
#include "shell/run/ProcessWindow.h"
#include "shell/run/ViewRowSource.h"
#include "shell/run/WorkFolder.h"

#include "shell/ProgramGlobals.h"

#include "data/FileUseGuard.h"
#include "data/opening/ShowFileWarning.h"
#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/ReadSnapshot.h"
#include "platform/files/Transaction.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/win/Message.h"
#include "platform/win/ProcedureScope.h"
#include "ui/ProgressBarClass.h"

#include <QElapsedTimer>

TREV_COROUTINE_FRAMES_BEGIN

namespace shell::run {

namespace {

const QString processPctText = QStringLiteral("% Completados");
constexpr int sliceLockSeconds = 2;

// Warnings wait until the slice is over: no write stays open across a message.
struct ProcessFailure
{
    ProcessDeclaration::Step step = ProcessDeclaration::Step::Next;
    QString error; // the file error of a failed write or slice
};

QString rowFailureText(const ProcessDeclaration &process)
{
    QString text = process.failureText ? process.failureText() : QString();
    return text.isEmpty() ? files::error() : text;
}

RowStep engineStep(const ProcessDeclaration &process, ProcessDeclaration::Step step,
                   ProcessFailure &failure)
{
    switch (step) {
    case ProcessDeclaration::Step::RowFailed:
        failure.step = step;
        failure.error = rowFailureText(process);
        return RowStep::Stop;
    case ProcessDeclaration::Step::Next:
        return RowStep::Next;
    case ProcessDeclaration::Step::Hold:
        return RowStep::Hold;
    case ProcessDeclaration::Step::AddFailed:
        failure.step = step;
        return RowStep::Stop;
    case ProcessDeclaration::Step::WriteFailed:
        failure.step = step;
        failure.error = files::error();
        return RowStep::Stop;
    case ProcessDeclaration::Step::DeleteFailed:
    case ProcessDeclaration::Step::PutFailed:
        failure.step = step;
        return RowStep::Finish;
    }
    return RowStep::Next;
}

QCoro::Task<> showProcessFailure(const ProcessDeclaration &process, const RunEngine &engine,
                                 const ProcessFailure &failure)
{
    if (engine.readFailed())
        co_await data::ShowFileWarningText(35, process.fileLabel);
    switch (failure.step) {
    case ProcessDeclaration::Step::AddFailed:
        co_await data::ShowFileWarningNoText(14);
        break;
    case ProcessDeclaration::Step::DeleteFailed:
        co_await data::ShowFileWarning(31, QStringLiteral("Process:View"),
                                       QStringLiteral("Delete"));
        break;
    case ProcessDeclaration::Step::PutFailed:
        co_await data::ShowFileWarning(31, QStringLiteral("Process:View"), QStringLiteral("Put"));
        break;
    case ProcessDeclaration::Step::WriteFailed: {
        const QString text =
            QStringLiteral("Erro ao gravar: %1|Nada deste lote foi alterado.").arg(failure.error);
        co_await win::message(text, QStringLiteral("Atenção"), win::Icon::Warning);
        break;
    }
    case ProcessDeclaration::Step::RowFailed:
        co_await win::message(failure.error);
        break;
    case ProcessDeclaration::Step::Next:
    case ProcessDeclaration::Step::Hold:
        break;
    }
}

// A run that fails leaves no completion text and answers 2.
bool processFailed(const ProcessDeclaration &process, const RunEngine &engine,
                   const ProcessFailure &failure)
{
    return failure.step == ProcessDeclaration::Step::WriteFailed ||
           failure.step == ProcessDeclaration::Step::RowFailed ||
           (process.readErrorFails && engine.readFailed());
}

// The files a slice writes, as a failed commit names them.
QString sliceFilesText(const ProcessDeclaration &process)
{
    QStringList labels;
    for (const files::DataFile *file : process.sliceFiles)
        labels << file->label();
    return labels.join(QStringLiteral(", "));
}

bool commitSlice(const ProcessDeclaration &process)
{
    if (sliceCommitFault && sliceCommitFault(process))
        return false;
    return files::commit();
}

// One slice of rows, in a transaction of its own when the process declares one.
Outcome processSlice(const ProcessDeclaration &process, RunEngine &engine, ProcessFailure &failure)
{
    if (process.beforeSlice && !process.beforeSlice()) {
        failure.step = ProcessDeclaration::Step::RowFailed;
        failure.error = rowFailureText(process);
        engine.stop();
        return engine.outcome();
    }
    auto step = [&] { return engineStep(process, process.row(), failure); };
    // Batches while the slice lasts: one transaction and one timer event carry many rows.
    QElapsedTimer clock;
    clock.start();
    auto batches = [&] {
        // The batches of a slice read in one snapshot, not one a batch: the read-ahead
        // goes on from batch to batch instead of querying again.
        const files::ReadSnapshot snapshot;
        Outcome outcome = engine.tick(step);
        while (outcome == Outcome::Running && process.sliceMillis > 0 && !engine.held() &&
               failure.step == ProcessDeclaration::Step::Next &&
               clock.elapsed() < process.sliceMillis)
            outcome = engine.tick(step);
        return outcome;
    };
    if (process.sliceFiles.empty())
        return batches();
    if (!files::logout(sliceLockSeconds, process.sliceFiles)) {
        failure.step = ProcessDeclaration::Step::WriteFailed;
        failure.error = files::error();
        engine.stop();
        return engine.outcome();
    }
    const Outcome outcome = batches();
    const bool rowFailed = failure.step == ProcessDeclaration::Step::RowFailed;
    if (!rowFailed && processFailed(process, engine, failure)) {
        files::rollback();
    } else if (process.beforeCommit && !process.beforeCommit()) {
        failure.step = ProcessDeclaration::Step::RowFailed;
        failure.error = rowFailureText(process);
        files::rollback();
        engine.stop();
    } else if (rowFailed) {
        if (!files::commit()) // the rows before the failed one stay
            files::rollback();
    } else if (!commitSlice(process)) {
        failure.step = ProcessDeclaration::Step::WriteFailed;
        failure.error = sliceFilesText(process) + QStringLiteral(": ") + files::error();
        files::rollback();
        engine.fail();
    }
    return engine.outcome() == Outcome::Running ? outcome : engine.outcome();
}

// What the engine of a run that never read sees: no row.
struct NoRows : RowSource
{
    Read next() override { return Read::End; }
};

// A run stopped before its first row: its end is told as a stop with nothing read.
void endUnrun(const ProcessDeclaration &process)
{
    NoRows none;
    RunEngine never(none, 0);
    never.stop();
    if (process.ended)
        process.ended(never);
}

int tickOf(const ProcessDeclaration &process)
{
    return process.tickInterval > 0 ? process.tickInterval : processTickInterval;
}

} // namespace

QCoro::Task<bool> runProcess(const ProcessDeclaration &process)
{
    win::ProcedureScope scope(process.name); // never enqueued: no queue entry of its own
    files::expr::BindScope names;
    SelectionCopy ranges; // taken at the start: other windows may change the shared ones
    ranges.bindInCurrentScope();
    WorkFolder work(process.workFiles); // outlives the files' use below
    if (!co_await work.ready()) {
        endUnrun(process);
        scope.response = 2;
        co_return false;
    }
    if (process.removeFirst)
        process.removeFirst->removeFile(); // the opening below creates it again, empty
    data::FileUseGuard files(process.files);

    const QString indexError =
        co_await buildRunIndex(process.name, process.buildIndex, process.indexText);
    if (!indexError.isEmpty()) {
        // No view is opened and nothing written: the rows read unordered would be
        // taken wrongly (a product written from fragments of its movements).
        co_await indexNotBuilt(
            process.primary->label(), indexError,
            QStringLiteral("O processo foi interrompido: é preciso processá-lo novamente."));
        endUnrun(process);
        scope.response = 2;
        co_return false;
    }

    ViewRowSource source(*process.primary, process.countBytes, process.rowBytes);
    std::unique_ptr<RowSource> declaredRows = process.rows ? process.rows(source) : nullptr;
    // The view's read-ahead is dropped when the event loop turns, after every slice: a
    // batch of a slice's rows decodes no record only to drop it.
    if (!declaredRows && process.quota == 0)
        source.view().setBatchSize(RunEngine::batchSize);
    RunEngine engine(declaredRows ? *declaredRows : source,
                     process.total ? process.total() : source.total());
    engine.setQuota(process.quota);
    // Each process draws its bar in the colours the table of processes gives it.
    const ui::ProgressBarClass::Colors colors = ui::ProgressBarClass::colorsFor(process.name);
    ProcessWindow::Look look;
    look.barColor = colors.bar;
    look.backColor = colors.background;
    ProcessWindow window(process.title, look);
    window.setPercentText(QStringLiteral("0") + processPctText);
    window.setObjectName(process.name);
    window.setUserText(process.userText);
    window.setUserText2(process.userText2);
    engine.percentChanged = [&window](int percent) {
        window.setPercent(percent);
        window.setPercentText(ProcessWindow::percentLine(percent, processPctText));
    };
    process.primary->send(QStringLiteral("QUICKSCAN=on"));

    ProcessFailure failure;
    auto finish = [&]() -> QCoro::Task<> {
        window.setTimer(0);
        co_await showProcessFailure(process, engine, failure);
        if (engine.outcome() == Outcome::Completed && !processFailed(process, engine, failure))
            window.setPercentText(QStringLiteral("Processo Completado"));
        window.close();
    };
    window.on(&window, &win::Window::timer, [&]() -> QCoro::Task<> {
        if (engine.outcome() != Outcome::Running)
            co_return;
        if (processSlice(process, engine, failure) != Outcome::Running) {
            co_await finish();
            co_return;
        }
        if (!engine.held())
            co_return;
        window.setTimer(0); // no slice while the row waits for its answer
        bool again = false;
        if (process.resume)
            again = co_await process.resume();
        if (engine.outcome() != Outcome::Running) // the window was closed meanwhile
            co_return;
        if (again) {
            window.setTimer(tickOf(process));
            co_return;
        }
        engine.stop();
        co_await finish();
    });
    window.on(&window, &ProcessWindow::cancelRequested, [&]() {
        engine.cancel(); // no question: the rows taken so far stay
        window.setTimer(0);
        window.close();
    });
    window.open();
    window.run([&]() -> QCoro::Task<> {
        if (process.view)
            process.view(source.view());
        if (!source.view().open())
            co_await data::ShowFileWarningNoText(36);
        if (engine.start() == Outcome::Empty)
            co_await finish();
        else
            window.setTimer(tickOf(process));
    });
    co_await window.closed();

    process.primary->send(QStringLiteral("QUICKSCAN=off"));
    source.view().close();
    if (process.ended)
        process.ended(engine);
    const Outcome outcome = engine.outcome();
    const bool failed = processFailed(process, engine, failure);
    const bool answered = outcome == Outcome::Completed || outcome == Outcome::Stopped;
    scope.response = answered && !failed ? 1 : 2;
    co_return !failed;
}

} // namespace shell::run

TREV_COROUTINE_FRAMES_END
