#pragma once

#include "shell/browse/StandardBrowse.h"

#include "platform/win/browse/BrowseDeclaration.h"

namespace exits {

// A browse of PRODUTO that lists every status (its filters compare PRO:SITUACAO with
// LOC:Situacao, "XXX") and shows the highlighted product's picture in ?IMAGE1.
class ProductBrowseWindow : public shell::StandardBrowse
{
public:
    explicit ProductBrowseWindow(const win::BrowseDeclaration &declaration);

    // The declaration's onNewSelection: the picture named by PRO:IMAGEMDIR.
    static void showPicture(win::BrowsePanel &panel);
    static win::BrowseColumn column(const char *header, const char *field, const char *picture,
                                    int width, Qt::Alignment alignment);

protected:
    QCoro::Task<bool> prepare() override;
    void createControls(shell::ProcedureWindow &window) override;
};

} // namespace exits
