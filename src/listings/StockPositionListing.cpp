/*
 * Prints the stock position of products chosen by ranges of stock room, supplier, group and
 * product code, optionally only those at or below their critical point. The window writes the
 * choices to SelectionRanges; ListagemEstoqueProduto takes them as a SelectionCopy, and
 * stockPositionListing builds a fresh declaration around it. Rows are read along an index built
 * for this listing, started at the lower limits, filtered by stockInRanges and ended after the
 * last room. The index order and the order of the three groups have to agree, as headers are
 * printed whenever a group value changes between records.
 */
#include "listings/StockPositionListing.h"

#include "listings/KeyedRows.h"
#include "listings/ListingBand.h"
#include "listings/ProductRangeEntries.h"
#include "listings/ProductReads.h"
#include "listings/ReportStamp.h"
#include "listings/RunListing.h"

#include "shell/CodeRange.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/PRODUTO.h"
#include "platform/files/Files.h"
#include "platform/report/Band.h"
#include "platform/rt/Text.h"

#include <algorithm>

namespace listings {

using data::FILIAIS;
using data::FORNECE;
using data::GRUPO;
using data::PRODUTO;
using shell::SelectionRanges;

namespace {

const QColor stockBlue(0, 0, 255);
const QColor stockNavy(0, 0, 128);
const QColor stockMaroon(128, 0, 0);
const QColor stockDarkRed(192, 0, 0);
// Yellow and red serve both the legend and the status box, which keeps the two in step.
const QColor stockYellow(255, 255, 0);
const QColor stockRed(255, 0, 0);

const shell::SelectionDeclaration &stockSelection()
{
    static const shell::SelectionDeclaration d = [] {
        using S = SelectionRanges;
        shell::SelectionDeclaration d;
        d.procedure = QStringLiteral("LimitaProdutosEstoque");
        d.title = QStringLiteral("Seleção de Produtos");
        d.files = {&FILIAIS, &FORNECE, &GRUPO, &PRODUTO};
        d.placement = false;
        d.autoEntry = true;
        const QString until = QStringLiteral("Até:");
        // The choice is kept as a number in Numero14, in the order of the list: 1 for all
        // products, 2 for those at the critical point. stockInRanges tests for 2, so the two texts
        // cannot be reordered alone.
        shell::SelectionEntry option;
        option.field.name = QStringLiteral("?Numero14");
        option.field.prompt = QStringLiteral("Selecione:");
        option.field.dropList = {QStringLiteral("Todos"),
                                 QStringLiteral("Só com ponto de repocisão")};
        option.field.get = [] { return files::expr::Value::number(S::Numero14); };
        option.field.set = [](const files::expr::Value &v) {
            S::Numero14 = int32_t(v.toNumber().toInt64());
        };
        option.radioNames = {QStringLiteral("?OPTION1:RADIO1"), QStringLiteral("?OPTION1:RADIO2")};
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
            groupRangeEntry("?Numero5", QStringLiteral("Grupo, de:"), S::Numero5, "?CallLookup",
                            "?LOC:GRUPO_1"),
            groupRangeEntry("?Numero6", until, S::Numero6, "?CallLookup:2", "?LOC:GRUPO_2"),
            productCodeRangeEntry("?Produto1", QStringLiteral("Produto, de:"),
                                  QStringLiteral("Primeiro limite do produto"), S::Produto1,
                                  "?LookupButton:5", "?LOC:PRODUTO_1"),
            productCodeRangeEntry("?Produto2", until, QStringLiteral("Segundo limite do produto"),
                                  S::Produto2, "?LookupButton:6", "?LOC:PRODUTO_2"),
            option};
        // Opening the window goes back to all products; the eight range limits are not touched
        // here.
        d.opening = [] { S::Numero14 = 1; };
        d.runs = {ListagemEstoqueProduto};
        return d;
    }();
    return d;
}

// Outermost level. The code in the header comes from the product record, the name from FILIAIS,
// which readStockRoom has to read first; ListingRun calls onBreak before it builds the header
// band. This is the one group with a footer, a band made from its name and height alone.
ListingGroup stockRoomGroup()
{
    ListingGroup g;
    g.name = QStringLiteral("?GROUPHEADER1");
    g.height = 198;
    ListingLabel caption = label("Filial:", 63, 21);
    ListingField code = value("PRO:CODIGOFILIAL", "@n03", 469, 21, 240, Qt::AlignRight);
    // Wider than designed: twenty capitals of Arial 8 bold need about 1400, and the line
    // holds nothing after the name.
    ListingField name = value("FIL:NOMEFILIAL", "@s20", 875, 21, 2000);
    name.file = &FILIAIS;
    caption.bold = code.bold = name.bold = true;
    caption.colour = code.colour = name.colour = stockBlue;
    g.labels = {caption};
    g.fields = {code, name};
    g.value = [] { return qint64(PRODUTO.rec().CODIGOFILIAL); };
    g.onBreak = readStockRoom;
    g.footer = QStringLiteral("?GROUPFOOTER1");
    g.footerHeight = 52;
    return g;
}

// Middle level: its header is printed again when the room changes, even if the group code stays
// the same, because a break takes the inner levels with it.
ListingGroup productGroupGroup()
{
    ListingGroup g;
    g.name = QStringLiteral("?GROUPHEADER4");
    g.height = 240;
    ListingLabel caption = label("Grupo:", 42, 31);
    caption.bold = true;
    caption.colour = stockMaroon;
    ListingField code = value("PRO:CODIGOGRUPO", "@n05", 531, 31, 302, Qt::AlignRight);
    ListingField name = value("GRU:NOMEGRUPO", "@s40", 979, 31, 2260);
    name.file = &GRUPO;
    for (ListingField *f : {&code, &name}) {
        f->bold = true;
        f->colour = stockDarkRed;
        f->family = QStringLiteral("Arial Narrow");
    }
    g.labels = {caption};
    g.fields = {code, name};
    g.value = [] { return qint64(PRODUTO.rec().CODIGOGRUPO); };
    g.onBreak = readProductGroup;
    return g;
}

// Innermost level. Name, phones and e-mail come from FORNECE, which is read once per break and not
// for each product.
ListingGroup supplierGroup()
{
    ListingGroup g;
    g.name = QStringLiteral("?GROUPHEADER2");
    g.height = 292;
    ListingLabel caption = label("Fornecedor:", 94, 63);
    caption.bold = true;
    caption.colour = listingGreen;
    ListingField code = value("PRO:CODIGOFORNE", "@n06", 865, 62, 406);
    code.bold = true;
    ListingField name = value("FOR:NOMEFORNE", "@s40", 1365, 62, 2656);
    code.colour = name.colour = listingGreen;
    ListingField phones = value("FOR:TELEFONES", "@s30", 4906, 0, 2021);
    ListingField mail = value("FOR:EMAIL", "@s40", 4906, 135, 2698);
    name.file = phones.file = mail.file = &FORNECE;
    g.labels = {caption, rightLabel("Telefones:", 4167, 0, 677),
                rightLabel("E-mail:", 4188, 135, 677)};
    g.fields = {code, name, phones, mail};
    g.value = [] { return qint64(PRODUTO.rec().CODIGOFORNE); };
    g.onBreak = readSupplier;
    return g;
}

// The legend of the status marks under the title.
void stockLegend(report::Band &header)
{
    const report::FontSpec font{QStringLiteral("Arial"), 10};
    header.addBox(QStringLiteral("?BOXP"), QRectF(2146, 562, 198, 219), stockYellow);
    header.addText(QStringLiteral("?LEGENDAP"), QPointF(2406, 604),
                   QStringLiteral("P = ponto crítico atintigido"), font);
    header.addBox(QStringLiteral("?BOXS"), QRectF(2146, 802, 198, 219), stockRed);
    header.addText(QStringLiteral("?LEGENDAS"), QPointF(2406, 823),
                   QStringLiteral("S = produto sem estoque"), font);
}

// "P" and a yellow box at the critical point or below it; "S" and a red box with no stock.
void markStockStatus(report::Band &band)
{
    const auto &pro = PRODUTO.rec();
    const rt::Decimal stock = pro.ESTOQUEATUAL;
    const rt::Decimal critical = pro.PONTOCRITICO;
    QString letter;
    QColor fill;
    // The order of the two tests matters: with stock 0 and critical point 10 both hold, and the
    // second replaces P by S. Stock 5 against 5 gives P; 6 against 5 sets neither, which leaves
    // fill invalid and the box hidden.
    if (stock <= critical) {
        letter = QStringLiteral("P");
        fill = stockYellow;
    }
    if (stock.isZero()) {
        letter = QStringLiteral("S");
        fill = stockRed;
    }
    // Controls are found by name, and the names must match those of the box and the label in
    // stockPositionListing. Where one is not found, that part of the mark is skipped without a
    // message.
    if (report::BandControl *box = band.control(QStringLiteral("?CAIXA"))) {
        box->hidden = !fill.isValid();
        box->fill = fill;
    }
    if (report::BandControl *mark = band.control(QStringLiteral("?LOC:PONTO_CRITICO")))
        mark->text = letter;
}

std::vector<ListingField> stockValues()
{
    ListingField code = value("PRO:CODIGOPRODUTO", "@s15", 552, 21, 990);
    ListingField name = value("PRO:NOMEPRODUTO", "@s50", 2021, 21, 3229);
    name.bold = true;
    name.colour = stockNavy;
    ListingField critical = value("PRO:PONTOCRITICO", "@n13..2", 7063, 21, 781, Qt::AlignRight);
    critical.bold = true;
    critical.colour = stockNavy;
    std::vector<ListingField> fields = {
        code,
        name,
        critical,
        value("PRO:EMBALAGEM", "@s5", 552, 188, 365),
        value("PRO:QUANTEMBALAGEM", "@n8.", 2021, 188),
        value("PRO:ESTOQUEATUAL", "@n-13..2", 7063, 188, 781, Qt::AlignRight)};
    // Runs over the vector and not the locals above, because the vector holds copies. The size is
    // set here since the listing's own font has 10 points.
    for (ListingField &f : fields)
        f.pointSize = 8;
    return fields;
}

bool stockInRanges(const shell::SelectionCopy &r)
{
    const auto &pro = PRODUTO.rec();
    // Widened to signed 64 bits so that codes and limits compare by value, even with a negative
    // limit.
    const qint64 room = pro.CODIGOFILIAL, supplier = pro.CODIGOFORNE, group = pro.CODIGOGRUPO;
    // Both limits belong to the range: rooms 2 to 4 take 2 and 4 but not 5. A lower limit above
    // the upper one takes nothing.
    if (room < r.Numero1 || room > r.Numero2 || supplier < r.Numero3 || supplier > r.Numero4 ||
        group < r.Numero5 || group > r.Numero6)
        return false;
    if (!shell::codeInRange(pro.CODIGOPRODUTO.clipped(), r.Produto1, r.Produto2))
        return false;
    // Only the products at their critical point or below it, to four places.
    return r.Numero14 != 2 || rt::Decimal(pro.ESTOQUEATUAL) <= rt::Decimal(pro.PONTOCRITICO);
}

} // namespace

