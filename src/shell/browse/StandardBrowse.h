#pragma once

#include "shell/WindowProcedure.h"

#include "platform/win/browse/BrowseDeclaration.h"

namespace win {
class BrowsePanel;
}

namespace shell {

// A browse procedure of the program: the standard window skeleton around the browse
// panel its declaration describes.
class StandardBrowse : public WindowProcedure
{
public:
    explicit StandardBrowse(const win::BrowseDeclaration &declaration);

    win::BrowsePanel *panel() const { return m_panel; }

protected:
    void createControls(ProcedureWindow &window) override;
    QCoro::Task<bool> prepare() override;
    QCoro::Task<> windowShown() override;
    void gainedFocus() override;
    void refreshControls() override;
    QCoro::Task<> posted(int event) override;
    void closing() override;
    // Refresh of an opened window (gain of focus, resize, return from a form): the
    // page is read again so that other windows' and stations' changes show.
    virtual void rereadLists();

private:
    const win::BrowseDeclaration &m_declaration;
    win::BrowsePanel *m_panel = nullptr;
    // The page opening has just read: the refreshes that opening itself posts (its
    // fitting resize, its first activation) need not read it again.
    bool m_pageJustRead = false;
};

// Runs a declared browse on the current context: `co_await shell::runBrowse(decl)`.
QCoro::Task<> runBrowse(const win::BrowseDeclaration &declaration);

} // namespace shell
