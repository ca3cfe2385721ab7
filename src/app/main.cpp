/*
 * Prepares the process and Qt, registers the procedures and then leaves the rest to start(), a
 * coroutine that runs inside the event loop. Its result travels through main's local `status` and
 * QCoreApplication::exit() to become the exit code.
 */
#include "shell/frame/Main.h"
#include "app/BoxTrace.h"
#include "app/procedures/ProgramProcedures.h"
#include "platform/rt/FileModes.h"
#include "platform/style/DesktopSetup.h"
#include "shell/IconFolder.h"
#include "shell/ProgramStartup.h"
#include "shell/SelectPath.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QTimer>

namespace {

// `status` points into main(), which stays in exec() while this coroutine waits, so the pointer
// remains valid.
QCoro::Task<> start(int *status)
{
    shell::StartupParts parts;
    parts.programFolder = QCoreApplication::applicationDirPath();
    parts.main = &shell::Main;
    parts.selectPath = &shell::SelectPath;
    parts.shiftHeld = [] {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    };
    *status = co_await shell::ProgramStartup(parts);
    QCoreApplication::exit(*status);
}

} // namespace

int main(int argc, char **argv)
{
    // The data folder is shared by the stations' group; other accounts get nothing.
    rt::FileModes::restrictNewFiles();
    style::DesktopSetup::useBrazilianDates();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trevolandime"));
    // Closing the last window must not end the loop, since start() ends it with the status.
    QApplication::setQuitOnLastWindowClosed(false);
    style::DesktopSetup::installFontFamilies();
    style::DesktopSetup::installTranslations(); // English dialogs when missing
    style::DesktopSetup::fitFileDialogs();
    style::DesktopSetup::installIconTheme();
    QApplication::setWindowIcon(shell::IconFolder::applicationIcon());
    app::registerProgramProcedures();
    app::installBoxTrace();
    int status = 0;
    // The zero timer fires once exec() is running; an exit() called before that would have no
    // effect.
    QTimer::singleShot(0, [&status] { start(&status); });
    return QApplication::exec();
}
