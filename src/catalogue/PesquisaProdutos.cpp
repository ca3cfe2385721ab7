#include "catalogue/PesquisaProdutos.h"

#include "catalogue/CadastraProdutos.h"

#include "exits/ProductBrowseWindow.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/StandardBrowse.h"

#include "data/files/PRODUTO.h"
#include "platform/files/expr/Value.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "qbe/QbeBrowse.h"

namespace catalogue {

using data::PRODUTO;

namespace {

QCoro::Task<int> searchProductBrowse()
{
    const win::Procedure form = CadastraProdutos;
    const int answer = co_await qbe::QbeBrowse::browseSearch(form);
    co_return answer;
}

// Every order starts at the working stock room, read at each fill, so a change of it
// made in another window shows at the next refresh.
win::BrowseTab productBrowseTab(const char *text, const char *key, const char *filter)
{
    win::BrowseTab tab;
    tab.text = QString::fromUtf8(text);
    tab.key = PRODUTO.layout().keyIndex(QString::fromLatin1(key));
    tab.rangeField = QStringLiteral("PRO:CODIGOFILIAL");
    tab.rangeValue = [] {
        return files::expr::Value::number(rt::Decimal(qint64(shell::ShellGlobals::filialAtual)));
    };
    tab.filter = QString::fromLatin1(filter);
    return tab;
}

win::BrowseDeclaration declareProductBrowse()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("PesquisaProdutos");
    d.title = QStringLiteral("Seleciona PRODUTOS");
    d.file = &PRODUTO;
    d.accessName = QStringLiteral("PesquisaProdutos");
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
    d.search = searchProductBrowse;
    d.onNewSelection = exits::ProductBrowseWindow::showPicture;

    const char *everyStatus =
        "PRO:CODIGOFILIAL = GLO:FilialAtual AND (PRO:SITUACAO <> LOC:Situacao)";
    win::BrowseTab byName =
        productBrowseTab("&1-Trevolandime + Nome do Produto", "CHAVE_02", everyStatus);
    byName.locator = win::LocatorKind::Step;
    byName.thumb = win::ThumbKind::Text;
    byName.textStepFlags = 9;
    win::BrowseTab byCode = productBrowseTab("&2-Trevolandime + Produto", "CHAVE_01", everyStatus);
    byCode.locator = win::LocatorKind::Entry;
    byCode.entry = {QStringLiteral("?PRO:CODIGOPRODUTO"), QStringLiteral("@s15"),
                    QStringLiteral("Código do Produto")};
    byCode.thumb = win::ThumbKind::Keyless;
    win::BrowseTab byCa = productBrowseTab(
        "&3-C.A.", "CHAVE_08",
        "PRO:CODIGOFILIAL = GLO:FilialAtual AND (PRO:SITUACAO <> LOC:Situacao AND PRO:CA > 0)");
    byCa.locator = win::LocatorKind::Step;
    byCa.thumb = win::ThumbKind::Keyless;
    d.tabs = {byName, byCode, byCa};

    win::BrowseColumn code =
        exits::ProductBrowseWindow::column("Produto:", "CODIGOPRODUTO", "@s15", 100, Qt::AlignLeft);
    // A deactivated product is listed, its code in red.
    code.colours = [] {
        win::CellColours c;
        if (PRODUTO.rec().SITUACAO.text().trimmed().toUpper() == QStringLiteral("DESATIVO"))
            c.background = c.selectedBackground = QColor(255, 0, 0);
        return c;
    };
    win::BrowseColumn critical = exits::ProductBrowseWindow::column(
        "Ponto Crítico:", "PONTOCRITICO", "@n13..2", 90, Qt::AlignRight);
    critical.bold = true;
    d.columns = {
        code,
        exits::ProductBrowseWindow::column("CA", "CA", "@n05", 50, Qt::AlignHCenter),
        exits::ProductBrowseWindow::column("Nome do Produto:", "NOMEPRODUTO", "@s50", 280,
                                           Qt::AlignLeft),
        exits::ProductBrowseWindow::column("Emb:", "EMBALAGEM", "@s5", 45, Qt::AlignHCenter),
        exits::ProductBrowseWindow::column("Preço Custo:", "PRECOCUSTO", "@n-15.`2", 95,
                                           Qt::AlignRight),
        critical,
        exits::ProductBrowseWindow::column("Estoque Atual:", "ESTOQUEATUAL", "@n-13..2", 100,
                                           Qt::AlignRight)};
    return d;
}

} // namespace

const win::BrowseDeclaration &productBrowse()
{
    static const win::BrowseDeclaration declaration = declareProductBrowse();
    return declaration;
}

QCoro::Task<> PesquisaProdutos()
{
    exits::ProductBrowseWindow procedure(productBrowse());
    co_await procedure.run();
}

} // namespace catalogue
