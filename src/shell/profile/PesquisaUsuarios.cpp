/*
 * Describes a one-column list of the profile file as data and runs it with the standard browse.
 * The declaration names the file, the form that edits a record and a hook that dresses the panel
 * once it opens. It is built on first use and shared by later runs.
 */
#include "shell/profile/PesquisaUsuarios.h"

#include "shell/IconFolder.h"
#include "shell/browse/StandardBrowse.h"
#include "shell/profile/CadastraUsuarios.h"

#include "data/files/USUARIO.h"
#include "platform/win/browse/BrowsePanel.h"

#include <QPushButton>
#include <QTableView>

namespace shell {

namespace {

using data::USUARIO;

void decorateProfileBrowse(win::BrowsePanel &panel)
{
    panel.list()->setStatusTip(QStringLiteral("Pesquisando Registros"));
    const std::pair<const char *, const char *> icons[] = {{"?Insert", "inclui.ico"},
                                                           {"?Change", "altera.ico"},
                                                           {"?Delete", "exclui.ico"},
                                                           {"?Close", "saida.ico"},
                                                           {"?Help", "Ajuda.ico"}};
    for (const auto &[name, file] : icons) {
        auto *button = panel.findChild<QPushButton *>(QString::fromLatin1(name));
        const QIcon icon = IconFolder::icon(QString::fromLatin1(file));
        // Both parts are optional: a button that the panel lacks is passed over, and an icon that
        // cannot be found leaves the button as it was.
        if (button && !icon.isNull())
            button->setIcon(icon);
    }
}

win::BrowseDeclaration declareProfileBrowse()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("PesquisaUsuarios");
    d.title = QStringLiteral("Pesquisa Usuários");
    d.file = &USUARIO;
    d.iniNumber = 10;
    // Stores the procedure itself, not a call to it, so the browse can start the form when a
    // record is to be edited.
    d.form = CadastraUsuarios;

    win::BrowseTab inRecordOrder; // no key: record order, no locator, the keyless thumb
    inRecordOrder.text = QStringLiteral("&1-Usuário");
    d.tabs = {inRecordOrder};

    win::BrowseColumn shortName;
    shortName.header = QStringLiteral("  Abreviatura da Empresa");
    // The column is found by name, so it does not depend on the order of the fields in the file.
    shortName.field = USUARIO.fieldIndex(QStringLiteral("USUARIOEMPRRESU"));
    shortName.picture = QStringLiteral("@s30");
    shortName.width = 240;
    d.columns = {shortName};
    d.onOpen = decorateProfileBrowse;
    return d;
}

} // namespace

const win::BrowseDeclaration &profileBrowse()
{
    // The static object lasts until the program ends, so the reference stays valid while the
    // browse is suspended.
    static const win::BrowseDeclaration declaration = declareProfileBrowse();
    return declaration;
}

QCoro::Task<> PesquisaUsuarios()
{
    const win::BrowseDeclaration &declaration = profileBrowse();
    co_await runBrowse(declaration);
}

} // namespace shell
