/*
 * Prints balance adjustments grouped by stock room. declaration() describes the page and hands
 * over the callbacks; setUpView() sorts and filters ACERTBAL, opened() completes the page header
 * and adjustment() prints a line for the current record. m_open, m_roomCode and the two running
 * totals form the state of a control break: when the room code changes, closeRoom() prints and
 * zeroes the old room's totals before the new heading goes out. That relies on a room's records
 * arriving together, which the key order has to provide.
 */
#include "reports/AdjustmentReport.h"

#include "shell/run/ReportSink.h"

#include "data/files/ACERTBAL.h"
#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"
#include "platform/files/view/View.h"
#include "platform/rt/Picture.h"

namespace reports {

using data::ACERTBAL;

namespace {

const report::FontSpec adjustmentPlain{QStringLiteral("Arial"), 7};
const report::FontSpec adjustmentHeading{QStringLiteral("Arial"), 8};
const report::FontSpec adjustmentBold{QStringLiteral("Arial"), 8, true};
const report::FontSpec adjustmentTitle{QStringLiteral("Arial"), 9, true};
const QColor adjustmentBlue(0, 0, 255);
constexpr double adjustmentDigit = 55;

// Filled by position in adjustmentPictures(), and the members share one type, so a changed order
// there or here would mix up formats without a compile error.
struct AdjustmentPictures
{
    rt::Picture n09, s15, s40, entry, exit, cost, result, d06, s20;
};

const AdjustmentPictures &adjustmentPictures()
{
    static const AdjustmentPictures p{
        rt::Picture::parse(u"@n09"),     rt::Picture::parse(u"@s15"),
        rt::Picture::parse(u"@s40"),     rt::Picture::parse(u"@n-15..4"),
        rt::Picture::parse(u"@n-15..2"), rt::Picture::parse(u"@n-14.`2"),
        rt::Picture::parse(u"@n-15.`2"), rt::Picture::parse(u"@d06"),
        rt::Picture::parse(u"@s20")};
    return p;
}

// A field set before each print: numbers right-aligned in their picture's width.
report::BandControl &adjustmentField(report::Band &band, QPointF at, int digits,
                                     const report::FontSpec &font = adjustmentPlain)
{
    // Zero digits gives width 0 and left alignment, as the room name uses; 15 digits gives 15 * 55
    // = 825, right-aligned.
    return band.addText(QString(), at, QString(), font, digits * adjustmentDigit,
                        digits ? Qt::AlignRight : Qt::AlignLeft);
}

void adjustmentSet(report::Band &band, size_t control, QString text)
{
    band.controls()[control].text = std::move(text);
}

} // namespace

// Fields are filled later by index, in the order they are added here, so a new control placed
// among them shifts the numbers used in adjustment() and closeRoom(). In the room and total bands
// the captions follow the fields, which keeps the fields at index 0 onwards.
AdjustmentReport::AdjustmentReport(const shell::SelectionCopy &ranges)
    : m_ranges(ranges), m_room(QStringLiteral("GRUPOFILIAL"), 219),
      m_line(QStringLiteral("DETAIL1"), 146), m_total(QStringLiteral("TOTALFILIAL"), 323)
{
    adjustmentField(m_room, QPointF(896, 21), 0, adjustmentHeading).colour = adjustmentBlue;
    m_room.addText(QString(), QPointF(10, 10), QStringLiteral("Trevolandime:"), adjustmentBold);

    adjustmentField(m_line, QPointF(10, 10), 9);
    m_line.addText(QString(), QPointF(542, 10), QString(), adjustmentPlain, 802);
    m_line.addText(QString(), QPointF(1344, 10), QString(), adjustmentPlain, 2125);
    // The number columns sit close together: this one ends at 3479 + 825 = 4304, and the next runs
    // from 4313 to 4313 + 14 * 55 = 5083, where the third begins.
    adjustmentField(m_line, QPointF(3479, 10), 15);
    adjustmentField(m_line, QPointF(4313, 10), 14);
    adjustmentField(m_line, QPointF(5083, 10), 15);
    adjustmentField(m_line, QPointF(5979, 21), 14);

    adjustmentField(m_total, QPointF(3542, 10), 14).colour = adjustmentBlue;
    adjustmentField(m_total, QPointF(5156, 21), 14).colour = adjustmentBlue;
    adjustmentField(m_total, QPointF(3500, 167), 15).colour = adjustmentBlue;
    m_total
        .addText(QString(), QPointF(2052, 10), QStringLiteral("TOTAL TREVOLANDIME>"),
                 adjustmentBold)
        .colour = adjustmentBlue;
    m_total
        .addText(QString(), QPointF(10, 146),
                 QStringLiteral("RESULTADO FINANCEIRO = TOTAL ENTRADAS - TOTAL SAÍDAS"),
                 adjustmentBold)
        .colour = adjustmentBlue;
}

shell::run::ReportDeclaration AdjustmentReport::declaration()
{
    shell::run::ReportDeclaration d;
    d.name = QStringLiteral("RelatorioAcertoBalancoConf_1");
    d.files = {&ACERTBAL, &data::FILIAIS, &data::PRODUTO};
    d.primary = &ACERTBAL;
    d.fileLabel = QStringLiteral("ACERTBAL");
    d.pdfFile = QStringLiteral("RelatorioAcertoBalancoConf.PDF");
    // The callbacks capture this, so the report object must outlive the use of the declaration.
    d.view = [this](files::View &view) { setUpView(view); };
    report::StandardPageHeader header;
    header.title = QStringLiteral("Relatório de Acerto de Balanço, de:");
    header.height = 1365;
    header.systemName = QPointF(2135, 146);
    header.titleAt = QPointF(2146, 510);
    header.pageLabel = QPointF(6708, 73);
    header.pageNumber = QPointF(7240, 73);
    header.dateAt = QPointF(6240, 292);
    header.timeAt = QPointF(7042, 292);
    header.lineY = 1031;
    d.header = header;
    // Half an inch in, as designed: at 0 a printer's unprintable margin cut the first column.
    d.headerAt = QPointF(500, 250);
    d.body = QRectF(500, 1594, 8500, 9000);
    d.opened = [this](shell::run::ReportSink &sink) { opened(sink); };
    d.record = [this](shell::run::ReportSink &sink) { adjustment(sink); };
    d.end = [this](shell::run::ReportSink &sink) { end(sink); };
    return d;
}

void AdjustmentReport::setUpView(files::View &view)
{
    using files::expr::Value;
    view.setOrder(ACERTBAL.rec().CHAVE_01.index());
    // The start merely positions the view; the filter bounds rooms and days at both ends,
    // inclusive. As the room leads the start values, a later room's record dated before Data1 can
    // lie past the start, and the filter is what drops it.
    view.setStart(
        {Value::number(m_ranges.Numero1), Value::string(QString()), Value::number(m_ranges.Data1)});
    view.setFilter(QStringLiteral("ACE:CODIGOFILIAL >= Numero1 AND ACE:CODIGOFILIAL <= Numero2 "
                                  "AND ACE:DATAMOVIMENTO >= Data1 AND ACE:DATAMOVIMENTO <= Data2"));
}

void AdjustmentReport::opened(shell::run::ReportSink &sink)
{
    report::Band *header = sink.header();
    if (!header)
        return;
    const AdjustmentPictures &p = adjustmentPictures();
    header->addText(QString(), QPointF(4302, 510), p.d06.format(m_ranges.Data1).trimmed(),
                    adjustmentTitle, 698);
    header->addText(QString(), QPointF(5042, 510), QStringLiteral("Até:"), adjustmentTitle);
    header->addText(QString(), QPointF(5323, 510), p.d06.format(m_ranges.Data2).trimmed(),
                    adjustmentTitle, 698);
    header->addLine(QString(), QPointF(0, 1312), QPointF(8500, 1312));
    struct AdjustmentColumn
    {
        double x;
        const char16_t *text;
    };
    static const AdjustmentColumn columns[] = {
        {10, u"Sequência"},     {677, u"Código"}, {1542, u"Nome"},       {3615, u"Entrada"},
        {4396, u"Preço Custo"}, {5417, u"Saída"}, {6063, u"Preço Custo"}};
    for (const AdjustmentColumn &c : columns)
        header->addText(QString(), QPointF(c.x, 1104), QString::fromUtf16(c.text),
                        adjustmentHeading);
}

void AdjustmentReport::adjustment(shell::run::ReportSink &sink)
{
    const auto &ace = ACERTBAL.rec();
    const AdjustmentPictures &p = adjustmentPictures();
    // m_open catches the first record: m_roomCode starts at 0, so a first room with code 0 would
    // otherwise get no heading.
    if (!m_open || ace.CODIGOFILIAL != m_roomCode) {
        closeRoom(sink);
        auto &fil = data::FILIAIS.rec();
        fil.CODIGOFILIAL = ace.CODIGOFILIAL;
        // A failed lookup blanks the buffer, or the name of a room read earlier could stand over
        // this one.
        if (!data::FILIAIS.get(fil.CHAVE_01))
            fil.clear();
        adjustmentSet(m_room, 0, p.s20.format(fil.NOMEFILIAL).trimmed());
        sink.print(m_room);
        m_roomCode = ace.CODIGOFILIAL;
        m_open = true;
    }
    auto &pro = data::PRODUTO.rec();
    // Products are looked up by room and product code together; an unknown product prints with an
    // empty name.
    pro.CODIGOFILIAL = ace.CODIGOFILIAL;
    pro.CODIGOPRODUTO = ace.CODIGOPRODUTO;
    if (!data::PRODUTO.get(pro.CHAVE_01))
        pro.clear();

    // Only the two types fill their columns and totals; another type shows zeros.
    const QString type = ace.TIPOMOVIMENTO.clipped();
    const rt::Decimal quantity = ace.QUANTIDADE, cost = ace.PRECOCUSTO, zero;
    const bool entry = type == u"E", exit = type == u"S";
    // The cost is added as it stands, not times the quantity: 3 units at a cost of 10 add 10 to
    // the entries.
    if (entry)
        m_entries += cost;
    if (exit)
        m_exits += cost;
    adjustmentSet(m_line, 0, p.n09.format(qint64(ace.SEQUENCIA)).trimmed());
    adjustmentSet(m_line, 1, p.s15.format(ace.CODIGOPRODUTO).trimmed());
    adjustmentSet(m_line, 2, p.s40.format(pro.NOMEPRODUTO).trimmed());
    adjustmentSet(m_line, 3, p.entry.format(entry ? quantity : zero).trimmed());
    adjustmentSet(m_line, 4, p.cost.format(entry ? cost : zero).trimmed());
    adjustmentSet(m_line, 5, p.exit.format(exit ? quantity : zero).trimmed());
    adjustmentSet(m_line, 6, p.cost.format(exit ? cost : zero).trimmed());
    sink.print(m_line);
}

// The last room has no later record to set off the break, so its totals are printed here. Without
// any records closeRoom() returns at once.
void AdjustmentReport::end(shell::run::ReportSink &sink)
{
    closeRoom(sink);
}

void AdjustmentReport::closeRoom(shell::run::ReportSink &sink)
{
    if (!m_open)
        return;
    const AdjustmentPictures &p = adjustmentPictures();
    adjustmentSet(m_total, 0, p.cost.format(m_entries).trimmed());
    adjustmentSet(m_total, 1, p.cost.format(m_exits).trimmed());
    // Entries of 120 and exits of 150 give -30. This must be worked out before the two sums are
    // zeroed below.
    adjustmentSet(m_total, 2, p.result.format(m_entries - m_exits).trimmed());
    sink.print(m_total);
    m_entries = rt::Decimal();
    m_exits = rt::Decimal();
}

} // namespace reports
