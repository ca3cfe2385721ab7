/*
 * Runs the registration function of each module in one fixed sequence, so that procedures can
 * afterwards be started by name from the menu and from other windows. A few calls do other work in
 * between: they install the inspection keys, hand over a form and set the guard used during a
 * stock rebuild. main() runs it once the application object exists and before the event loop
 * starts, so the names are in place when the startup coroutine begins.
 */
#include "app/ProgramProcedures.h"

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
#include "purchases/PurchasesProcedures.h"
#include "reports/ExitReports.h"
#include "rooms/RoomsProcedures.h"
#include "shell/profile/ProfileProcedures.h"
#include "shell/quick/QuickProcedures.h"
#include "stock/ProductRebuildGuard.h"
#include "stock/ReconstituiSaldos.h"
#include "suppliers/SuppliersProcedures.h"

namespace app {

void registerProgramProcedures()
{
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
    // The form is passed as a function, which joins the two modules here, at the program's level.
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
}

} // namespace app
