#pragma once

#include "shell/WindowProcedure.h"

#include "platform/win/browse/FormDeclaration.h"

namespace win {
class FormPanel;
}

namespace shell {

// A form procedure of the program: the standard window skeleton around the form
// panel its declaration describes.
class StandardForm : public WindowProcedure
{
public:
    explicit StandardForm(const win::FormDeclaration &declaration);

    win::FormPanel *panel() const { return m_panel; }

protected:
    void createControls(ProcedureWindow &window) override;
    QCoro::Task<bool> prepare() override;
    void opened() override;
    void gainedFocus() override;
    void refreshControls() override;
    QCoro::Task<> posted(int event) override;
    QCoro::Task<bool> queryClose() override;
    void releasing() override;
    void closing() override;

private:
    const win::FormDeclaration &m_declaration;
    win::FormPanel *m_panel = nullptr;
};

// Runs a declared form on the current context: `co_await shell::runForm(decl)`.
QCoro::Task<> runForm(const win::FormDeclaration &declaration);

} // namespace shell
