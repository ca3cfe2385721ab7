#include "shell/frame/Main.h"
#include "audit/AuditBrowse.h"
#include "labels/BrowseDynaLbls.h"
#include "parties/PartiesProcedures.h"
#include "rooms/RoomsProcedures.h"
#include "shell/ProgramStartup.h"
#include "shell/SelectPath.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QTimer>

namespace {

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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trevolandime"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Procedures the menu and other windows start by name.
    labels::registerLabelProcedures();
    audit::registerAuditBrowses();
    parties::registerProcedures();
    rooms::registerProcedures();
    int status = 0;
    QTimer::singleShot(0, [&status] { start(&status); });
    return QApplication::exec();
}
