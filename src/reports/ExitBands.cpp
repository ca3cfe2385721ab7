/*
 * Lays out the bands of an exit report once, in the constructor, with places chosen by grouping,
 * and rewrites their field texts whenever a band is asked for. The filling methods read the shared
 * record buffers, so the caller must have loaded the matching sale, item, product and lookup
 * records first; the two totals are passed in instead. Fields are found by the order in which they
 * were added, so the constructor and the filling methods have to change together. A returned band
 * is a reused member, so it must be printed before it is filled again.
 */
#include "reports/ExitBands.h"

#include "reports/ProductCodeColumn.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/rt/Picture.h"

namespace reports {

using data::VENDAS;

namespace {

const report::FontSpec exitPlain{QStringLiteral("Arial"), 7};
const report::FontSpec exitBold{QStringLiteral("Arial"), 7, true};
const report::FontSpec exitTitle{QStringLiteral("Arial"), 9, true};
constexpr double exitLineHeight = 160;
constexpr double exitDigitWidth = 55; // an Arial 7 digit, in thousandths of an inch

// Filled by position in exitPictures(): a picture moved in one place and not the other would still
// compile, and format the wrong field.
struct ExitPictures
{
    rt::Picture n03, n06, n_8, n8, quantity, price, value, total, d06, s5, s15, s20, s50;
};

const ExitPictures &exitPictures()
{
    static const ExitPictures p{rt::Picture::parse(u"@n03"),     rt::Picture::parse(u"@n06"),
                                rt::Picture::parse(u"@n_8"),     rt::Picture::parse(u"@n8"),
                                rt::Picture::parse(u"@n-13..2"), rt::Picture::parse(u"@n-15.`2"),
                                rt::Picture::parse(u"@n-15`2"),  rt::Picture::parse(u"@n-14.`2"),
                                rt::Picture::parse(u"@d06"),     rt::Picture::parse(u"@s5"),
                                rt::Picture::parse(u"@s15"),     rt::Picture::parse(u"@s20"),
                                rt::Picture::parse(u"@s50")};
    return p;
}

// A caption at its designed place.
void exitCaption(report::Band &band, double x, const QString &text,
                 const report::FontSpec &font = exitBold)
{
    band.addText(QString(), QPointF(x, 0), text, font);
}

// A field whose text is set before each print: numbers right-aligned in the width of
// their picture, texts cut at theirs.
void exitField(report::Band &band, double x, double width, bool number = false,
               const report::FontSpec &font = exitPlain)
{
    band.addText(QString(), QPointF(x, 0), QString(), font, width,
                 number ? Qt::AlignRight : Qt::AlignLeft);
}

double exitDigits(int characters)
{
    return characters * exitDigitWidth;
}

// The index counts controls in the order added, captions included, and must be one that exists.
void exitSet(report::Band &band, size_t control, QString text)
{
    band.controls()[control].text = std::move(text);
}

// Blank padding is dropped because the control's alignment places the text; left in, it would
// shift the digits within the field.
QString exitNumber(const rt::Picture &picture, const rt::Decimal &value)
{
    return picture.format(value).trimmed();
}

QString exitInteger(const rt::Picture &picture, long long value)
{
    return picture.format(value).trimmed();
}

QString exitText(const rt::Picture &picture, const QString &text)
{
    return picture.format(text).trimmed();
}

// Tells whether item lines carry the two date columns. The constructor and item() both ask it, so
// the fields added and the fields filled stay in step; by date, the day stands in the group
// heading instead.
bool exitDated(ExitGrouping grouping)
{
    return grouping != ExitGrouping::ByDate;
}

} // namespace

ExitBands::ExitBands(ExitGrouping grouping)
    : m_grouping(grouping), m_room(QStringLiteral("GRUPOFILIAL"), exitLineHeight + 60),
      m_group(QStringLiteral("GRUPOVENDAS"), exitLineHeight + 40),
      m_order(QStringLiteral("GRUPONOTAFISCAL"), exitLineHeight),
      m_item(QStringLiteral("DETALHEVENDAS"), exitLineHeight),
      m_groupTotal(QStringLiteral("DETAIL1"), exitLineHeight + 40),
      m_roomTotal(QStringLiteral("DETAIL2"), exitLineHeight + 100)
{
    const bool byDate = grouping == ExitGrouping::ByDate;

    // Fields first, in the order the fill below sets them; captions after.
    exitField(m_room, byDate ? 927 : 885, exitDigits(3), false, exitBold);
    exitField(m_room, byDate ? 1240 : 1125, 2400, false, exitBold);
    exitCaption(m_room, 10, QStringLiteral("Trevolandime:"));

    // By date the heading has a single field, the day; the other groupings have the code at index
    // 0 and the name at 1, as group() fills them.
    switch (grouping) {
    case ExitGrouping::ByDate:
        exitField(m_group, 438, 900, false, exitBold);
        exitCaption(m_group, 21, QStringLiteral("Data:"));
        break;
    case ExitGrouping::ByDepartment:
    case ExitGrouping::ByConsumer:
        exitField(m_group, 729, exitDigits(6), false, exitBold);
        exitField(m_group, 1250, 3344, false, exitBold);
        exitCaption(m_group, 21,
                    grouping == ExitGrouping::ByDepartment ? QStringLiteral("Departamento:")
                                                           : QStringLiteral("Consumidor:"));
        break;
    }

    // An eight-digit number starting at the designed 385 runs into "Pedido:".
    exitField(m_order, 406, exitDigits(8), true, exitBold);
    exitField(m_order, byDate ? 2687 : 2437, exitDigits(15), true, exitBold);
    exitCaption(m_order, 52, QStringLiteral("Pedido:"));
    exitCaption(m_order,
                byDate                                   ? 1917
                : grouping == ExitGrouping::ByDepartment ? 1698
                                                         : 1573,
                QStringLiteral("Total do Pedido:"));

    if (exitDated(grouping))
        exitField(m_item, 42, 650);
    // The name keeps its designed end; it starts after the whole code.
    const ProductCodeColumn code = productCodeColumn(byDate ? 10 : 583, exitPlain);
    exitField(m_item, code.x, code.width);
    // The end is fixed, 823 + 2646 = 3469 by date and 1396 + 2646 = 4042 otherwise, short of the
    // next column at 3750 or 4156. A wider code column therefore narrows the name and moves no
    // later column.
    const double nameEnd = (byDate ? 823 : 1396) + 2646;
    exitField(m_item, code.nameX(), nameEnd - code.nameX());
    exitField(m_item, byDate ? 3750 : 4156, 380);
    exitField(m_item,
              byDate                                   ? 4375
              : grouping == ExitGrouping::ByDepartment ? 4552
                                                       : 4542,
              exitDigits(8), true);
    // The second date is filled between the pack quantity and the quantity, so it must also be
    // added at this point of the sequence.
    if (exitDated(grouping))
        exitField(m_item, grouping == ExitGrouping::ByDepartment ? 5198 : 5167, 650);
    exitField(m_item, byDate ? 5198 : 5719, exitDigits(11), true);
    exitField(m_item, byDate ? 5906 : 6427, exitDigits(12), true);
    exitField(m_item, byDate ? 6688 : 7208, exitDigits(13), true);

    // Both totals end where the items' values end.
    const double valuesEnd = (byDate ? 6688 : 7208) + exitDigits(13);
    // By date the values end at 6688 + 13 * 55 = 7403, so this field is 7403 - 6615 = 788 wide; in
    // the other layouts 7923 - 7135 gives the same 788. The shared right edge lines the totals up
    // under the values.
    const double groupTotalX = byDate ? 6615 : 7135;
    exitField(m_groupTotal, groupTotalX, valuesEnd - groupTotalX, true, exitBold);
    exitCaption(m_groupTotal, byDate ? 6021 : 6000,
                byDate ? QStringLiteral("Total Data:") : QStringLiteral("Total Departamento:"));
    const double roomTotalX = byDate ? 6552 : 7073;
    exitField(m_roomTotal, roomTotalX, valuesEnd - roomTotalX, true, exitBold);
    exitCaption(m_roomTotal, byDate ? 5510 : 6000, QStringLiteral("Total Trevolandime:"));
}

void ExitBands::addToHeader(report::Band &header, int firstDate, int lastDate) const
{
    const ExitPictures &p = exitPictures();
    const double titleY = 365;
    const double columnsY = 880;
    struct HeaderPlaces
    {
        double first, until, last;
    };
    // The same arrangement at three offsets: "Até:" stands 729 and the last date 1010 past the
    // first date, as in 3271, 4000 and 4281.
    const HeaderPlaces places = m_grouping == ExitGrouping::ByDate ? HeaderPlaces{3271, 4000, 4281}
                                : m_grouping == ExitGrouping::ByDepartment
                                    ? HeaderPlaces{3990, 4719, 5000}
                                    : HeaderPlaces{4052, 4781, 5062};
    header.addText(QStringLiteral("?Data1"), QPointF(places.first, titleY),
                   exitInteger(p.d06, firstDate), exitTitle);
    header.addText(QString(), QPointF(places.until, titleY), QStringLiteral("Até:"), exitTitle);
    header.addText(QStringLiteral("?Data2"), QPointF(places.last, titleY),
                   exitInteger(p.d06, lastDate), exitTitle);

    struct HeaderColumn
    {
        double x;
        const char16_t *text;
    };
    static const HeaderColumn byDate[] = {{31, u"Código"},       {1542, u"Nome"}, {3750, u"Embal"},
                                          {4385, u"Qtde Embal"}, {5510, u"Qtde"}, {6302, u"Preço"},
                                          {6917, u"Resultado"}};
    // "Código" stands over its column's first character (designed at 792, past the
    // start of a short code and short of the name).
    static const HeaderColumn dated[] = {
        {583, u"Código"}, {1896, u"Nome"}, {4135, u"Embal"}, {4542, u"Qtde Embal"},
        {5260, u"Data"},  {5990, u"Qtde"}, {6875, u"Preço"}, {7448, u"Resultado"}};
    const bool plain = m_grouping == ExitGrouping::ByDate;
    // A pointer does not carry the array's length, so the count is chosen alongside by the same
    // test: 7 headings by date, 8 otherwise.
    const HeaderColumn *columns = plain ? byDate : dated;
    const size_t count = plain ? std::size(byDate) : std::size(dated);
    for (size_t i = 0; i < count; ++i)
        header.addText(QString(), QPointF(columns[i].x, columnsY),
                       QString::fromUtf16(columns[i].text), exitBold);
}

// Expects VENDAS on a record of the room and FILIAIS already read for it; no lookup is done here.
const report::Band &ExitBands::room()
{
    const ExitPictures &p = exitPictures();
    exitSet(m_room, 0, exitInteger(p.n03, qint64(VENDAS.rec().CODIGOFILIAL)));
    exitSet(m_room, 1, exitText(p.s20, data::FILIAIS.rec().NOMEFILIAL));
    return m_room;
}

const report::Band &ExitBands::group()
{
    const ExitPictures &p = exitPictures();
    const auto &ven = VENDAS.rec();
    // The code comes from VENDAS and the name from the lookup buffer that ExitReport::readGroup()
    // fills. If that found nothing the buffer is cleared, so the code prints beside an empty name.
    switch (m_grouping) {
    case ExitGrouping::ByDate:
        exitSet(m_group, 0, exitInteger(p.d06, qint64(ven.DATAMOVIMENTO)));
        break;
    case ExitGrouping::ByDepartment:
        exitSet(m_group, 0, exitInteger(p.n06, qint64(ven.CODIGOCLIENTE)));
        exitSet(m_group, 1, exitText(p.s50, data::CLIENTES.rec().NOMECLIENTE));
        break;
    case ExitGrouping::ByConsumer:
        exitSet(m_group, 0, exitInteger(p.n06, qint64(ven.CODIGOVENDED)));
        exitSet(m_group, 1, exitText(p.s50, data::HISTORIC.rec().NOMEHISTORICO));
        break;
    }
    return m_group;
}

// The total is the document's stored one, not a sum of the lines below it, so the two can differ
// when some items are left out of the print.
const report::Band &ExitBands::order()
{
    const ExitPictures &p = exitPictures();
    exitSet(m_order, 0, exitInteger(p.n_8, qint64(VENDAS.rec().NUMERONOTAF)));
    exitSet(m_order, 1, exitNumber(p.price, VENDAS.rec().VALORNOTAFISCAL));
    return m_order;
}

const report::Band &ExitBands::item(const QColor &background)
{
    const ExitPictures &p = exitPictures();
    const auto &ven = VENDAS.rec();
    const auto &movv = data::MOVVENDA.rec();
    const auto &pro = data::PRODUTO.rec();
    const bool dated = exitDated(m_grouping);
    // A running index serves both layouts: the quantity is field 4 by date and field 6 when the
    // two dates are present. The calls below must keep the order in which the constructor added
    // the fields.
    size_t c = 0;
    if (dated)
        exitSet(m_item, c++, exitInteger(p.d06, qint64(ven.DATAMOVIMENTO)));
    exitSet(m_item, c++, exitText(p.s15, movv.CODIGOPRODUTO));
    exitSet(m_item, c++, exitText(p.s50, pro.NOMEPRODUTO));
    exitSet(m_item, c++, exitText(p.s5, pro.EMBALAGEM));
    exitSet(m_item, c++, exitInteger(p.n8, qint64(pro.QUANTEMBALAGEM)));
    if (dated)
        exitSet(m_item, c++, exitInteger(p.d06, qint64(ven.DATAEMISSAO)));
    exitSet(m_item, c++, exitNumber(p.quantity, movv.QUANTIDADE));
    exitSet(m_item, c++, exitNumber(p.price, movv.PRECO));
    exitSet(m_item, c++, exitNumber(p.value, movv.VALORTOTAL));
    // Set on each call, since the band is reused and would otherwise keep the previous line's
    // background.
    m_item.setBackground(background);
    return m_item;
}

// The sum is the caller's: nothing is accumulated here, and the total is printed as given.
const report::Band &ExitBands::groupTotal(const rt::Decimal &total)
{
    exitSet(m_groupTotal, 0, exitNumber(exitPictures().total, total));
    return m_groupTotal;
}

const report::Band &ExitBands::roomTotal(const rt::Decimal &total)
{
    exitSet(m_roomTotal, 0, exitNumber(exitPictures().total, total));
    return m_roomTotal;
}

} // namespace reports
