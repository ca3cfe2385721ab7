/*
 * Declares the purchases window as three linked lists: the stock rooms, the purchases of the
 * chosen room and the items of the chosen purchase. PesquisaCompras hands one shared declaration
 * to runRelatedBrowse, which does the rest. The declaration also carries functions that are called
 * later, for the form, the product name and the cell colours. They take no arguments and read the
 * current records of the shared file objects, so those must hold the row in question at the time
 * of the call.
 */
#include "purchases/PesquisaCompras.h"

#include "purchases/CadastraCompras.h"

#include "documents/RelatedBrowse.h"

#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Context.h"

namespace purchases {

using data::COMPRAS;
using data::FILIAIS;
using data::MOVENTRA;
using data::PRODUTO;

namespace {

// The field's name is turned into its index here, while the declaration is built. The header is
// read as UTF-8 because it may hold accents, as in "Preço Custo:"; field names and pictures are
// plain ASCII.
win::BrowseColumn browseColumn(files::DataFile &file, const char *header, const char *field,
                               const char *picture, int width, Qt::Alignment alignment)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.field = file.fieldIndex(QString::fromLatin1(field));
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// A new purchase starts in the stock room chosen in the list (the form primes the
// working one over it).
QCoro::Task<> purchaseForm()
{
    // Any other request leaves the purchase's own CODIGOFILIAL untouched. The value must be set
    // before the form is awaited, since the form works on the same record.
    if (rt::Context::current().solicitacao == 1)
        COMPRAS.rec().CODIGOFILIAL = static_cast<quint16>(FILIAIS.rec().CODIGOFILIAL);
    co_await CadastraCompras();
}

// The name of the item's product, blank when it is gone from the catalogue.
QString itemProductName()
{
    auto &pro = PRODUTO.rec();
    const auto &item = MOVENTRA.rec();
    // The record is emptied so that nothing of the previous row's product stays in it, then the
    // room and code are set for the lookup by CHAVE_01. The lookup uses PRODUTO's shared record,
    // so whatever it held before is lost.
    pro.clear();
    pro.CODIGOFILIAL = static_cast<quint16>(item.CODIGOFILIAL);
    pro.CODIGOPRODUTO = item.CODIGOPRODUTO.text();
    return PRODUTO.get(pro.CHAVE_01) ? pro.NOMEPRODUTO.clipped() : QString();
}

// Lists the items of one purchase. The range covers only the room, and the filter narrows it to
// the supplier, invoice number and series.
documents::RelatedListDeclaration purchaseItemsList()
{
    documents::RelatedListDeclaration items;
    win::BrowseDeclaration &l = items.list;
    l.procedure = QStringLiteral("PesquisaCompras");
    l.iniNumber = 10;
    l.file = &MOVENTRA;
    l.files = {&PRODUTO};
    l.listName = QStringLiteral("List");
    l.rows = 5;
    l.stripes = true;
    // The number holds blue in its highest byte and red in its lowest: 189 × 65536 + 255 × 256 +
    // 255 = 12451839.
    l.stripeColour = QColor(255, 255, 189); // 12451839
    win::BrowseTab byPurchase;
    byPurchase.key = MOVENTRA.layout().keyIndex(u"CHAVE_01");
    byPurchase.rangeField = QStringLiteral("MOVE:CODIGOFILIAL");
    // The series of an item may differ from its purchase's in case only.
    byPurchase.filter =
        QStringLiteral("MOVE:FORNECEDOR = BRW15::Sort1:Reset:COM:FORNECE AND MOVE:NUMERONOTAF = "
                       "BRW15::Sort1:Reset:COM:NUMERONOTAF AND UPPER(MOVE:SERIE) = "
                       "UPPER(BRW15::Sort1:Reset:COM:SERIE)");
    // The tab is copied into the list, so its key, range and filter must be set before this.
    l.tabs = {byPurchase};
    win::BrowseColumn name;
    name.header = QStringLiteral("Nome do Produto:");
    // This column has no field; its text comes from the function, which reads the item's record.
    name.computed = itemProductName;
    name.picture = QStringLiteral("@s50"); // the product's name, shown in part
    name.width = 300;
    l.columns = {
        browseColumn(MOVENTRA, "Produto:", "CODIGOPRODUTO", "@s15", 100, Qt::AlignLeft), name,
        browseColumn(MOVENTRA, "Quantidade:", "QUANTIDADE", "@n-13..4", 95, Qt::AlignHCenter),
        browseColumn(MOVENTRA, "Preço Custo:", "PRECOCUSTO", "@n-15.`2", 90, Qt::AlignRight),
        browseColumn(MOVENTRA, "Valor Total:", "VALORTOTAL", "@n-15.`2", 90, Qt::AlignRight)};
    items.sheet = QStringLiteral("SHEET1");
    items.sheetTabs = {QStringLiteral("Tab1")};
    return items;
}

// Lists the stock rooms by code in a single tab. It is the parent list: the room current here
// decides which purchases are shown.
documents::RelatedListDeclaration stockRoomList()
{
    documents::RelatedListDeclaration rooms;
    win::BrowseDeclaration &l = rooms.list;
    l.procedure = QStringLiteral("PesquisaCompras");
    l.iniNumber = 10;
    l.file = &FILIAIS;
    l.listName = QStringLiteral("List:2");
    l.listTip = QStringLiteral("Código numérico da filial");
    l.rows = 5;
    l.alphabetTab = 0;
    l.digitTabs = true;
    win::BrowseTab byCode;
    byCode.key = FILIAIS.layout().keyIndex(u"CHAVE_01");
    byCode.locator = win::LocatorKind::Step;
    l.tabs = {byCode};
    l.columns = {
        browseColumn(FILIAIS, "Trevolandime:", "CODIGOFILIAL", "@n03", 100, Qt::AlignHCenter),
        browseColumn(FILIAIS, "Nome:", "NOMEFILIAL", "@s20", 160, Qt::AlignLeft)};
    rooms.sheet = QStringLiteral("SHEET2");
    rooms.sheetTabs = {QStringLiteral("Tab2")};
    return rooms;
}

// Puts the three lists together: the purchases as main list, their items as detail and the stock
// rooms as parent.
documents::RelatedBrowseDeclaration declarePurchases()
{
    documents::RelatedBrowseDeclaration d;
    win::BrowseDeclaration &m = d.main;
    m.procedure = QStringLiteral("PesquisaCompras");
    m.enterMovesOn = true;
    m.title = QStringLiteral("Pesquisa COMPRAS");
    m.file = &COMPRAS;
    m.files = {&PRODUTO}; // the items' product names
    m.iniNumber = 10;
    // Copied from procedure, which must therefore be set first.
    m.accessName = m.procedure;
    // The text has 3 bars and 28 more are added, so 31 bars part 32 places. Counted from 0,
    // Inclui, Altera and Exclui stand at places 1, 2 and 3, and the rights below are the matching
    // powers of two: 2, 4 and 8.
    m.rightsTemplate = QStringLiteral("Access|Inclui|Altera|Exclui") + QString(28, u'|');
    m.insertRight = 2;
    m.changeRight = 4;
    m.deleteRight = 8;
    m.selectButton = false;
    m.form = purchaseForm;
    m.rows = 8; // with the items and stock rooms, whole on a 1280×900 screen
    m.stripes = true;
    m.stripeColour = QColor(255, 255, 0); // 65535
    win::BrowseTab byDate;
    byDate.text = QStringLiteral("&Compras");
    byDate.key = COMPRAS.layout().keyIndex(u"CHAVE_07");
    // Limits the list to one room; mainFollows below names the stock room field it goes by.
    byDate.rangeField = QStringLiteral("COM:CODIGOFILIAL");
    byDate.locator = win::LocatorKind::Entry;
    byDate.entry = {QStringLiteral("?COM:DATAMOVIMENTO"),
                    QStringLiteral("@d06"),
                    {},
                    {},
                    QStringLiteral("Data do Movimento:"),
                    QStringLiteral("Data do dia do lançamento")};
    m.tabs = {byDate};
    win::BrowseColumn cancelled =
        browseColumn(COMPRAS, "Cancelada:", "CANCELADA", "@s1", 85, Qt::AlignHCenter);
    // Never striped; red for a cancelled purchase.
    cancelled.colours = [] {
        // The record is read when the function is called, not when the column is declared, so each
        // row gets its own colour.
        win::CellColours c;
        c.background = COMPRAS.rec().CANCELADA == u"C" ? QColor(255, 0, 0) : QColor(Qt::white);
        return c;
    };
    m.columns = {
        browseColumn(COMPRAS, "Trevolandime:", "CODIGOFILIAL", "@n03", 100, Qt::AlignHCenter),
        browseColumn(COMPRAS, "Emissão:", "DATAEMISSAO", "@d06", 80, Qt::AlignHCenter),
        browseColumn(COMPRAS, "Nota Fiscal:", "NUMERONOTAF", "@n_8", 90, Qt::AlignHCenter),
        browseColumn(COMPRAS, "Serie:", "SERIE", "@s2", 50, Qt::AlignHCenter),
        browseColumn(COMPRAS, "Fornece:", "FORNECE", "@n06", 70, Qt::AlignHCenter),
        browseColumn(COMPRAS, "Valor Total da NF:", "VALORTOTALNF", "@n-15..2", 130,
                     Qt::AlignRight),
        cancelled};
    // The purchase's stock room, shown and never typed: the list says which it is.
    win::BrowseDetail room;
    // This is the purchase's own field, not the one of the stock room list.
    room.field = COMPRAS.fieldIndex(u"CODIGOFILIAL");
    room.picture = QStringLiteral("@n03");
    room.tip = QStringLiteral("Código numérico da filial");
    room.disabled = true;
    m.detail = {room};
    d.mainFollows = {QStringLiteral("FIL:CODIGOFILIAL")};
    d.detail = purchaseItemsList();
    // These are the four purchase fields that the item list depends on: the room for its range,
    // the other three for its filter.
    d.detailFollows = {QStringLiteral("COM:CODIGOFILIAL"), QStringLiteral("COM:FORNECE"),
                       QStringLiteral("COM:NUMERONOTAF"), QStringLiteral("COM:SERIE")};
    // The filter of the item list spells its names with the same number, as BRW15, so a change
    // here concerns that text too.
    d.detailNumber = 15;
    d.parent = stockRoomList();
    d.arrowsMoveMainList = true;
    return d;
}

// Built at the first call and kept until the program ends. Building it at start-up instead could
// run before the file objects it asks for keys and field indexes are constructed.
const documents::RelatedBrowseDeclaration &purchasesDeclaration()
{
    static const documents::RelatedBrowseDeclaration d = declarePurchases();
    return d;
}

} // namespace

QCoro::Task<> PesquisaCompras()
{
    // The declaration is static, so the reference stays valid however long the window keeps this
    // coroutine suspended.
    co_await documents::runRelatedBrowse(purchasesDeclaration());
}

} // namespace purchases
