/*
 * Loads the work file into the grid in slices, so that the window stays responsive. The step given
 * to window.run opens the view and starts a timer, each tick reads a batch, and Esc merely sets a
 * flag that the tick looks at afterwards. Loading ends through done, which stops the timer and
 * opens the latch the function waits on. The handlers hold references to the function's locals and
 * are disconnected before it returns.
 */
#include "grids/GridLoad.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "shell/run/ProcessDeclaration.h"
#include "shell/run/ProcessWindow.h"
#include "shell/run/RunEngine.h"
#include "shell/run/ViewRowSource.h"

#include "data/FileUseGuard.h"
#include "data/files/WORK_6.h"
#include "data/opening/ShowFileWarning.h"
#include "platform/gridlib/CrossTab.h"
#include "platform/gridlib/GridLibrary.h"
#include "platform/win/Latch.h"

#include <QApplication>
#include <QKeyEvent>

TREV_COROUTINE_FRAMES_BEGIN

namespace grids {

using data::WORK_6;
using shell::run::Outcome;

namespace {

constexpr qint64 gridRecordsPerTick = 1000;
const QString gridPctText = QStringLiteral("% Completados");

// While the work file loads only Esc means something; any other key beeps.
class GridKeyBeep : public QObject
{
public:
    using QObject::QObject;

protected:
    // Answering true swallows the key, so it goes no further than the beep.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape) {
            QApplication::beep();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QCoro::Task<int> loadGridCells(gridlib::CrossTab &tab, shell::run::ProcessWindow &window)
{
    data::FileUseGuard files({&WORK_6});
    shell::run::ViewRowSource source(WORK_6, true);
    source.view().setOrder(QString()); // record order
    shell::run::RunEngine engine(source, source.total());
    // The quota counts bytes: with records of 200 bytes a tick reads 200,000.
    engine.setQuota(gridRecordsPerTick * WORK_6.layout().recordSize);
    engine.percentChanged = [&window](int percent) {
        window.setPercent(percent);
        window.setPercentText(shell::run::ProcessWindow::percentLine(percent, gridPctText));
    };
    window.setWindowTitle(QStringLiteral("Lendo Arquivo"));
    window.setPercentText(QStringLiteral("0") + gridPctText);
    window.setUserText(QStringLiteral("Pressione Esc para Cancelar"));
    WORK_6.send(QStringLiteral("QUICKSCAN=on"));

    int goOn = 2;
    bool interrupted = false;
    win::Latch loaded;
    // A blank row text still answers Next, so the record is passed over and the reading goes on.
    auto step = [&tab] {
        const auto &wk = WORK_6.rec();
        if (!wk.NOMEPRODUTO.clipped().isEmpty())
            tab.loadCell(wk.PRECOVENDA.value(), rt::Decimal(), wk.NOMEPRODUTO.text(),
                         wk.NOMEGRUPO.text());
        return shell::run::RowStep::Next;
    };
    // The warning is awaited before the latch opens, so the caller goes on only after the user has
    // seen it.
    auto done = [&](int answer) -> QCoro::Task<> {
        window.setTimer(0);
        if (engine.readFailed())
            co_await data::ShowFileWarningText(35, QStringLiteral("WORK_6"));
        goOn = answer;
        loaded.open();
    };
    const auto interrupt = window.on(&window, &shell::run::ProcessWindow::cancelRequested,
                                     [&interrupted] { interrupted = true; });
    const auto ticks = window.on(&window, &win::Window::timer, [&]() -> QCoro::Task<> {
        // A tick that arrives after the end finds the latch open and does nothing.
        if (loaded.isOpen())
            co_return;
        if (engine.tick(step) != Outcome::Running) {
            co_await done(1);
            co_return;
        }
        if (!interrupted)
            co_return;
        interrupted = false;
        // The timer rests during the question; otherwise further ticks would read on behind it.
        window.setTimer(0);
        const int answer = co_await gridlib::User_Interrupt(1, 1);
        // 99 abandons the grid; 2 stops reading but answers 1, so the records loaded so far are
        // used. Any other answer restarts the timer.
        if (answer == 99 || answer == 2) {
            co_await done(answer == 99 ? 99 : 1);
            co_return;
        }
        window.setTimer(shell::run::processTickInterval);
    });
    GridKeyBeep beeps;
    window.installEventFilter(&beeps);
    window.open();
    window.run([&]() -> QCoro::Task<> {
        if (!source.view().open())
            co_await data::ShowFileWarningNoText(36);
        // A failed first read answers 1, not 2, and done then shows the warning.
        if (engine.start() == Outcome::Empty) {
            co_await done(engine.readFailed() ? 1 : 2);
            co_return;
        }
        window.setTimer(shell::run::processTickInterval);
    });
    co_await loaded.wait();
    // The window stays for the passes; what it called here ends with the loading.
    QObject::disconnect(interrupt);
    QObject::disconnect(ticks);
    window.removeEventFilter(&beeps);
    source.view().close();
    co_return goOn;
}

} // namespace grids

TREV_COROUTINE_FRAMES_END
