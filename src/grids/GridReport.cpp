/*
 * Runs a ranking grid from the filter to the printer. runGridReport has the builder fill a work
 * file of the run's own, asks for the settings and opens the progress window; printGrid then
 * loads, measures and records the pages, and presentGrid previews or prints them. The answer
 * travels as a number, 1 for going on and others for stopping, and ends in the procedure scope's
 * response. The four procedures at the end differ only in the kind they pass, and
 * registerProcedures makes them callable by name.
 */
#include "grids/GridReport.h"

#include "grids/CrossTabPainter.h"
#include "grids/GridBuilders.h"
#include "grids/GridLoad.h"
#include "grids/GridPasses.h"
#include "grids/GridWork.h"
#include "platform/rt/CoroutineFrameWarning.h"

#include "shell/run/ProcessWindow.h"
#include "shell/run/ReportDeclaration.h"
#include "shell/run/RunReport.h"

#include "platform/files/expr/BoundNames.h"
#include "platform/gridlib/GridLibrary.h"
#include "platform/rt/Context.h"
#include "platform/win/Message.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/ProcedureScope.h"

TREV_COROUTINE_FRAMES_BEGIN

namespace grids {

namespace {

struct GridReportMember
{
    GridKind kind;
    const char *procedure;
    bool corner;
    const char *title; // the title line until the user changes it
};

// Indexed by the kind's number, so the rows must keep the enum's order; Compras, number 3, is the
// fourth.
const GridReportMember gridReports[] = {
    {GridKind::Consumidor, "RankingSaidasConsumidorCT", false, "Ranking de Saídas por Consumidor"},
    {GridKind::Departamento, "RankingSaidasDepartamentoCT", true,
     "Ranking de Saídas por Departamento"},
    {GridKind::Produto, "RankingSaidasProdutoCT", false, "Ranking de Saídas por Produto"},
    {GridKind::Compras, "RankingComprasCT", false, "Ranking de Compras"},
};

// The grid's settings as kept, its own captions under its name; the grid's title where
// none is kept.
gridlib::GridSettings gridSettings(const GridReportMember &m, const QString &folder)
{
    gridlib::GridSettings defaults;
    defaults.reportName = QString::fromLatin1(m.procedure);
    defaults.caption(9) = QString::fromUtf8(m.title);
    return gridlib::GridSettings::load(folder, std::move(defaults));
}

// The run's page: the settings' paper (99 keeps the printer's) and orientation.
report::PageSetup gridPageSetup(const gridlib::GridSettings &settings)
{
    report::PageSetup setup;
    // Zero and negative sizes, like 99, leave the page setup's own paper code in place.
    if (settings.paperSize != 99 && settings.paperSize > 0)
        setup.paperCode = settings.paperSize;
    setup.landscape = settings.orientation == 2;
    return setup;
}

// The recorded pages to the preview (printer only) or straight to the printer, with
// the settings' copies for this run's job alone.
QCoro::Task<> presentGrid(const QString &name, const gridlib::GridSettings &settings,
                          const report::PageRecorder &pages)
{
    shell::run::ReportDeclaration d;
    d.name = name;
    d.preview = settings.preview ? shell::run::ReportDeclaration::Preview::Always
                                 : shell::run::ReportDeclaration::Preview::Never;
    d.outputs = shell::run::ReportDeclaration::Outputs::PrinterOnly;
    // A setting of 0 still gives one copy.
    const int copies = qMax(1, settings.copies);
    d.copies = [copies] { return copies; };
    const int bin = settings.paperBin;
    d.paperBin = [bin] { return bin; };
    co_await shell::run::previewAndPrint(d, pages);
}

// From the loaded work file to the printed grid; GoOn.
QCoro::Task<int> printGrid(const GridReportMember &m, gridlib::GridSettings &settings,
                           shell::run::ProcessWindow &progress)
{
    gridlib::CrossTab tab;
    tab.setSecondValueRows(settings.sortMode5() == u'M');
    const int loaded = co_await loadGridCells(tab, progress);
    // Only 99 is told apart. An empty file and a failed read that brought nothing both show up
    // below as a grid without rows.
    if (loaded == 99)
        co_return 99;
    if (tab.rows().empty()) {
        // Closed first, so the progress window does not stand beside the message.
        progress.close();
        co_await win::message(QStringLiteral("Nenhum registro localizado. Relatório não será "
                                             "impresso."),
                              QStringLiteral("*Aviso do ReportDAT! Express*"), win::Icon::Warning,
                              win::Button::Cancel);
        co_return 2;
    }
    tab.scanCells();
    // Must come before the sort: the corner text is taken from the last row, and sorting could put
    // a different row there.
    const GridRange range = gridRange(tab, m.corner);
    tab.sort(settings.rowOrder(), settings.columnOrder());

    const shell::SelectionCopy selection;
    // Each page goes to a page file as it ends: a long grid's memory stays flat.
    report::PageRecorder pages(report::PageRecorder::Storage::TemporaryFiles);
    // The pass holds references to the locals above, which therefore have to outlive it and the
    // painter's work.
    GridPass pass{tab, settings, range, m.kind, selection, pages, progress, {}};
    pass.setup = gridPageSetup(settings);
    const QSizeF page = pass.setup.sizeInUnits();
    pass.pageWidth = int(page.width());
    pass.pageHeight = int(page.height());
    pass.pageMargin = 250;
    // Starts as if all columns fitted in one set.
    pass.columnCount = pass.lastColumn = int(tab.columns().size());
    CrossTabPainter painter(m.kind);
    const bool ended = co_await runGridPasses(pass, painter);
    progress.close();
    // goOn still at 1 would read as printed, so an ended run turns it into 2; any other value,
    // such as 99, is handed on.
    if (ended)
        co_return pass.goOn == 1 ? 2 : pass.goOn;
    const QString name = QString::fromLatin1(m.procedure);
    co_await presentGrid(name, settings, pages);
    co_return 1;
}

} // namespace

// The order matters: the work file must exist before the builder fills it, the filter must be
// accepted before the settings are asked, and the progress window opens for the loading alone to
// begin with, staying through the passes.
QCoro::Task<> runGridReport(GridKind kind)
{
    const GridReportMember &m = gridReports[int(kind)];
    win::ProcedureScope scope(QString::fromLatin1(m.procedure)); // no queue entry
    files::expr::BindScope names;
    if (!gridlib::A_DuplThread())
        co_return;
    // Lives to the end of this function because the loading, long after the builder has returned,
    // still reads from it.
    GridWork work; // the run's own WORK_6, gone with the run
    co_await buildGrid(kind);
    rt::Context &context = rt::Context::current();
    int goOn = context.resposta;
    if (goOn != 1) {
        // The builder's own answer is passed on; 0, meaning none was given, becomes 2.
        scope.response = goOn ? goOn : 2;
        co_return;
    }
    // Already copied to goOn; cleared so that the builder's answer does not linger in the context.
    context.resposta = 0;
    const QString folder = gridlib::libraryFolder();
    gridlib::GridSettings settings = gridSettings(m, folder);
    const bool accepted = co_await gridlib::Ask_RptSettings(settings, folder);
    if (!accepted) {
        scope.response = goOn;
        co_return;
    }
    shell::run::ProcessWindow::Look look;
    // No button is needed, since the loading announces Esc in the window's text.
    look.cancelButton = false;
    shell::run::ProcessWindow progress(QStringLiteral("Lendo Arquivo"), look);
    progress.setObjectName(QString::fromLatin1(m.procedure));
    goOn = co_await printGrid(m, settings, progress);
    // printGrid closes the window itself except when the loading was abandoned with 99.
    if (progress.isOpen())
        progress.close();
    // The window is a local, so its closing is awaited before the function lets it go.
    co_await progress.closed();
    scope.response = goOn ? goOn : 2;
}

QCoro::Task<> RankingSaidasDepartamentoCT()
{
    co_await runGridReport(GridKind::Departamento);
}

QCoro::Task<> RankingComprasCT()
{
    co_await runGridReport(GridKind::Compras);
}

QCoro::Task<> RankingSaidasConsumidorCT()
{
    co_await runGridReport(GridKind::Consumidor);
}

QCoro::Task<> RankingSaidasProdutoCT()
{
    co_await runGridReport(GridKind::Produto);
}

// The names repeat the procedure strings in gridReports, so a renamed procedure has to change in
// both places.
void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("RankingSaidasDepartamentoCT"),
                              RankingSaidasDepartamentoCT);
    win::NamedProcedures::add(QStringLiteral("RankingComprasCT"), RankingComprasCT);
    win::NamedProcedures::add(QStringLiteral("RankingSaidasConsumidorCT"),
                              RankingSaidasConsumidorCT);
    win::NamedProcedures::add(QStringLiteral("RankingSaidasProdutoCT"), RankingSaidasProdutoCT);
}

} // namespace grids

TREV_COROUTINE_FRAMES_END