ListingDeclaration stockPositionListing(const shell::SelectionCopy &ranges)
{
    ListingDeclaration d;
    d.name = QStringLiteral("ListagemEstoqueProduto");
    d.pdfFile = QStringLiteral("ListagemEstoqueProdu.PDF");
    d.primary = &PRODUTO;
    d.files = {&FILIAIS, &FORNECE, &GRUPO, &PRODUTO};
    d.readsProfile = false;
    d.starting = stampReportRun;
    d.buildIndex = []() -> QString {
        // An empty string means success; otherwise the error text of the file layer is returned.
        // Sorting by room, group, supplier and code keeps equal group values together; in another
        // order a header would be printed again each time a value came back.
        if (PRODUTO.buildIndex(
                PRODUTO.rec().INDICE_03,
                QStringLiteral(
                    "+PRO:CODIGOFILIAL,+PRO:CODIGOGRUPO,+PRO:CODIGOFORNE,+PRO:CODIGOPRODUTO")))
            return {};
        return files::error();
    };
    d.font = report::FontSpec{QStringLiteral("Arial"), 10};
    d.header.title = QStringLiteral("LISTAGEM DE PRODUTOS");
    d.headerAt = QPointF(104, 104);
    d.body = QRectF(104, 1250, 8500, 9600);
    d.pageHeader = stockLegend;
    d.detailHeight = 458;
    // Has no text of its own: markStockStatus sets it before the detail band is printed, to an
    // empty text when the product needs no mark.
    ListingLabel mark;
    mark.name = QStringLiteral("?LOC:PONTO_CRITICO");
    mark.at = QPointF(5977, 21);
    mark.alignment = Qt::AlignHCenter;
    mark.bold = true;
    d.labels = {label("Código:", 52, 0),
                label("Nome:", 1573, 0),
                label("Ponto Crítico:", 6229, 0),
                label("Embal.:", 42, 167),
                label("Qtde. na Embal.:", 938, 167),
                label("Estoque Atual:", 6156, 167),
                mark};
    d.fields = stockValues();
    d.boxes = {{QStringLiteral("?CAIXA"), QRectF(5729, 0, 198, 219), QColor(), true},
               {QStringLiteral("?Box1"), QRectF(6115, 0, 1802, 396), QColor()}};
    d.lines = {{QPointF(10, 417), 8500}};
    // Outermost first, following the leading fields of the index.
    d.groups = {stockRoomGroup(), productGroupGroup(), supplierGroup()};
    d.beforeDetail = markStockStatus;
    d.rows = [ranges] {
        // Sets only the key to start from: with rooms 1 to 3 and groups 5 to 6 that is room 1,
        // group 5.
        auto start = [ranges] {
            auto &pro = PRODUTO.rec();
            // Negative limits start at 0. Converted directly, -1 would become 4294967295 and the
            // reading would start behind the records wanted.
            pro.CODIGOFILIAL = uint32_t(std::max(ranges.Numero1, 0));
            pro.CODIGOGRUPO = uint32_t(std::max(ranges.Numero5, 0));
            pro.CODIGOFORNE = uint32_t(std::max(ranges.Numero3, 0));
            pro.CODIGOPRODUTO = shell::codeRangeStart(ranges.Produto1);
        };
        // Needed after the start position too, because the inner limits cut the index into pieces:
        // room 2, group 1 comes after room 1, group 5 and has to be refused. For the same reason a
        // group above its limit cannot end the reading.
        auto taken = [ranges] { return stockInRanges(ranges); };
        // Stock rooms come in order: past the last one nothing is left.
        auto past = [ranges] { return qint64(PRODUTO.rec().CODIGOFILIAL) > ranges.Numero2; };
        return std::unique_ptr<shell::run::RowSource>(
            std::make_unique<KeyedRows>(PRODUTO, PRODUTO.rec().INDICE_03, start, taken, past));
    };
    return d;
}

QCoro::Task<> LimitaProdutosEstoque()
{
    co_await shell::runSelection(stockSelection());
}

QCoro::Task<> ListagemEstoqueProduto()
{
    // The ranges are fixed here for the whole run, and the listing is built anew around them. Both
    // stay in the coroutine's frame until the report is over, which ListingRun needs, as it only
    // refers to the listing.
    const shell::SelectionCopy ranges;
    const ListingDeclaration listing = stockPositionListing(ranges);
    co_await runListing(listing);
}

} // namespace listings
