#include "shell/run/IndexWindow.h"

#include "platform/files/FileErrors.h"
#include "platform/rt/Context.h"
#include "platform/win/Latch.h"
#include "platform/win/Message.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QWindow>
#include <chrono>

namespace shell::run {

IndexWindow::IndexWindow(const QString &secondLine)
{
    setWindowTitle(QStringLiteral("Aviso"));
    setFixedSize(215 * 3 / 2, 64 * 13 / 8);
    QFont font(QStringLiteral("Arial"), 10, QFont::Bold);
    const std::pair<const char *, QString> lines[] = {
        {"?STRING4", QStringLiteral("Classificando Arquivo. Aguarde...")},
        {"?STRING41",
         secondLine.isEmpty() ? QStringLiteral("Pressione a tecla ESC para cancelar") : secondLine},
    };
    int y = 18;
    for (const auto &[name, text] : lines) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(font);
        label->setGeometry(29 * 3 / 2, y * 13 / 8, 157 * 3 / 2, 12 * 13 / 8);
        y += 16;
    }
}

namespace {

// The build holds the event loop for as long as it takes: the window is drawn first. Under
// a window manager it is shown (exposed) some turns of the loop after it opens; a single
// turn left its frame with nothing drawn inside for the whole build.
QCoro::Task<> drawn(QWidget &window)
{
    constexpr int exposeLimitMs = 2000;
    rt::Context &context = rt::Context::current();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < exposeLimitMs &&
           !(window.windowHandle() && window.windowHandle()->isExposed())) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        co_await win::returnTo(context);
    }
    window.repaint();
    QApplication::processEvents(); // what was drawn reaches the screen
}

} // namespace

QCoro::Task<QString> buildRunIndex(const QString &run, const std::function<QString()> &build,
                                   const QString &secondLine)
{
    if (!build)
        co_return QString();
    IndexWindow aviso(secondLine);
    aviso.open();
    co_await drawn(aviso);
    const QString error = indexBuildFault && indexBuildFault(run) ? files::error() : build();
    aviso.close();
    co_await aviso.closed();
    co_return error;
}

QCoro::Task<> indexNotBuilt(const QString &file, const QString &error, const QString &outcome)
{
    QString cause = error.trimmed();
    if (cause.endsWith(u'.'))
        cause.chop(1); // the sentence ends it
    const QString text = QStringLiteral("Não foi possível classificar o arquivo %1: %2.|%3")
                             .arg(file, cause, outcome);
    co_await win::message(text, QStringLiteral("Atenção"), win::Icon::Warning);
}

} // namespace shell::run
