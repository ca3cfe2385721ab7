/*
 * Describes the list of product groups as data and runs it through the shared browse runner. The
 * declaration is built at first use and names the two orders, by code and by description, the
 * columns, the edit form and the rights. Unlike the manufacturer list it sets no search, tag
 * filter or detail lines, and it allows a selection from an empty file.
 */
#include "catalogue/PesquisaGrupos.h"

#include "catalogue/CadastraGrupos.h"

#include "shell/browse/StandardBrowse.h"

#include "data/files/GRUPO.h"
#include "platform/win/browse/BrowseDeclaration.h"

namespace catalogue {

using data::GRUPO;

namespace {

win::BrowseDeclaration declareGroupBrowse()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("PesquisaGrupos");
    d.title = QStringLiteral("Pesquisa GRUPO");
    d.listTip = QStringLiteral("Pesquisando Registros");
    d.file = &GRUPO;
    d.accessName = QStringLiteral("PesquisaGrupos");
    d.rightsTemplate = QStringLiteral("Access|Inclui|Altera|Exclui") + QString(28, u'|');
    // Masks of the titles above, counted from bit 0: Inclui is bit 1 and so 2, Altera 4 and Exclui
    // 8.
    d.insertRight = 2;
    d.changeRight = 4;
    d.deleteRight = 8;
    d.iniNumber = 12;
    d.form = CadastraGrupos;
    d.closeText = QStringLiteral("&Saída");
    d.stripes = true;
    // The product form and the stock listing take code 0 from an empty file as "none".
    d.selectEmpty = true;

    win::BrowseTab byCode;
    byCode.text = QStringLiteral("&1-Código do grupo");
    byCode.key = GRUPO.layout().keyIndex(QStringLiteral("CHAVE_01"));
    byCode.locator = win::LocatorKind::Incremental;
    byCode.scrollClearsLocator = true;
    byCode.thumb = win::ThumbKind::Keyless;
    win::BrowseTab byName;
    byName.text = QStringLiteral("&2-Descrição");
    byName.key = GRUPO.layout().keyIndex(QStringLiteral("CHAVE_02"));
    byName.locator = win::LocatorKind::Incremental;
    byName.scrollClearsLocator = true;
    byName.thumb = win::ThumbKind::Text;
    byName.textStepFlags = 1;
    // The code order comes first here, and the key of each tab must match its locator and thumb.
    d.tabs = {byCode, byName};

    win::BrowseColumn code;
    code.header = QStringLiteral("Código:");
    code.field = GRUPO.fieldIndex(QStringLiteral("CODIGOGRUPO"));
    code.picture = QStringLiteral("@n05");
    code.width = 70;
    code.alignment = Qt::AlignHCenter;
    win::BrowseColumn name;
    name.header = QStringLiteral("Nome do Grupo:");
    name.field = GRUPO.fieldIndex(QStringLiteral("NOMEGRUPO"));
    name.picture = QStringLiteral("@s40");
    name.width = 320;
    d.columns = {code, name};
    return d;
}

} // namespace

const win::BrowseDeclaration &groupBrowse()
{
    // One shared object, built on the first call and kept for the life of the process, so the
    // coroutine below can hold a reference to it across suspensions.
    static const win::BrowseDeclaration declaration = declareGroupBrowse();
    return declaration;
}

QCoro::Task<> PesquisaGrupos()
{
    const win::BrowseDeclaration &declaration = groupBrowse();
    co_await shell::runBrowse(declaration);
}

} // namespace catalogue
