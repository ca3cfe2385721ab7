/*
 * Holds a coroutine back while a file is in use, and brings up a window with a cancel button only
 * when the hold lasts. waitForDataFolder makes one check of the database and, if it is held, hands
 * a repeatable check without time limit to waitWhileInUse. That function polls quietly first, then
 * opens the window and polls more slowly until the hold ends, the limit passes or the user gives
 * up.
 */
#include "shell/DataFolderWait.h"

#include "platform/files/FileName.h"
#include "platform/files/HeldWhole.h"
#include "platform/rt/Context.h"
#include "platform/win/Latch.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>

namespace shell {

namespace {

// A commit takes milliseconds: only a hold longer than this is shown.
constexpr int firstLook = 300;
constexpr std::chrono::milliseconds lookAgain{250};

} // namespace

DataFolderWaitWindow::DataFolderWaitWindow(const QString &database, const QString &what)
    : m_cancel(new QPushButton(QStringLiteral("Cancela"), this))
{
    setObjectName(QString::fromLatin1(windowName));
    setWindowTitle(QStringLiteral("Arquivo de dados em uso"));
    auto *text =
        new QLabel(QStringLiteral("O arquivo %1 %2.\n\n"
                                  "O programa aguarda que ela termine para continuar a abertura; "
                                  "isso costuma levar segundos.\n\n"
                                  "Cancela encerra o programa sem gravar nada.")
                       .arg(QDir::toNativeSeparators(database), what),
                   this);
    text->setObjectName(QStringLiteral("?Texto"));
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    m_cancel->setObjectName(QStringLiteral("?Cancela"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &DataFolderWaitWindow::cancelRequested);
}

void DataFolderWaitWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape raises the same signal as the button; the window does not close itself, the waiting
    // loop does that.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit cancelRequested();
        return;
    }
    win::Window::keyPressEvent(event);
}

QCoro::Task<bool> waitForDataFolder(QString folder)
{
    const QString database =
        QDir(folder).filePath(QString::fromLatin1(files::FileName::databaseFileName));
    if (!files::heldWhole(database, firstLook))
        co_return true;
    // Named: no temporaries inside co_await (GCC 12 destroys them twice).
    const QString what = QStringLiteral("está em uso exclusivo por outra estação");
    // The path is captured by value, so the check owns what it needs for as long as it is called.
    const std::function<bool()> held = [database] { return files::heldWhole(database, 0); };
    const bool waited = co_await waitWhileInUse(database, what, held, -1);
    co_return waited;
}

QCoro::Task<bool> waitWhileInUse(QString database, QString what, std::function<bool()> busy,
                                 int limitMs)
{
    QElapsedTimer waited;
    waited.start();
    // A negative limit never expires. The limit counts from the start of the call, the quiet first
    // phase included.
    const auto waiting = [&] { return busy() && (limitMs < 0 || !waited.hasExpired(limitMs)); };
    // Taken before the first suspension, so that each sleep can be followed by a return to the
    // caller's context.
    rt::Context &context = rt::Context::current();
    while (waiting() && !waited.hasExpired(firstLook)) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        co_await win::returnTo(context);
    }
    // True means not cancelled, not necessarily free: with limitMs 200 and busy() still true, the
    // wait ends here after about 200 ms, with no window shown.
    if (!waiting())
        co_return true;
    DataFolderWaitWindow window(database, what);
    bool cancelled = false;
    QObject::connect(&window, &DataFolderWaitWindow::cancelRequested, &window,
                     [&cancelled] { cancelled = true; });
    window.open();
    while (!cancelled && waiting()) {
        if (!window.isOpen()) { // its close box, as Cancela
            cancelled = true;
            break;
        }
        co_await QCoro::sleepFor(lookAgain);
        co_await win::returnTo(context);
    }
    // The window is a local of this coroutine, so its closing is awaited before it is destroyed.
    window.close();
    co_await window.closed();
    co_return !cancelled;
}

} // namespace shell
