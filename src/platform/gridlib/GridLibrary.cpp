/*
 * Supplies the services a grid run calls on: the settings dialog, the interruption question,
 * column placement and a few fixed answers. The dialog and the question each go to a replacement
 * function held in a static when one is set, and otherwise show the library's own window or
 * message. Ask_RptSettings runs its dialog in a separate context and suspends the caller on a
 * latch until the answer is in.
 */
#include "platform/gridlib/GridLibrary.h"

#include "platform/gridlib/SettingsWindow.h"
#include "platform/rt/CoroutineFrameWarning.h"
#include "platform/win/Contexts.h"
#include "platform/win/Latch.h"
#include "platform/win/Message.h"

#include <QDir>
#include <memory>

TREV_COROUTINE_FRAMES_BEGIN

namespace gridlib {

namespace {

SettingsDialog &settingsDialog()
{
    static SettingsDialog dialog;
    return dialog;
}

InterruptQuestion &interruptQuestion()
{
    static InterruptQuestion question;
    return question;
}

// What the dialog's context hands back to the waiting run.
struct SettingsAnswer
{
    GridSettings settings;
    bool accepted = false;
    win::Latch done;
};

QCoro::Task<bool> runSettingsWindow(GridSettings &settings)
{
    // The window lives in the coroutine's frame, so it survives the suspension until closed()
    // completes.
    SettingsWindow window(settings);
    window.open();
    co_await window.closed();
    co_return window.accepted();
}

} // namespace

QString &libraryFolder()
{
    static QString folder;
    return folder;
}

bool A_DuplThread()
{
    return true;
}

rt::Decimal InitTotal(const GridSettings &)
{
    return rt::Decimal();
}

QCoro::Task<bool> Ask_RptSettings(GridSettings &settings, QString folder)
{
    // Both contexts hold this answer through a shared_ptr, so it lives as long as either needs it.
    // The dialog edits the copy inside, and a cancelled one leaves the caller's settings
    // untouched.
    auto answer = std::make_shared<SettingsAnswer>();
    answer->settings = settings;
    win::Contexts::start([answer, folder]() -> QCoro::Task<> {
        // A copy, so that setSettingsDialog() can replace the stored function while this one is
        // still suspended.
        const SettingsDialog dialog = settingsDialog();
        bool accepted = false;
        if (dialog)
            accepted = co_await dialog(answer->settings);
        else
            accepted = co_await runSettingsWindow(answer->settings);
        if (accepted && !answer->settings.save(folder)) {
            // The run still uses the choices; the user must know they were not kept.
            const QString text =
                QStringLiteral("Não foi possível gravar as configurações da grade em %1.||"
                               "Elas valem só para este relatório.")
                    .arg(QDir::toNativeSeparators(GridSettings::fileIn(folder)));
            const QString title = QStringLiteral("Aviso");
            co_await win::message(text, title, win::Icon::Warning);
        }
        // Must be set before the latch opens, because the waiting run reads it on resuming.
        answer->accepted = accepted;
        answer->done.open();
    });
    co_await answer->done.wait();
    if (answer->accepted)
        settings = answer->settings;
    co_return answer->accepted;
}

bool PosnCols(std::vector<CrossTabColumn> &columns, int available)
{
    int pos = 0;
    // Widths 300, 200 and 250 are placed at 0, 300 and 500. Positions are written even when the
    // result is false for lack of available width.
    for (CrossTabColumn &column : columns) {
        column.pos = pos;
        column.numberPos = pos;
        pos += column.width;
    }
    return !columns.empty() && available > 0;
}

bool CTFitToPage(int, bool &)
{
    return true;
}

int CTMax(int a, int b)
{
    return a > b ? a : b;
}

void setSettingsDialog(SettingsDialog dialog)
{
    settingsDialog() = std::move(dialog);
}

QCoro::Task<int> User_Interrupt(int goOn, int phase)
{
    if (const InterruptQuestion question = interruptQuestion()) {
        const int answer = co_await question(goOn, phase);
        co_return answer;
    }
    if (phase == 1) {
        const int choice = co_await win::message(
            QStringLiteral("Interromper a leitura da grade?"), QStringLiteral("Questão"),
            win::Icon::Question, QStringLiteral("&Abandonar|&Imprimir o lido|&Continuar"), 3);
        // A choice other than the first two returns the caller's own goOn, so continuing does not
        // alter the run's state.
        co_return choice == 1 ? 99 : choice == 2 ? 2 : goOn;
    }
    const int choice = co_await win::message(QStringLiteral("Abandonar a impressão da grade?"),
                                             QStringLiteral("Questão"), win::Icon::Question,
                                             QStringLiteral("&Abandonar|&Continuar"), 2);
    co_return choice == 1 ? 99 : goOn;
}

void setUserInterrupt(InterruptQuestion question)
{
    interruptQuestion() = std::move(question);
}

} // namespace gridlib

TREV_COROUTINE_FRAMES_END
