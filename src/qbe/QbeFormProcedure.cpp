/*
 * Runs a form either for entering search criteria or as a plain form, with request 8 choosing the
 * search. Both routes register the searchable fields in a QBEClass through the setup's `fields`
 * callback and finish by passing the form's response to QbeForm::dispose. runQbeForm builds the
 * window itself and holds the file through BrowseServices meanwhile. runWithSearchMode hands
 * request 8 over to it and otherwise wraps a plain form that answers through the context's
 * resposta.
 */
#include "qbe/QbeFormProcedure.h"

#include "platform/rt/Context.h"
#include "platform/win/Frame.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FormPanel.h"
#include "platform/win/browse/PanelWindow.h"
#include "qbe/QBEClass.h"
#include "qbe/QbeCriteriaWindows.h"
#include "qbe/QbeForm.h"
#include "qbe/StandardCriteriaWindows.h"
#include "ui/ContentFit.h"
#include "ui/RestoreWindowPlacement.h"

#include <QVBoxLayout>

namespace qbe {

QCoro::Task<> runQbeForm(const QbeFormSetup &setup)
{
    const win::FormDeclaration &declaration = *setup.declaration;
    win::ProcedureScope scope(declaration.procedure);
    const int request = scope.request();
    QBEClass qbe;
    setup.fields(qbe);
    QbeCriteriaWindows &windows =
        setup.windows ? *setup.windows : StandardCriteriaWindows::instance();
    // The result is not looked at: the search form opens whether or not criteria were loaded.
    if (request == 8)
        co_await windows.loadCriteria(qbe, false);
    auto &services = win::BrowseServices::instance();
    const bool taken = co_await services.take(*declaration.file);
    // Without the file the procedure ends here, before a window is built and without a dispose.
    if (!taken)
        co_return;
    int response = 2;
    {
        // The layout makes the panel a child of this window, so the window must be declared first.
        // The panel is then destroyed first and detaches itself; the other way round the window
        // would delete a stack object.
        win::PanelWindow window;
        window.setObjectName(declaration.procedure);
        win::FormPanel panel(declaration, request, window);
        (new QVBoxLayout(&window))->addWidget(&panel);
        window.queryClose = [&panel]() { return panel.queryClose(); };
        if (request == 8) {
            QbeForm search(qbe, panel, *declaration.file, windows);
            search.setPositionGlobals(setup.savedX, setup.savedY);
            win::openAsChild(window);
            ui::RestoreWindowPlacement(
                QStringLiteral("GALVERO.INI"), declaration.procedure,
                window.subWindow() ? static_cast<QWidget *>(window.subWindow()) : &window);
            scope.enqueue();
            search.beginQuery(setup.flags);
            if (setup.onQuery)
                setup.onQuery(panel);
            // The criteria's markers widen the rows: a size stored by the plain form
            // would push the widest entries over the tab's frame.
            ui::ContentFit::grow(&window);
            window.setWindowTitle(QStringLiteral("Entre Critério de Pesquisa"));
            co_await window.closed();
        } else {
            // When prepare() answers false no window opens, but the response is still read and the
            // file still released below.
            const bool open = co_await panel.prepare();
            if (open) {
                win::openAsChild(window);
                scope.enqueue();
                panel.opened();
                if (setup.savedX && setup.savedY)
                    QbeForm::initForm(panel, request, *setup.savedX, *setup.savedY);
                co_await window.closed();
            }
        }
        response = panel.response();
    }
    services.release(*declaration.file);
    co_await QbeForm::dispose(qbe, windows, response);
    scope.response = response;
}

QCoro::Task<> runWithSearchMode(const QbeFormSetup &setup,
                                const std::function<QCoro::Task<>()> &plainForm)
{
    if (rt::Context::current().solicitacao == 8) {
        co_await runQbeForm(setup);
        co_return;
    }
    QBEClass qbe;
    setup.fields(qbe);
    co_await plainForm();
    rt::Context &context = rt::Context::current();
    // Taken before dispose and written back after it, so nothing dispose does to resposta replaces
    // the form's answer. An unset 0 counts as 2.
    const int response = context.resposta == 0 ? 2 : context.resposta;
    QbeCriteriaWindows &windows =
        setup.windows ? *setup.windows : StandardCriteriaWindows::instance();
    co_await QbeForm::dispose(qbe, windows, response);
    context.resposta = response;
}

} // namespace qbe
