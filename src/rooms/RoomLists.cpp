/*
 * Declares the two lists of the stock-room browse as plain data: columns, tabs, keys, locators and
 * rights. RoomsBrowse copies both declarations and adds its callbacks before the lists are used.
 * The product list is tied to a stock room by a range field and a filter, and the range value
 * itself is supplied by the window.
 */
#include "rooms/RoomLists.h"

#include "rooms/CadastraTrevolandimes.h"

#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"

namespace rooms {

using data::FILIAIS;
using data::PRODUTO;

namespace {

constexpr int roomsIniNumber = 12;
const QString roomsProcedure = QStringLiteral("PesquisaTrevolandimes");

// The field name carries a four-character prefix that picks the file and is then skipped:
// "PRO:NOMEPRODUTO" starts with P, so NOMEPRODUTO is looked up in PRODUTO, while "FIL:NOMEFILIAL"
// goes to FILIAIS. Any prefix not starting with P also lands in FILIAIS, and a name shorter than
// four characters would be read past its end.
win::BrowseColumn roomColumn(const char *header, const char *field, const char *picture, int width,
                             Qt::Alignment alignment = Qt::AlignLeft)
{
    win::BrowseColumn c;
    c.header = QString::fromUtf8(header);
    c.picture = QString::fromLatin1(picture);
    c.width = width;
    c.alignment = alignment;
    c.field = field[0] == 'P' ? PRODUTO.fieldIndex(QString::fromLatin1(field + 4))
                              : FILIAIS.fieldIndex(QString::fromLatin1(field + 4));
    return c;
}

} // namespace

win::BrowseDeclaration roomList()
{
    win::BrowseDeclaration d;
    d.procedure = roomsProcedure;
    d.title = QStringLiteral("Pesquisa TREVOLANDIMES");
    d.listStatus = QStringLiteral("Pesquisando Registros");
    d.file = &FILIAIS;
    d.accessName = roomsProcedure;
    d.rightsTemplate = QStringLiteral("Access|Inclui|Altera|Exclui") + QString(28, u'|');
    // The rights double with each place in the template: Inclui, Altera and Exclui stand second,
    // third and fourth and take 2, 4 and 8. Moving a name in the template means changing its
    // number here.
    d.insertRight = 2;
    d.changeRight = 4;
    d.deleteRight = 8;
    d.iniNumber = roomsIniNumber;
    d.form = CadastraTrevolandimes;
    d.menuItems = {win::BrowseMenuItem::Select};
    d.alphabetTab = 0;
    d.stripes = true;
    d.escapeCloses = true;
    d.rows = 10;

    win::BrowseTab byName;
    byName.text = QStringLiteral("&1-Descrição");
    byName.key = FILIAIS.layout().keyIndex(QStringLiteral("CHAVE_02"));
    byName.locator = win::LocatorKind::Incremental;
    byName.thumb = win::ThumbKind::Keyless;
    win::BrowseTab byCode;
    byCode.text = QStringLiteral("&2-Código");
    byCode.key = FILIAIS.layout().keyIndex(QStringLiteral("CHAVE_01"));
    byCode.locator = win::LocatorKind::Incremental;
    byCode.thumb = win::ThumbKind::Numeric;
    d.tabs = {byName, byCode};

    d.columns = {roomColumn("Código", "FIL:CODIGOFILIAL", "@n03", 56, Qt::AlignHCenter),
                 roomColumn("Nome do Trevolandime", "FIL:NOMEFILIAL", "@s20", 200)};
    return d;
}

win::BrowseDeclaration productList()
{
    win::BrowseDeclaration d;
    d.procedure = roomsProcedure;
    d.file = &PRODUTO;
    // Both lists share the procedure name and this number; the list and letter sheet names below
    // are set for this one alone.
    d.iniNumber = roomsIniNumber;
    d.listName = QStringLiteral("List:3");
    d.letterSheet = QStringLiteral("LocatorSheet:2");
    d.alphabetTab = 0;
    d.stripes = true;
    d.stripeColour = QColor(255, 255, 185);
    d.rows = 8;

    win::BrowseTab byName;
    byName.key = PRODUTO.layout().keyIndex(QStringLiteral("CHAVE_02"));
    // The range needs a rangeValue, which is not set here: RoomsBrowse puts it on the first tab,
    // so that tab must exist.
    byName.rangeField = QStringLiteral("PRO:CODIGOFILIAL");
    byName.rangeName = QStringLiteral("BRW23::Sort1:Reset:FIL:CODIGOFILIAL");
    byName.filter = QStringLiteral("PRO:CODIGOFILIAL = FIL:CODIGOFILIAL");
    byName.locator = win::LocatorKind::Step;
    byName.stepCaseSensitive = true;
    byName.thumb = win::ThumbKind::Keyless;
    d.tabs = {byName};

    // The order matters to RoomsBrowse, which uses column 0 as the code, 1 as the name and 2 as
    // the stock room. The last has width 0 and no header, yet must stay because the audit key is
    // built from its text.
    d.columns = {roomColumn("Código:", "PRO:CODIGOPRODUTO", "@s15", 106, Qt::AlignHCenter),
                 roomColumn("Nome do Produto:", "PRO:NOMEPRODUTO", "@s50", 400),
                 roomColumn("", "PRO:CODIGOFILIAL", "", 0)};
    return d;
}

} // namespace rooms
