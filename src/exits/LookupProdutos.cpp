/*
 * Declares and runs the product lookup, a browse over PRODUTO limited to the working stock room.
 * The declaration is built once and shared by every run, so whatever may change between runs is
 * reached through functions: the room through rangeValue, the product form through a replaceable
 * holder. Both editing and the search by criteria go through callLookupProductForm, which looks
 * into that holder at the moment of the call.
 */
#include "exits/LookupProdutos.h"

#include "exits/ProductBrowseWindow.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/StandardBrowse.h"

#include "data/files/PRODUTO.h"
#include "platform/files/expr/Value.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "qbe/QbeBrowse.h"

namespace exits {

using data::PRODUTO;

namespace {

// The one holder of the form, empty until setProductForm fills it. As a function-local static it
// exists from its first use, whatever the start-up order of other files.
win::Procedure &lookupProductForm()
{
    static win::Procedure form;
    return form;
}

QCoro::Task<> callLookupProductForm()
{
    if (lookupProductForm())
        co_await lookupProductForm()();
}

QCoro::Task<int> searchLookupProducts()
{
    // A named local, so it lives in the coroutine's frame until the search has finished.
    const win::Procedure form = callLookupProductForm;
    const int answer = co_await qbe::QbeBrowse::browseSearch(form);
    co_return answer;
}

win::BrowseDeclaration declareProductLookup()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("LookupProdutos");
    d.enterMovesOn = true;
    d.title = QStringLiteral("Seleciona PRODUTOS");
    d.file = &PRODUTO;
    d.accessName = QStringLiteral("LookupProdutos");
    // Each right below is the bit of its label's place here: Access is bit 0, Seleciona bit 1 (2),
    // Inclui bit 2 (4), up to Exclui at bit 4 (16). The 4 bars between labels and the 27 added
    // make 31, for 32 places in all.
    d.rightsTemplate = QStringLiteral("Access|Seleciona|Inclui|Altera|Exclui") + QString(27, u'|');
    d.selectRight = 2;
    d.insertRight = 4;
    d.changeRight = 8;
    d.deleteRight = 16;
    d.iniNumber = 15;
    d.form = callLookupProductForm;
    d.closeText = QStringLiteral("&Saída");
    d.alphabetTab = 0;
    d.stripes = true;
    d.stripeColour = QColor(255, 255, 0); // 65535
    d.auditLabel = QStringLiteral("PRODUTO");
    d.tagFilter = qbe::QbeBrowse::taggedOnly(PRODUTO);
    d.tagPositions = qbe::QbeBrowse::fewTagged(PRODUTO);
    d.menuItems = {win::BrowseMenuItem::Select};
    d.search = searchLookupProducts;
    d.onNewSelection = ProductBrowseWindow::showPicture;

    win::BrowseTab byName;
    byName.text = QStringLiteral("&1-Trevolandime + Nome do Produto");
    byName.key = PRODUTO.layout().keyIndex(QStringLiteral("CHAVE_02"));
    byName.rangeField = QStringLiteral("PRO:CODIGOFILIAL");
    // A function, not a value: the declaration is static, and a number stored here would keep the
    // room of the first run.
    byName.rangeValue = [] {
        return files::expr::Value::number(rt::Decimal(qint64(shell::ShellGlobals::filialAtual)));
    };
    byName.filter = QStringLiteral(
        "PRO:CODIGOFILIAL = GLO:FilialAtual AND (PRO:SITUACAO <> LOC:Situacao AND PRO:CA > 0)");
    byName.locator = win::LocatorKind::Step;
    byName.thumb = win::ThumbKind::Keyless;
    d.tabs = {byName};

    d.columns = {
        ProductBrowseWindow::column("CA", "CA", "@n05", 60, Qt::AlignHCenter),
        ProductBrowseWindow::column("Nome do Produto:", "NOMEPRODUTO", "@s50", 266, Qt::AlignLeft),
        ProductBrowseWindow::column("Emb:", "EMBALAGEM", "@s5", 50, Qt::AlignHCenter),
        ProductBrowseWindow::column("Preço Custo:", "PRECOCUSTO", "@n-15.`2", 100, Qt::AlignRight),
        ProductBrowseWindow::column("Ponto Crítico:", "PONTOCRITICO", "@n13..2", 100,
                                    Qt::AlignRight),
        ProductBrowseWindow::column("Estoque Atual:", "ESTOQUEATUAL", "@n-13..2", 100,
                                    Qt::AlignRight)};
    // Counted from 0, so inserting or moving a column before PONTOCRITICO means changing this
    // index.
    d.columns[4].bold = true; // the critical point stands out
    return d;
}

} // namespace

const win::BrowseDeclaration &productLookupBrowse()
{
    static const win::BrowseDeclaration declaration = declareProductLookup();
    return declaration;
}

void setProductForm(win::Procedure form)
{
    lookupProductForm() = std::move(form);
}

QCoro::Task<> LookupProdutos()
{
    ProductBrowseWindow procedure(productLookupBrowse());
    co_await procedure.run();
}

} // namespace exits
