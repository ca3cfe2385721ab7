/*
 * Prints the purchases of a range of stock rooms, dates, suppliers and products, grouped by stock
 * room and date. declaration() hands the runner the files, the index, the row source and the
 * hooks; for each row taken the base class calls back here for the keys, items and bands. The
 * bands are laid out once in the constructor and refilled before each print, from file buffers
 * that the base class and readDocument() have read by then.
 */
#include "reports/PurchaseReport.h"

#include "reports/KeyRows.h"
#include "reports/ProductCodeColumn.h"

#include "shell/CodeRange.h"
#include "shell/run/ReportSink.h"

#include "data/DocumentItems.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"
#include "platform/rt/Picture.h"

#include <algorithm>

namespace reports {

using data::COMPRAS;
using data::MOVENTRA;

namespace {

const report::FontSpec purchasePlain{QStringLiteral("Arial"), 7};
const report::FontSpec purchaseBold{QStringLiteral("Arial"), 7, true};
const report::FontSpec purchaseTitle{QStringLiteral("Arial"), 9, true};
constexpr double purchaseLine = 160;
// The width given to one picture position, in thousandths of an inch: an 8-digit field is 8 * 55 =
// 440 wide.
constexpr double purchaseDigit = 55;

struct PurchasePictures
{
    rt::Picture n03, n06, n_8, n8, quantity, money, total, d06, s2, s5, s15, s20, s40, s50;
};

const PurchasePictures &purchasePictures()
{
    static const PurchasePictures p{
        rt::Picture::parse(u"@n03"),     rt::Picture::parse(u"@n06"),
        rt::Picture::parse(u"@n_8"),     rt::Picture::parse(u"@n8"),
        rt::Picture::parse(u"@n-13..2"), rt::Picture::parse(u"@n-15.`2"),
        rt::Picture::parse(u"@n-14.`2"), rt::Picture::parse(u"@d06"),
        rt::Picture::parse(u"@s2"),      rt::Picture::parse(u"@s5"),
        rt::Picture::parse(u"@s15"),     rt::Picture::parse(u"@s20"),
        rt::Picture::parse(u"@s40"),     rt::Picture::parse(u"@s50")};
    return p;
}

// A field set before each print: numbers right-aligned in their picture's width, texts
// cut at `width`.
void purchaseField(report::Band &band, double x, int digits, double width = 0,
                   const report::FontSpec &font = purchasePlain)
{
    // A nonzero `digits` decides both the width and the right alignment, and `width` is then
    // ignored. The text stays empty until purchaseSet fills it.
    band.addText(QString(), QPointF(x, 0), QString(), font, digits ? digits * purchaseDigit : width,
                 digits ? Qt::AlignRight : Qt::AlignLeft);
}

// A total, right-aligned in its box up to `end`.
void purchaseTotal(report::Band &band, double x, double end)
{
    band.addText(QString(), QPointF(x, 0), QString(), purchaseBold, end - x, Qt::AlignRight);
}

void purchaseCaption(report::Band &band, double x, const QString &text)
{
    band.addText(QString(), QPointF(x, 0), text, purchaseBold);
}

void purchaseSet(report::Band &band, size_t control, const QString &text)
{
    // `control` is the position in which the text was added to the band. The text is trimmed
    // because the box does the aligning, and padding from the picture would shift it.
    band.controls()[control].text = text.trimmed();
}

} // namespace

PurchaseReport::PurchaseReport(const shell::SelectionCopy &ranges)
    : m_ranges(ranges), m_room(QStringLiteral("GRUPOFILIAL"), purchaseLine + 60),
      m_date(QStringLiteral("GRUPOCOMPRAS"), purchaseLine + 40),
      m_invoice(QStringLiteral("GRUPONOTAFISCAL"), purchaseLine),
      m_item(QStringLiteral("DETALHECOMPRAS"), purchaseLine),
      m_dateTotal(QStringLiteral("DETAIL1"), purchaseLine + 40),
      m_roomTotal(QStringLiteral("DETAIL2"), purchaseLine + 100)
{
    // In every band the fields are added before the captions, so purchaseSet can number the fields
    // from 0. A field added or moved here changes the numbers used in the band methods below.
    purchaseField(m_room, 802, 3, 0, purchaseBold);
    purchaseField(m_room, 1125, 0, 2400, purchaseBold);
    purchaseCaption(m_room, 10, QStringLiteral("Trevolandime:"));

    purchaseField(m_date, 469, 0, 900, purchaseBold);
    purchaseCaption(m_date, 52, QStringLiteral("Data:"));

    purchaseField(m_invoice, 688, 8, 0, purchaseBold);
    purchaseField(m_invoice, 1313, 0, 200, purchaseBold);
    purchaseField(m_invoice, 2219, 6, 0, purchaseBold);
    purchaseField(m_invoice, 2698, 0, 2563, purchaseBold);
    purchaseField(m_invoice, 5615, 15, 0, purchaseBold);
    purchaseCaption(m_invoice, 52, QStringLiteral("Nota Fiscal:"));
    purchaseCaption(m_invoice, 1542, QStringLiteral("Fornecedor:"));
    purchaseCaption(m_invoice, 5219, QStringLiteral("Total NF:"));

    // The name starts after the whole code and reaches to just before the package column
    // (designed 2646 wide, which cut long names with room to spare).
    const ProductCodeColumn code = productCodeColumn(10, purchasePlain);
    purchaseField(m_item, code.x, 0, code.width);
    // The right edge is fixed at 854 + 2950 = 3804, 50 before the package column at 3854. With a
    // code 800 wide the name would start at 840 and be 2964 wide.
    purchaseField(m_item, code.nameX(), 0, 854 + 2950 - code.nameX());
    purchaseField(m_item, 3854, 0, 380);
    purchaseField(m_item, 4510, 8);
    purchaseField(m_item, 5427, 11);
    purchaseField(m_item, 6604, 13);

    // Both totals end where the items' values end.
    const double valuesEnd = 6604 + 13 * purchaseDigit;
    // The end is 6604 + 13 * 55 = 7319, so this box is 788 wide and the stock room's is 954.
    purchaseTotal(m_dateTotal, 6531, valuesEnd);
    purchaseCaption(m_dateTotal, 5917, QStringLiteral("Total Data:"));
    purchaseTotal(m_roomTotal, 6365, valuesEnd);
    purchaseCaption(m_roomTotal, 5302, QStringLiteral("Total Trevolandime:"));
}

shell::run::ReportDeclaration PurchaseReport::declaration()
{
    shell::run::ReportDeclaration d;
    d.name = QStringLiteral("RelatorioComprasConf_1");
    d.files = {&COMPRAS, &data::FILIAIS, &data::FORNECE, &MOVENTRA, &data::PRODUTO};
    d.primary = &COMPRAS;
    d.fileLabel = QStringLiteral("COMPRAS");
    d.pdfFile = QStringLiteral("RelatorioComprasConf.PDF");
    d.buildIndex = []() -> QString {
        // Stock room first in the key lets the scan stop early, and dates in sequence within a
        // room give each day a single group. The key built here must be the one the row source
        // reads.
        if (COMPRAS.buildIndex(COMPRAS.rec().INDICE_02,
                               QStringLiteral("+COM:CODIGOFILIAL,+COM:DATAMOVIMENTO,+COM:FORNECE")))
            return {};
        return files::error();
    };
    d.rows = [this](shell::run::RowSource &) -> std::unique_ptr<shell::run::RowSource> {
        // Copied into the closures below, so the row source carries its own limits.
        const shell::SelectionCopy ranges = m_ranges;
        auto start = [ranges] {
            auto &com = COMPRAS.rec();
            // The limit is clamped before the 16-bit cast; -1 would otherwise become 65535 and
            // start behind the rooms wanted.
            com.CODIGOFILIAL = uint16_t(std::clamp<int64_t>(ranges.Numero1, 0, 65535));
            com.DATAMOVIMENTO = ranges.Data1;
        };
        auto taken = [ranges] {
            const auto &com = COMPRAS.rec();
            // Widened to signed 64 bits, so a negative limit compares as negative even against an
            // unsigned field.
            const int64_t room = com.CODIGOFILIAL, date = com.DATAMOVIMENTO, supplier = com.FORNECE;
            return room >= ranges.Numero1 && room <= ranges.Numero2 && date >= ranges.Data1 &&
                   date <= ranges.Data2 && com.CANCELADA.clipped().isEmpty() &&
                   supplier >= ranges.Numero3 && supplier <= ranges.Numero4;
        };
        // The room alone ends the scan: a date past Data2 in room 1 may be followed by wanted
        // dates in room 2.
        auto past = [ranges] { return int64_t(COMPRAS.rec().CODIGOFILIAL) > ranges.Numero2; };
        return std::make_unique<KeyRows>(COMPRAS, COMPRAS.rec().INDICE_02, std::move(start),
                                         std::move(taken), std::move(past));
    };
    report::StandardPageHeader header;
    header.title = QStringLiteral("Relatório de Compras, de:");
    d.header = header;
    // A quarter inch in from the paper's left edge, as from its top: a printer's
    // unprintable margin cuts nothing.
    d.headerAt = QPointF(250, 250);
    d.body = QRectF(250, 250 + header.height + 40, 8500, 9400);
    // The hooks keep `this`, so the report must outlive the run that uses the declaration.
    d.opened = [this](shell::run::ReportSink &sink) { opened(sink); };
    d.record = [this](shell::run::ReportSink &sink) { document(sink); };
    d.end = [this](shell::run::ReportSink &sink) { end(sink); };
    return d;
}

void PurchaseReport::opened(shell::run::ReportSink &sink)
{
    report::Band *header = sink.header();
    if (!header)
        return;
    const PurchasePictures &p = purchasePictures();
    header->addText(QString(), QPointF(3740, 365), p.d06.format(m_ranges.Data1).trimmed(),
                    purchaseTitle);
    header->addText(QString(), QPointF(4479, 365), QStringLiteral("Até:"), purchaseTitle);
    header->addText(QString(), QPointF(4760, 365), p.d06.format(m_ranges.Data2).trimmed(),
                    purchaseTitle);
    struct PurchaseColumn
    {
        double x;
        const char16_t *text;
    };
    static const PurchaseColumn columns[] = {{21, u"Código"},  {1542, u"Nome"},
                                             {3854, u"Embal"}, {4510, u"Qtde Embal"},
                                             {5740, u"Qtde"},  {6813, u"Resultado"}};
    for (const PurchaseColumn &c : columns)
        header->addText(QString(), QPointF(c.x, 880), QString::fromUtf16(c.text), purchaseBold);
}

uint32_t PurchaseReport::room() const
{
    return COMPRAS.rec().CODIGOFILIAL;
}

PurchaseReport::GroupKey PurchaseReport::group() const
{
    // The date is the whole key, so `second` stays 0 and never causes a break.
    return {COMPRAS.rec().DATAMOVIMENTO, 0};
}

void PurchaseReport::readDocument()
{
    auto &sup = data::FORNECE.rec();
    sup.CODIGOFORNE = COMPRAS.rec().FORNECE;
    // An unknown supplier leaves the name blank instead of showing the one read before; the code
    // still prints because it comes from COMPRAS.
    if (!data::FORNECE.get(sup.CHAVE_01))
        sup.clear();
}

void PurchaseReport::positionItems()
{
    data::seekItemsOf(COMPRAS.rec());
}

bool PurchaseReport::nextItem()
{
    return data::nextItemOf(COMPRAS.rec());
}

bool PurchaseReport::itemPrinted() const
{
    // Items passed over here neither print nor count in the totals, so the totals cover the chosen
    // products and can be less than the invoice's own total.
    const auto &item = MOVENTRA.rec();
    return item.CANCELADA.clipped().isEmpty() &&
           shell::codeInRange(item.CODIGOPRODUTO.clipped(), m_ranges.Produto1, m_ranges.Produto2);
}

QString PurchaseReport::itemProduct() const
{
    return MOVENTRA.rec().CODIGOPRODUTO;
}

rt::Decimal PurchaseReport::itemValue() const
{
    // This must stay the value that itemBand() prints, or the lines and the totals would not
    // agree.
    return MOVENTRA.rec().VALORTOTAL;
}

const report::Band &PurchaseReport::roomBand()
{
    const PurchasePictures &p = purchasePictures();
    // The code comes from the purchase and the name from the FILIAIS record openRoom() has just
    // read, so an unknown room still shows its number.
    purchaseSet(m_room, 0, p.n03.format(qint64(COMPRAS.rec().CODIGOFILIAL)));
    purchaseSet(m_room, 1, p.s20.format(data::FILIAIS.rec().NOMEFILIAL));
    return m_room;
}

const report::Band &PurchaseReport::groupBand()
{
    purchaseSet(m_date, 0, purchasePictures().d06.format(qint64(COMPRAS.rec().DATAMOVIMENTO)));
    return m_date;
}

const report::Band &PurchaseReport::documentBand()
{
    const PurchasePictures &p = purchasePictures();
    const auto &com = COMPRAS.rec();
    purchaseSet(m_invoice, 0, p.n_8.format(qint64(com.NUMERONOTAF)));
    purchaseSet(m_invoice, 1, p.s2.format(com.SERIE));
    purchaseSet(m_invoice, 2, p.n06.format(qint64(com.FORNECE)));
    purchaseSet(m_invoice, 3, p.s40.format(data::FORNECE.rec().NOMEFORNE));
    purchaseSet(m_invoice, 4, p.money.format(rt::Decimal(com.VALORTOTALNF)));
    return m_invoice;
}

const report::Band &PurchaseReport::itemBand(const QColor &background)
{
    const PurchasePictures &p = purchasePictures();
    const auto &item = MOVENTRA.rec();
    const auto &pro = data::PRODUTO.rec();
    // printItems() has read the product by now; name and packaging come from a cleared record if
    // it was not found, while code, quantity and value come from the item itself.
    purchaseSet(m_item, 0, p.s15.format(item.CODIGOPRODUTO));
    purchaseSet(m_item, 1, p.s50.format(pro.NOMEPRODUTO));
    purchaseSet(m_item, 2, p.s5.format(pro.EMBALAGEM));
    purchaseSet(m_item, 3, p.n8.format(qint64(pro.QUANTEMBALAGEM)));
    purchaseSet(m_item, 4, p.quantity.format(rt::Decimal(item.QUANTIDADE)));
    purchaseSet(m_item, 5, p.money.format(rt::Decimal(item.VALORTOTAL)));
    // Set on every call, since the band is reused and would keep the previous line's colour.
    m_item.setBackground(background);
    return m_item;
}

const report::Band &PurchaseReport::groupTotalBand(const rt::Decimal &total)
{
    purchaseSet(m_dateTotal, 0, purchasePictures().total.format(total));
    return m_dateTotal;
}

const report::Band &PurchaseReport::roomTotalBand(const rt::Decimal &total)
{
    purchaseSet(m_roomTotal, 0, purchasePictures().total.format(total));
    return m_roomTotal;
}

} // namespace reports
