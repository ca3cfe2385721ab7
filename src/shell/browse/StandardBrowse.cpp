/*
 * Ties a browse panel to the window skeleton. The constructor registers guard and files,
 * createControls builds the panel, and the later hooks give it the request, start it, forward
 * toolbar events and carry its response out. Those hooks use m_panel unchecked, so createControls
 * has to run before them.
 */
#include "shell/browse/StandardBrowse.h"

#include "shell/ProcedureWindow.h"

#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/RecordToolbar.h"

#include <QVBoxLayout>

namespace shell {

StandardBrowse::StandardBrowse(const win::BrowseDeclaration &declaration)
    : WindowProcedure(declaration.procedure, ProcedureKind::Browse), m_declaration(declaration)
{
    // A declaration without an access name sets no guard here.
    if (!declaration.accessName.isEmpty())
        setGuard(declaration.accessName, declaration.rightsTemplate);
    addFile(*declaration.file);
    for (files::DataFile *file : declaration.files)
        addFile(*file);
}

void StandardBrowse::createControls(ProcedureWindow &window)
{
    m_panel = new win::BrowsePanel(m_declaration, 0, window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
}

QCoro::Task<bool> StandardBrowse::prepare()
{
    m_panel->setRequest(request());
    co_return true;
}

QCoro::Task<> StandardBrowse::windowShown()
{
    m_panel->start();
    m_pageJustRead = true;
    // Queued behind what the opening posted, so later refreshes read again.
    QMetaObject::invokeMethod(
        window(), [this] { m_pageJustRead = false; }, Qt::QueuedConnection);
    co_return;
}

void StandardBrowse::gainedFocus()
{
    m_panel->reloadRights();
}

void StandardBrowse::refreshControls()
{
    m_panel->refreshToolbar();
    // While the window is opening, or its first page has just been read, a refresh touches the
    // toolbar alone.
    if (windowOpened() && !m_pageJustRead)
        rereadLists();
}

void StandardBrowse::rereadLists()
{
    m_panel->refresh();
}

QCoro::Task<> StandardBrowse::posted(int event)
{
    if (event >= win::RecordToolbar::first && event <= win::RecordToolbar::last)
        co_await m_panel->toolbar(event);
}

void StandardBrowse::closing()
{
    m_panel->saveSettings();
    setResponse(m_panel->response());
}

QCoro::Task<> runBrowse(const win::BrowseDeclaration &declaration)
{
    // The procedure lives in this coroutine's frame until run() ends. It keeps a reference to the
    // declaration, which must outlive the await.
    StandardBrowse procedure(declaration);
    co_await procedure.run();
}

} // namespace shell
