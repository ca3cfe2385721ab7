#include "shell/DataFolderWait.h"

#include "platform/files/FileName.h"
#include "platform/files/HeldWhole.h"
#include "platform/rt/Context.h"
#include "platform/win/Latch.h"

#include <QCoro/QCoroTimer>
#include <QDir>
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

DataFolderWaitWindow::DataFolderWaitWindow(const QString &database)
    : m_cancel(new QPushButton(QStringLiteral("Cancela"), this))
{
    setObjectName(QString::fromLatin1(windowName));
    setWindowTitle(QStringLiteral("Arquivo de dados em uso"));
    auto *text =
        new QLabel(QStringLiteral("O arquivo %1 está em uso exclusivo por outra estação.\n\n"
                                  "O programa aguarda que ela o libere para continuar a abertura; "
                                  "isso costuma levar segundos.\n\n"
                                  "Cancela encerra o programa sem gravar nada.")
                       .arg(QDir::toNativeSeparators(database)),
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
    DataFolderWaitWindow window(database);
    bool cancelled = false;
    QObject::connect(&window, &DataFolderWaitWindow::cancelRequested, &window,
                     [&cancelled] { cancelled = true; });
    window.open();
    rt::Context &context = rt::Context::current();
    while (!cancelled && files::heldWhole(database, 0)) {
        if (!window.isOpen()) { // its close box, as Cancela
            cancelled = true;
            break;
        }
        co_await QCoro::sleepFor(lookAgain);
        co_await win::returnTo(context);
    }
    window.close();
    co_await window.closed();
    co_return !cancelled;
}

} // namespace shell
