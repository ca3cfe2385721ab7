#include "shell/frame/Main.h"
#include "abc/Graficos.h"
#include "adjustments/AdjustmentsProcedures.h"
#include "audit/AuditBrowse.h"
#include "audit/AuditProcedures.h"
#include "audit/InspectionKeys.h"
#include "catalogue/CadastraProdutos.h"
#include "catalogue/CatalogueProcedures.h"
#include "epi/EpiProcedures.h"
#include "exits/ExitsProcedures.h"
#include "exits/LookupProdutos.h"
#include "exports/ExportaCadastro.h"
#include "grids/GridReport.h"
#include "inventory/InventoryProcedures.h"
#include "labels/BrowseDynaLbls.h"
#include "listings/ListingsProcedures.h"
#include "parties/PartiesProcedures.h"
#include "platform/rt/FileModes.h"
#include "platform/style/DesktopSetup.h"
#include "purchases/PurchasesProcedures.h"
#include "reports/ExitReports.h"
#include "rooms/RoomsProcedures.h"
#include "shell/IconFolder.h"
#include "shell/ProgramStartup.h"
#include "shell/SelectPath.h"
#include "shell/profile/ProfileProcedures.h"
#include "shell/quick/QuickProcedures.h"
#include "stock/ProductRebuildGuard.h"
#include "stock/ReconstituiSaldos.h"
#include "suppliers/SuppliersProcedures.h"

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
    // The data folder is shared by the stations' group; other accounts get nothing.
    rt::FileModes::restrictNewFiles();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trevolandime"));
    QApplication::setQuitOnLastWindowClosed(false);
    style::DesktopSetup::installFontFamilies();
    style::DesktopSetup::installTranslations(); // English dialogs when missing
    style::DesktopSetup::installIconTheme();
    QApplication::setWindowIcon(shell::IconFolder::applicationIcon());
    // Procedures the menu and other windows start by name.
    labels::registerLabelProcedures();
    abc::registerAbcProcedures();
    audit::registerAuditBrowses();
    audit::registerAuditProcesses();
    audit::installInspectionKeys(); // Ctrl+Shift+R and Ctrl+Shift+A
    parties::registerProcedures();
    rooms::registerProcedures();
    reports::registerProcedures();
    catalogue::registerProcedures();
    adjustments::registerProcedures();
    exits::setProductForm(catalogue::CadastraProdutos); // the CA lookup's form
    epi::registerProcedures();
    exits::registerProcedures();
    suppliers::registerProcedures();
    listings::registerProcedures();
    stock::registerProcedures();
    stock::guardProductsDuringRebuild();
    inventory::registerProcedures();
    purchases::registerProcedures();
    exports::registerExportProcedures();
    grids::registerProcedures();
    shell::registerProfileProcedures();
    shell::registerQuickProcedures();
    int status = 0;
    QTimer::singleShot(0, [&status] { start(&status); });
    return QApplication::exec();
}
