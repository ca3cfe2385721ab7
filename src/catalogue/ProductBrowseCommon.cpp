/*
 * Supplies the parts that product browses have in common. A caller takes productBrowseDeclaration,
 * then adds its own tabs, made with workingRoomTab, and its columns.
 */
#include "catalogue/ProductBrowseCommon.h"

#include "catalogue/CadastraProdutos.h"

#include "shell/ShellGlobals.h"

#include "data/files/PRODUTO.h"
#include "qbe/QbeBrowse.h"

namespace catalogue {

using data::PRODUTO;

namespace {

QCoro::Task<int> searchProducts()
{
    const win::Procedure form = CadastraProdutos;
    const int answer = co_await qbe::QbeBrowse::browseSearch(form);
    co_return answer;
}

} // namespace

win::BrowseDeclaration productBrowseDeclaration(const char *procedure)
{
    win::BrowseDeclaration d;
    d.procedure = QString::fromLatin1(procedure);
    d.title = QStringLiteral("Seleciona PRODUTOS");
    d.file = &PRODUTO;
    d.accessName = d.procedure;
    // A name's position in this list is its bit below: Seleciona is at 1, so 1u << 1, and Duplica
    // at 5, so 1u << 5. A name put in between would shift the later bits. Five bars and 26 more
    // make 32 places.
    d.rightsTemplate =
        QStringLiteral("Access|Seleciona|Inclui|Altera|Exclui|Duplica") + QString(26, u'|');
    d.selectRight = 1u << 1;
    d.insertRight = 1u << 2;
    d.changeRight = 1u << 3;
    d.deleteRight = 1u << 4;
    d.copyRight = 1u << 5;
    d.copyButton = true;
    d.copyName = QStringLiteral("?Duplica");
    d.copyText = QStringLiteral("&Duplica");
    d.copyTip = QStringLiteral("Copia o item iluminado");
    d.copyMenuText = QStringLiteral("Duplica");
    d.leadingMenuItems = {win::BrowseMenuItem::Copy};
    d.menuItems = {win::BrowseMenuItem::Select};
    d.iniNumber = 15;
    d.form = CadastraProdutos;
    d.alphabetTab = 0;
    d.stripes = true;
    d.auditLabel = QStringLiteral("PRODUTO");
    d.tagFilter = qbe::QbeBrowse::taggedOnly(PRODUTO);
    d.search = searchProducts;
    return d;
}

win::BrowseTab workingRoomTab(const char *text, const char *key, const char *filter)
{
    win::BrowseTab tab;
    tab.text = QString::fromUtf8(text);
    // The key is found by name in PRODUTO's layout.
    tab.key = PRODUTO.layout().keyIndex(QString::fromLatin1(key));
    tab.rangeField = QStringLiteral("PRO:CODIGOFILIAL");
    // Reads the global at each call; a value captured here would freeze the room in declarations
    // that are built once.
    tab.rangeValue = [] {
        return files::expr::Value::number(rt::Decimal(qint64(shell::ShellGlobals::filialAtual)));
    };
    tab.filter = QString::fromLatin1(filter);
    return tab;
}

} // namespace catalogue
