/*
 * Runs the product list of the working stock room in a ProductBrowseWindow. Its declaration starts
 * from the shared product one, takes three orders from workingRoomTab and adds the columns. It is
 * built on the first call of productBrowse and reused by later ones, so whatever changes between
 * openings is read through callbacks and not stored in it.
 */
#include "catalogue/PesquisaProdutos.h"

#include "catalogue/ProductBrowseCommon.h"

#include "exits/ProductBrowseWindow.h"

#include "shell/browse/StandardBrowse.h"

#include "data/files/PRODUTO.h"
#include "platform/win/browse/BrowseDeclaration.h"

namespace catalogue {

using data::PRODUTO;

namespace {

win::BrowseDeclaration declareProductBrowse()
{
    win::BrowseDeclaration d = productBrowseDeclaration("PesquisaProdutos");
    d.onNewSelection = exits::ProductBrowseWindow::showPicture;

    // Shared by the name and code tabs. The CA tab spells the same conditions out again, so a
    // change here has to be made there too.
    const char *everyStatus =
        "PRO:CODIGOFILIAL = GLO:FilialAtual AND (PRO:SITUACAO <> LOC:Situacao)";
    win::BrowseTab byName =
        workingRoomTab("&1-Trevolandime + Nome do Produto", "CHAVE_02", everyStatus);
    byName.locator = win::LocatorKind::Step;
    byName.thumb = win::ThumbKind::Text;
    byName.textStepFlags = 9;
    win::BrowseTab byCode = workingRoomTab("&2-Trevolandime + Produto", "CHAVE_01", everyStatus);
    byCode.locator = win::LocatorKind::Entry;
    byCode.entry = {QStringLiteral("?PRO:CODIGOPRODUTO"),
                    QStringLiteral("@s15"),
                    QStringLiteral("Código do Produto"),
                    {}};
    byCode.thumb = win::ThumbKind::Keyless;
    // A product whose CA is 0 is left out of this order, though the other two tabs can still list
    // it.
    win::BrowseTab byCa = workingRoomTab(
        "&3-C.A.", "CHAVE_08",
        "PRO:CODIGOFILIAL = GLO:FilialAtual AND (PRO:SITUACAO <> LOC:Situacao AND PRO:CA > 0)");
    byCa.locator = win::LocatorKind::Step;
    byCa.thumb = win::ThumbKind::Keyless;
    d.tabs = {byName, byCode, byCa};

    win::BrowseColumn code =
        exits::ProductBrowseWindow::column("Produto:", "CODIGOPRODUTO", "@s15", 100, Qt::AlignLeft);
    // A deactivated product is listed, its code in red.
    code.colours = [] {
        // Takes no row argument: it judges whichever product is in PRODUTO's buffer at the call.
        // Blanks and case are ignored, so "Desativo " counts as well. Both backgrounds are set so
        // that the red also shows on the selected row.
        win::CellColours c;
        if (PRODUTO.rec().SITUACAO.text().trimmed().toUpper() == QStringLiteral("DESATIVO"))
            c.background = c.selectedBackground = QColor(255, 0, 0);
        return c;
    };
    win::BrowseColumn critical = exits::ProductBrowseWindow::column(
        "Ponto Crítico:", "PONTOCRITICO", "@n13..2", 90, Qt::AlignRight);
    critical.bold = true;
    win::BrowseColumn ca =
        exits::ProductBrowseWindow::column("CA", "CA", "@n05", 60, Qt::AlignHCenter);
    d.columns = {
        code,
        ca,
        exits::ProductBrowseWindow::column("Nome do Produto:", "NOMEPRODUTO", "@s50", 232,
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

// The reference stays valid until the program ends, since the declaration is a static local.
const win::BrowseDeclaration &productBrowse()
{
    static const win::BrowseDeclaration declaration = declareProductBrowse();
    return declaration;
}

// The window object lives in the coroutine's frame, so it outlasts each suspension and goes when
// run() has finished.
QCoro::Task<> PesquisaProdutos()
{
    exits::ProductBrowseWindow procedure(productBrowse());
    co_await procedure.run();
}

} // namespace catalogue
