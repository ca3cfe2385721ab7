/*
 * Ties a form panel to the window skeleton, which calls the hooks below. The panel may refuse to
 * open in prepare and is asked again in queryClose before the window goes; its response is handed
 * on in either case. The hooks use m_panel unchecked, so createControls has to run before them.
 */
#include "shell/browse/StandardForm.h"

#include "shell/ProcedureWindow.h"

#include "platform/win/browse/FormPanel.h"
#include "platform/win/browse/FormSettings.h"
#include "platform/win/browse/RecordToolbar.h"

#include "platform/win/Latch.h"

#include <QCoro/QCoroTimer>
#include <QVBoxLayout>
#include <chrono>

namespace shell {

StandardForm::StandardForm(const win::FormDeclaration &declaration)
    : WindowProcedure(declaration.procedure, ProcedureKind::Form), m_declaration(declaration)
{
    if (!declaration.accessName.isEmpty())
        setGuard(declaration.accessName, declaration.rightsTemplate);
    addFile(*declaration.file);
    for (files::DataFile *file : declaration.files)
        addFile(*file);
    setAutoEntry(true);
    setCloseCheck(true);
}

void StandardForm::createControls(ProcedureWindow &window)
{
    m_panel = new win::FormPanel(m_declaration, 0, window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
}

QCoro::Task<bool> StandardForm::prepare()
{
    m_panel->setRequest(request());
    const bool open = co_await m_panel->prepare();
    // A form that does not open still reports the panel's response to its caller.
    if (!open)
        setResponse(m_panel->response());
    co_return open;
}

void StandardForm::opened()
{
    m_panel->opened();
}

void StandardForm::gainedFocus()
{
    m_panel->reloadRights();
    m_panel->setUpToolbar();
}

void StandardForm::refreshControls()
{
    m_panel->refreshUnfocused();
}

QCoro::Task<> StandardForm::posted(int event)
{
    if (event >= win::RecordToolbar::first && event <= win::RecordToolbar::last)
        co_await m_panel->navigate(event);
}

QCoro::Task<bool> StandardForm::queryClose()
{
    // The answer must not come back inside the close that asked: a window being
    // closed ignores another close.
    rt::Context &context = rt::Context::current();
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // The timer resumes from the event loop, where another context may be current, so the one
    // noted before the wait is given back before the panel is asked.
    co_await win::returnTo(context);
    const bool ok = co_await m_panel->queryClose();
    co_return ok;
}

void StandardForm::releasing()
{
    m_panel->finish();
}

void StandardForm::closing()
{
    win::FormSettings::store(*m_panel);
    setResponse(m_panel->response());
}

QCoro::Task<> runForm(const win::FormDeclaration &declaration)
{
    // The procedure lives in this coroutine's frame until run() ends, and the declaration it
    // refers to must last as long.
    StandardForm procedure(declaration);
    co_await procedure.run();
}

} // namespace shell
