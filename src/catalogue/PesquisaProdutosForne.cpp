/*
 * Lists one supplier's products through shell::runBrowse. The supplier number reaches the list by
 * two ways, both ending in purchaseSupplier: bound as LOC:Fornecedor for the filter text, and as
 * the held value of each tab. Neither stores the number, because the declaration is built once and
 * serves every later opening, whatever the purchase.
 */
#include "catalogue/PesquisaProdutosForne.h"

#include "catalogue/ProductBrowseCommon.h"

#include "exits/ProductBrowseWindow.h"

#include "shell/browse/StandardBrowse.h"

#include "data/files/COMPRAS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/win/browse/BrowseDeclaration.h"

namespace catalogue {

using data::PRODUTO;

namespace {

// The purchase's supplier: this context's COMPRAS buffer, read at each use.
rt::Decimal purchaseSupplier()
{
    return rt::Decimal(qint64(data::COMPRAS.rec().FORNECE.value()));
}

// Name or code within the purchase's supplier: the letters, typed keys and the entry
// locate on it, never on the supplier.
win::BrowseTab supplierTab(const char *text, const char *key, const char *entry,
                           const char *picture, const char *tip)
{
    // The range of workingRoomTab fixes only the stock room; the supplier is narrowed by this
    // filter. With supplier 12 in COMPRAS, only products whose CODIGOFORNE is 12 pass.
    win::BrowseTab tab = workingRoomTab(
        text, key, "PRO:CODIGOFILIAL = GLO:FilialAtual AND PRO:CODIGOFORNE = LOC:Fornecedor");
    // Must give the same supplier as the filter, hence the call to the same function instead of a
    // captured number.
    tab.heldValues = [] {
        return std::vector<files::expr::Value>{files::expr::Value::number(purchaseSupplier())};
    };
    tab.locator = win::LocatorKind::Entry;
    tab.entry = {
        QString::fromLatin1(entry), QString::fromLatin1(picture), QString::fromUtf8(tip), {}};
    // A supplier without products gives an empty list; the entry stays enabled there too.
    tab.entryEnabledOnEmpty = true;
    tab.thumb = win::ThumbKind::Keyless;
    return tab;
}

// Looks the field up by name in PRODUTO and uses one picture for both display and audit. Only the
// tip is decoded as UTF-8, because it has accented letters: "ó" is two bytes, which Latin-1 would
// turn into two characters.
win::BrowseDetail codeDetail(const char *field, const char *picture, const char *tip)
{
    win::BrowseDetail d;
    d.field = PRODUTO.fieldIndex(QString::fromLatin1(field));
    d.picture = d.auditPicture = QString::fromLatin1(picture);
    d.tip = QString::fromUtf8(tip);
    return d;
}

win::BrowseDeclaration declareSupplierProductBrowse()
{
    win::BrowseDeclaration d = productBrowseDeclaration("PesquisaProdutosForne");
    d.listTip = QStringLiteral("Pesquisando Registros");
    d.files = {&data::COMPRAS, &data::FORNECE};
    // The name is bound at opening, not while the declaration is built, so it goes into the
    // BoundNames current at that moment. The function itself is bound, not its result. The tabs'
    // filter needs this name.
    d.onOpen = [](win::BrowsePanel &) {
        files::expr::BoundNames::current().bind(QStringLiteral("LOC:Fornecedor"),
                                                files::expr::Binding::number(purchaseSupplier));
    };

    // The filter of these tabs does not test SITUACAO, so deactivated products are listed as well.
    d.tabs = {supplierTab("&1-Filial + Fornecedor + Produto", "CHAVE_07", "?PRO:NOMEPRODUTO",
                          "@s50", "Nome do produto"),
              supplierTab("&2-Filial + Fornecedor + Código", "CHAVE_06", "?PRO:CODIGOPRODUTO",
                          "@s15", "Código do Produto")};
    // The highlighted product's codes, shown only.
    d.detail = {codeDetail("CODIGOFILIAL", "@n03", "Código numérico da filial"),
                codeDetail("CODIGOFORNE", "@n06", "Código do fornecedor")};

    using exits::ProductBrowseWindow;
    d.columns = {
        ProductBrowseWindow::column("Produto", "CODIGOPRODUTO", "@s15", 100, Qt::AlignLeft),
        ProductBrowseWindow::column("Nome do Produto", "NOMEPRODUTO", "@s50", 280, Qt::AlignLeft),
        ProductBrowseWindow::column("Emb:", "EMBALAGEM", "@s5", 45, Qt::AlignHCenter),
        ProductBrowseWindow::column("Preço de Custo:", "PRECOCUSTO", "@n-15.`2", 110,
                                    Qt::AlignRight),
        ProductBrowseWindow::column("Ponto Crítico:", "PONTOCRITICO", "@n13..2", 90,
                                    Qt::AlignRight),
        ProductBrowseWindow::column("Estoque Atual:", "ESTOQUEATUAL", "@n-13..4", 100,
                                    Qt::AlignRight)};
    return d;
}

} // namespace

const win::BrowseDeclaration &supplierProductBrowse()
{
    static const win::BrowseDeclaration declaration = declareSupplierProductBrowse();
    return declaration;
}

QCoro::Task<> PesquisaProdutosForne()
{
    co_await shell::runBrowse(supplierProductBrowse());
}

} // namespace catalogue
