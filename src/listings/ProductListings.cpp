/*
 * Declares the two product selection windows and the two product listings they start. A window
 * writes its bounds to the SelectionRanges globals; the listing then takes a SelectionCopy of them
 * and works from that copy alone. productListing builds an index by stock room, supplier and name,
 * and its rows are read along that index, filtered by productInRanges and broken into room and
 * supplier groups. At each break the group reads its own record into the FILIAIS or FORNECE
 * buffer, from which the names are printed.
 */
#include "listings/ProductListings.h"

#include "listings/KeyedRows.h"
#include "listings/ListingBand.h"
#include "listings/ProductRangeEntries.h"
#include "listings/ProductReads.h"
#include "listings/ReportStamp.h"
#include "listings/RunListing.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "platform/files/Files.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/report/Band.h"
#include "platform/rt/Text.h"

#include <QImageReader>
#include <algorithm>

namespace listings {

using data::FILIAIS;
using data::FORNECE;
using data::PRODUTO;
using shell::SelectionRanges;

namespace {

const QColor productBlue(0, 0, 255);
const QColor productNavy(0, 0, 128);
const QColor productLightYellow(255, 255, 192);

// Both windows are bound to the same six globals, so a range entered in one is there when the
// other opens. They differ in procedure name and in the listing that OK starts.
shell::SelectionDeclaration productSelection(const char *procedure, win::Procedure run)
{
    using S = SelectionRanges;
    const QString until = QStringLiteral("Até:");
    shell::SelectionDeclaration d;
    d.procedure = QString::fromLatin1(procedure);
    d.title = QStringLiteral("Seleção de Produtos");
    d.files = {&FILIAIS, &FORNECE, &PRODUTO};
    d.autoEntry = true;
    d.entries = {
        roomRangeEntry("?Numero1", QStringLiteral("Trevolandime, de:"),
                       QStringLiteral("Limite menor"), S::Numero1, "?LookupButton",
                       "?LOC:FILIAL_1"),
        roomRangeEntry("?Numero2", until, QStringLiteral("Limite superior"), S::Numero2,
                       "?LookupButton:2", "?LOC:FILIAL_2"),
        supplierRangeEntry("?Numero3", QStringLiteral("Fornecedor, de:"),
                           QStringLiteral("Primeiro limite do fornecedor"), S::Numero3,
                           "?LookupButton:3", "?LOC:FORNECE_1"),
        supplierRangeEntry("?Numero4", until, QStringLiteral("Segundo limite do fornecedor"),
                           S::Numero4, "?LookupButton:4", "?LOC:FORNECE_2"),
        productNameRangeEntry("?GLO:NomeProduto_1", QStringLiteral("Produto, de:"),
                              QStringLiteral("Primeiro limite do produto"), S::NomeProduto_1),
        productNameRangeEntry("?GLO:NomeProduto_2", until,
                              QStringLiteral("Segundo limite do produto"), S::NomeProduto_2)};
    d.runs = {std::move(run)};
    return d;
}

ListingGroup productRoomGroup(ProductListingKind kind)
{
    const bool complete = kind == ProductListingKind::Complete;
    ListingGroup g;
    g.name = QStringLiteral("GRUPOFILIAL");
    g.height = 292;
    ListingLabel caption = label("Trevolandime:", 104, 83);
    caption.colour = productBlue;
    // The summary sets code and name 11 units further right than the complete listing.
    ListingField code =
        value("PRO:CODIGOFILIAL", "@n03", complete ? 812 : 823, 83, 300, Qt::AlignRight);
    ListingField name = value("FIL:NOMEFILIAL", "@s20", complete ? 1135 : 1146, 83);
    // The name is not in the product file, the listing's primary one, so the field has to say
    // which file it belongs to.
    name.file = &FILIAIS;
    code.colour = name.colour = productBlue;
    g.labels = {caption};
    g.fields = {code, name};
    // The group breaks when this number changes from one product to the next, which gives one
    // block per room only because the index has the room first.
    g.value = [] { return qint64(PRODUTO.rec().CODIGOFILIAL); };
    // Reads the new room's record; without it the name printed would be that of whatever room the
    // buffer held before.
    g.onBreak = readStockRoom;
    return g;
}

ListingGroup productSupplierGroup()
{
    ListingGroup g;
    g.name = QStringLiteral("GRUPOFORNECEDOR");
    g.height = 396;
    ListingLabel caption = label("Fornecedor:", 94, 104);
    caption.colour = listingGreen;
    ListingField code = value("PRO:CODIGOFORNE", "@n06", 771, 104, 500, Qt::AlignRight);
    ListingField name = value("FOR:NOMEFORNE", "@s40", 1313, 94);
    name.underline = true;
    code.colour = name.colour = listingGreen;
    ListingField phones = value("FOR:TELEFONES", "@s30", 4948, 42);
    ListingField mail = value("FOR:EMAIL", "@s40", 4948, 198);
    // These three come from the supplier's record, which readSupplier fetches at the break; the
    // code itself is taken from the product.
    name.file = phones.file = mail.file = &FORNECE;
    g.labels = {caption, rightLabel("Telefones:", 4271, 42, 625),
                rightLabel("E-mail:", 4271, 198, 625)};
    g.fields = {code, name, phones, mail};
    g.value = [] { return qint64(PRODUTO.rec().CODIGOFORNE); };
    g.onBreak = readSupplier;
    return g;
}

// Values in Arial 8, the name bold navy.
std::vector<ListingField> productValues(std::vector<ListingField> fields)
{
    // The critical stock point gets the same bold navy as the name. It occurs in the complete
    // block only.
    for (ListingField &f : fields) {
        f.pointSize = 8;
        if (f.field == u"PRO:NOMEPRODUTO" || f.field == u"PRO:PONTOCRITICO") {
            f.bold = true;
            f.colour = productNavy;
        }
    }
    return fields;
}

const QRectF productPictureFrame(5323, 21, 2510, 1990);
// The picture lies inside its frame with 31 units free at the left and right and 21 at the top and
// bottom, so it does not cover the frame's line.
const QRectF productPicture(5354, 42, 2448, 1948);

// The product's picture in its frame: only a file that reads as an image; anything
// else leaves the frame empty.
void productPictureInFrame(report::Band &band)
{
    // The stored path is padded or may hold stray blanks; a product without one prints just the
    // frame.
    const QString file = PRODUTO.rec().IMAGEMDIR.clipped().trimmed();
    if (file.isEmpty())
        return;
    // canRead looks at the file's format and does not decode the whole picture, which keeps the
    // test cheap for each product.
    if (QImageReader(file).canRead())
        band.addImage(QStringLiteral("?Image1"), productPicture, file);
}

void completeDetail(ListingDeclaration &d)
{
    // The frame ends at y 2011 (21 + 1990), so the block has to be higher than that even though
    // the text ends much earlier.
    d.detailHeight = 2063;
    d.labels = {label("Código:", 52, 0),
                label("Nome:", 1688, 0),
                label("Embalagem:", 1323, 219),
                label("Qtde. na Embalagem:", 760, 437),
                label("Ponto Crítico:", 1260, 656),
                label("Estoque Atual:", 854, 938),
                label("Preço de Custo:", 2760, 938)};
    d.fields = productValues(
        {value("PRO:CODIGOPRODUTO", "@s15", 604, 21),
         value("PRO:NOMEPRODUTO", "@s50", 2135, 21, 3150), value("PRO:EMBALAGEM", "@s5", 2135, 219),
         value("PRO:QUANTEMBALAGEM", "@n8.", 2135, 437),
         value("PRO:PONTOCRITICO", "@n13..2", 2083, 656, 1000, Qt::AlignRight),
         value("PRO:ESTOQUEATUAL", "@n-13..4", 1760, 958, 950, Qt::AlignRight),
         value("PRO:PRECOCUSTO", "@N-15.`2", 3802, 958, 1300, Qt::AlignRight)});
    // The yellow box spans y 896 to 1219 and holds the stock and cost row at 938 to 958. The
    // picture's frame is given an invalid QColor, that is, no fill colour.
    d.boxes = {{QStringLiteral("?Box1"), QRectF(188, 896, 5010, 323), productLightYellow},
               {QStringLiteral("?Box2"), productPictureFrame, QColor()}};
    d.beforeDetail = productPictureInFrame;
}

void summaryDetail(ListingDeclaration &d)
{
    d.detailHeight = 354;
    d.labels = {label("Código:", 52, 0), label("Nome:", 1688, 0), label("Embal.:", 5354, 0),
                label("Qtde. na Embal.:", 6365, 0)};
    d.fields = productValues({value("PRO:CODIGOPRODUTO", "@s15", 604, 21),
                              value("PRO:NOMEPRODUTO", "@s50", 2135, 21, 3150),
                              value("PRO:EMBALAGEM", "@s5", 5917, 21),
                              value("PRO:QUANTEMBALAGEM", "@n8.", 7448, 21)});
    d.lines = {{QPointF(10, 240), 8500}};
}

// Decides whether the product in the PRODUTO buffer is printed. The index only brings the rows
// near the range, so all bounds are tested here again, both ends included.
bool productInRanges(const shell::SelectionCopy &r)
{
    const auto &pro = PRODUTO.rec();
    // Widened to signed 64 bits so that the unsigned codes compare correctly with the signed
    // bounds. In a 32-bit unsigned comparison a bound of -1 would count as 4294967295.
    const qint64 room = pro.CODIGOFILIAL, supplier = pro.CODIGOFORNE;
    // A reversed range, such as rooms 5 to 3, takes no product: no room is both at least 5 and at
    // most 3.
    if (room < r.Numero1 || room > r.Numero2 || supplier < r.Numero3 || supplier > r.Numero4)
        return false;
    const QString stored = pro.NOMEPRODUTO.clipped();
    // A bound picked in the lookup is its row's place in the name key's order; a typed
    // one a name whose accented letters compare as their base letters ("ÁGUA" among the A's).
    const QString name = rt::baseLetters(rt::upper(stored));
    // The global tells the picked list which bound is meant; the text of a typed bound comes from
    // the copy. A picked bound is compared with the stored name as it is, a typed one with the
    // name in upper case and base letters.
    auto order = [&](const QString &global, const QString &bound) {
        if (r.picked.taken(global, PRODUTO))
            return files::compareInKeyOrder(stored, r.picked.whole(global),
                                            shell::keyIgnoresCase(PRODUTO, "CHAVE_02"));
        return rt::compareText(name, rt::baseLetters(rt::upper(bound)));
    };
    // The bounds are compared as whole names, not as beginnings: with "CAMISA" typed as the upper
    // one, "CAMISA AZUL" sorts after it and is left out.
    if (order(shell::SelectionRanges::NomeProduto_1, r.NomeProduto_1) < 0 ||
        order(shell::SelectionRanges::NomeProduto_2, r.NomeProduto_2) > 0)
        return false;
    // Only this exact status excludes a product; an empty or different one is printed.
    return pro.SITUACAO.clipped() != u"DESATIVO";
}

QCoro::Task<> runProductListing(ProductListingKind kind)
{
    // Taken before the first suspension, so a range changed while the listing is open does not mix
    // with this run. Both locals live in the coroutine until runListing ends.
    const shell::SelectionCopy ranges;
    const ListingDeclaration listing = productListing(kind, ranges);
    co_await runListing(listing);
}

} // namespace

ListingDeclaration productListing(ProductListingKind kind, const shell::SelectionCopy &ranges)
{
    const bool complete = kind == ProductListingKind::Complete;
    ListingDeclaration d;
    d.name = complete ? QStringLiteral("ListagemDeProdutosCompleta")
                      : QStringLiteral("ListagemDeProdutosResumida");
    // Both write the same file.
    d.pdfFile = QStringLiteral("ListagemDePrec.PDF");
    d.documentName = QStringLiteral("ListagemDePrecos");
    d.primary = &PRODUTO;
    d.files = {&FILIAIS, &FORNECE, &PRODUTO, &data::USUARIO};
    d.readsProfile = false;
    d.starting = stampReportRun;
    // Returns an empty text on success and the file system's error otherwise. The order of the
    // three fields carries the rest: the groups need room before supplier, and the early stop
    // needs the room first.
    d.buildIndex = []() -> QString {
        if (PRODUTO.buildIndex(
                PRODUTO.rec().INDICE_02,
                QStringLiteral("+PRO:CODIGOFILIAL,+PRO:CODIGOFORNE,+PRO:NOMEPRODUTO")))
            return {};
        return files::error();
    };
    d.font = report::FontSpec{QStringLiteral("Arial"), 10};
    d.header = listingHeader(complete ? QStringLiteral("Listagem de Produtos-Completa")
                                      : QStringLiteral("Listagem de Produtos-Resumida"));
    // These positions replace those set by listingHeader and must come after it.
    d.header.systemName = QPointF(2135, 135);
    d.header.pageLabel = QPointF(6563, 104);
    d.header.pageNumber = QPointF(7063, 104);
    d.header.dateAt = QPointF(6156, 302);
    d.header.timeAt = QPointF(6948, 302);
    d.headerAt = QPointF(104, 104);
    d.body = QRectF(104, 1198, 8500, 10000);
    if (complete)
        completeDetail(d);
    else
        summaryDetail(d);
    // Outer group first, in the order of the index: a supplier's block stands within its stock
    // room.
    d.groups = {productRoomGroup(kind), productSupplierGroup()};
    // The closures hold their own copies of the ranges, since the reference passed in need not
    // live as long as the declaration. Each call makes a new row source.
    d.rows = [ranges] {
        auto start = [ranges] {
            auto &pro = PRODUTO.rec();
            // A negative bound starts at 0. Converted directly, -1 would become 4294967295 and
            // reading would begin behind nearly every room.
            pro.CODIGOFILIAL = uint32_t(std::max(ranges.Numero1, 0));
            pro.CODIGOFORNE = uint32_t(std::max(ranges.Numero3, 0));
            // Base letters: no name of the range comes before them ("ÁGUA" is in from "A").
            // A bound picked in the lookup is a place in another order than this index's:
            // the first stock room and supplier are read whole.
            pro.NOMEPRODUTO = ranges.picked.taken(shell::SelectionRanges::NomeProduto_1, PRODUTO)
                                  ? QString()
                                  : rt::baseLetters(rt::upper(ranges.NomeProduto_1));
        };
        // The start skips rows only within the first room and supplier. For rooms 2 to 4,
        // suppliers 10 to 20 and names from "C", reading begins at 2, 10, "C"; product "A" of
        // supplier 11 is still read and is dropped here. A supplier above 20 cannot end the
        // reading either, because room 3 starts again with low suppliers.
        auto taken = [ranges] { return productInRanges(ranges); };
        // Stock rooms come in order: past the last one nothing is left.
        auto past = [ranges] { return qint64(PRODUTO.rec().CODIGOFILIAL) > ranges.Numero2; };
        // Reads along the index that buildIndex fills, so that step has to succeed before the rows
        // are asked for.
        return std::unique_ptr<shell::run::RowSource>(
            std::make_unique<KeyedRows>(PRODUTO, PRODUTO.rec().INDICE_02, start, taken, past));
    };
    return d;
}

QCoro::Task<> LimitaProdutosCompleta()
{
    // Built at the first opening only. The number entries keep the addresses of their globals, so
    // later openings still show the current bounds.
    static const shell::SelectionDeclaration d =
        productSelection("LimitaProdutosCompleta", ListagemDeProdutosCompleta);
    co_await shell::runSelection(d);
}

QCoro::Task<> LimitaProdutosResumida()
{
    static const shell::SelectionDeclaration d =
        productSelection("LimitaProdutosResumida", ListagemDeProdutosResumida);
    co_await shell::runSelection(d);
}

QCoro::Task<> ListagemDeProdutosCompleta()
{
    co_await runProductListing(ProductListingKind::Complete);
}

QCoro::Task<> ListagemDeProdutosResumida()
{
    co_await runProductListing(ProductListingKind::Summary);
}

} // namespace listings
