/*
 * Prints the rows of WORK_3 as a report grouped by room, product and movement day. declaration()
 * gives the report runner the index, the row source, the page header and callbacks into this
 * object, so the object must outlive the run. For each row, movement() compares the group codes
 * with those of the row before, closes the day that ended, prints the headings that changed and
 * then the detail line. The day's sums build up across rows until closeDay prints and resets them,
 * and end() does this for the last day.
 */
#include "inventory/BalancoDosProdutosReport.h"

#include "shell/ShellGlobals.h"
#include "shell/run/ReportSink.h"

#include "reports/KeyRows.h"
#include "stock/DayBalances.h"
#include "stock/OpeningNotice.h"
#include "stock/OpeningOrigin.h"

#include "data/files/ABERTURA.h"
#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"
#include "data/files/WORK_3.h"
#include "platform/files/Files.h"
#include "platform/rt/Picture.h"

#include <limits>
#include <memory>

namespace inventory {

using data::WORK_3;

namespace {

const report::FontSpec balancePlain{QStringLiteral("Arial"), 7};
const report::FontSpec balanceHeading{QStringLiteral("Arial"), 8};
const report::FontSpec balanceBold{QStringLiteral("Arial"), 8, true};
const report::FontSpec balanceTitle{QStringLiteral("Arial"), 9, true};
const QColor balanceBlue(0, 0, 255);
// Width allowed for one character of a numeric field: 12 characters take 12 * 55 = 660.
constexpr double balanceDigit = 55;

struct BalancePictures
{
    rt::Picture n03, s20, s15, d06, s50, stock, quantity, s03, s2, number, issued;
};

const BalancePictures &balancePictures()
{
    // Parsed once, on the first call, and shared by all later rows and runs. The values follow the
    // order of the struct's fields, so a new picture needs the same place in both.
    static const BalancePictures p{
        rt::Picture::parse(u"@n03"),     rt::Picture::parse(u"@s20"),
        rt::Picture::parse(u"@s15"),     rt::Picture::parse(u"@d06"),
        rt::Picture::parse(u"@s50"),     rt::Picture::parse(u"@n-13..2b"),
        rt::Picture::parse(u"@n12..2b"), rt::Picture::parse(u"@s03"),
        rt::Picture::parse(u"@s2"),      rt::Picture::parse(u"@N_8B"),
        rt::Picture::parse(u"@d06B")};
    return p;
}

// The detail line's columns: where each starts and how many characters it takes
// (numbers right-aligned in them).
enum BalanceColumn : size_t
{
    // The order is shared by three things: these names, the entries of balanceColumns and the
    // controls of the detail band. Each name serves as an index into the other two, so a column is
    // added or moved in both lists together.
    balanceName,
    balanceBefore,
    balanceIn,
    balanceInOperation,
    balanceOut,
    balanceOutOperation,
    balanceAfter,
    balanceSeries,
    balanceNumber,
    balanceIssued
};

struct BalanceColumnPlace
{
    double x;
    int digits; // 0: left-aligned text
    // Used only when digits is 0; a numeric column gets its width from digits.
    double width;
};

// Each column must end before the next begins: the stock before starts at 2050, takes 13 * 55 =
// 715 and ends at 2765, short of the entries at 2900.
constexpr BalanceColumnPlace balanceColumns[] = {
    {10, 0, 2000},  {2050, 13, 0}, {2900, 12, 0},  {3620, 0, 250}, {3920, 12, 0},
    {4640, 0, 250}, {4940, 13, 0}, {5760, 0, 150}, {5920, 8, 0},   {6450, 0, 700}};

// Adds an empty text control that balanceSet fills before the band is printed. The control is
// returned so that the caller can still change it, as the constructor does with the colour.
report::BandControl &balanceField(report::Band &band, QPointF at, int digits, double width = 0,
                                  const report::FontSpec &font = balancePlain)
{
    return band.addText(QString(), at, QString(), font, digits ? digits * balanceDigit : width,
                        digits ? Qt::AlignRight : Qt::AlignLeft);
}

// The index is the control's place in the order the band's texts were added, and it is not checked
// here.
void balanceSet(report::Band &band, size_t control, QString text)
{
    band.controls()[control].text = std::move(text);
}

// The origin the opening of the row's room, product and day records.
stock::OpeningOrigin rowOpeningOrigin()
{
    // Fills the key fields in ABERTURA's shared record and reads by them, so whatever that record
    // held before is lost. Without a matching opening the result is a default origin.
    const auto &wk3 = WORK_3.rec();
    auto &abe = data::ABERTURA.rec();
    abe.CODIGOFILIAL = wk3.CODIGOFILIAL;
    abe.CODIGOPRODUTO = wk3.CODIGOPRODUTO;
    abe.DATA = wk3.DATAMOVIMENTO;
    return data::ABERTURA.get(abe.CHAVE_01) ? stock::OpeningOrigin::of(abe)
                                            : stock::OpeningOrigin{};
}

} // namespace

BalancoDosProdutosReport::BalancoDosProdutosReport(const shell::SelectionCopy &ranges)
    : m_ranges(ranges), m_room(QStringLiteral("GRUPOFILIAL"), 219),
      m_product(QStringLiteral("GRUPOPRODUTO"), 177), m_day(QStringLiteral("GRUPODATA"), 177),
      m_line(QStringLiteral("DETAIL1"), 146), m_kept(QStringLiteral("SALDOMANTIDO"), 146),
      m_total(QStringLiteral("TOTALENTRADASAIDA"), 219)
{
    // The fields that change are added before the fixed label, so the room's code is control 0 and
    // its name control 1. Adding a label ahead of them would shift the indexes that printRoom
    // uses.
    balanceField(m_room, QPointF(896, 21), 0, 300, balanceBold).colour = balanceBlue;
    balanceField(m_room, QPointF(1250, 21), 0, 2500, balanceBold).colour = balanceBlue;
    m_room.addText(QString(), QPointF(10, 21), QStringLiteral("Trevolandime:"), balanceBold);

    balanceField(m_product, QPointF(600, 10), 0, 1500, balanceBold);
    m_product.addText(QString(), QPointF(10, 10), QStringLiteral("Código:"), balanceBold);

    balanceField(m_day, QPointF(1000, 10), 0, 800, balanceHeading);
    m_day.addText(QString(), QPointF(200, 10), QStringLiteral("D.Movimento:"), balanceHeading);

    // One control per column in the order of BalanceColumn, which lets movement() address them by
    // name.
    for (const BalanceColumnPlace &c : balanceColumns)
        balanceField(m_line, QPointF(c.x, 10), c.digits, c.width);
    // Under the line of a balance a deletion kept, from the entries to the page's end.
    balanceField(m_kept, QPointF(balanceColumns[balanceIn].x, 10), 0,
                 8500 - balanceColumns[balanceIn].x);

    // Control 0 takes the entries and control 1 the exits, each right-aligned to the same edge as
    // its column in the detail line.
    balanceField(m_total, QPointF(balanceColumns[balanceIn].x, 52), 12).colour = balanceBlue;
    balanceField(m_total, QPointF(balanceColumns[balanceOut].x, 52), 12).colour = balanceBlue;
    // The rule above the sums runs from 2900 to 4640 + 250 = 4890, over both quantities and their
    // operations.
    m_total.addLine(QString(), QPointF(balanceColumns[balanceIn].x, 21),
                    QPointF(balanceColumns[balanceOutOperation].x + 250, 21));
}

shell::run::ReportDeclaration BalancoDosProdutosReport::declaration()
{
    shell::run::ReportDeclaration d;
    d.name = QStringLiteral("BalancoDosProdutos_7");
    d.question = QStringLiteral("Deseja uma PREVISÃO deste Relatório ?");
    d.questionTitle = QStringLiteral("Previsão");
    d.files = {&WORK_3, &data::FILIAIS, &data::PRODUTO, &data::ABERTURA};
    d.primary = &WORK_3;
    d.fileLabel = QStringLiteral("WORK_3");
    d.pdfFile = QStringLiteral("BalancoDosProdutos.PDF");
    // The file outputs only when the program offers them; the chooser only comes with
    // the preview.
    d.outputs = shell::ShellGlobals::reportOutputs == 1
                    ? shell::run::ReportDeclaration::Outputs::Files
                    : shell::run::ReportDeclaration::Outputs::PrinterOnly;
    // An empty text reports success; anything else is the error text of the failed build.
    d.buildIndex = []() -> QString {
        if (WORK_3.buildIndex(
                WORK_3.rec().INDICE_01,
                QStringLiteral("+WK3:CODIGOFILIAL,+WK3:CODIGOPRODUTO,+WK3:DataMovimento")))
            return {};
        return files::error();
    };
    // Read by the index just built, from its start: every row of the work file.
    d.rows = [](shell::run::RowSource &) -> std::unique_ptr<shell::run::RowSource> {
        auto start = [] {
            auto &wk3 = WORK_3.rec();
            wk3.clear();
            // Set after clear() so that it is not overwritten: the lowest possible day puts the
            // start ahead of every real date.
            wk3.DATAMOVIMENTO = std::numeric_limits<int32_t>::min();
        };
        return std::make_unique<reports::KeyRows>(
            WORK_3, WORK_3.rec().INDICE_01, std::move(start), [] { return true; },
            [] { return false; });
    };
    report::StandardPageHeader header;
    header.title = QStringLiteral("Histórico dos Produtos, de:");
    header.height = 1365;
    header.systemName = QPointF(2135, 146);
    header.titleAt = QPointF(2146, 510);
    header.pageLabel = QPointF(6708, 73);
    header.pageNumber = QPointF(7240, 73);
    header.dateAt = QPointF(6240, 292);
    header.timeAt = QPointF(7042, 292);
    header.lineY = 1000;
    d.header = header;
    d.headerAt = QPointF(0, 250);
    d.body = QRectF(0, 1594, 8500, 9000);
    // These callbacks hold a plain pointer to this object, as do the two below.
    d.opened = [this](shell::run::ReportSink &sink) { opened(sink); };
    d.record = [this](shell::run::ReportSink &sink) { movement(sink); };
    d.end = [this](shell::run::ReportSink &sink) { end(sink); };
    return d;
}

void BalancoDosProdutosReport::opened(shell::run::ReportSink &sink)
{
    // Without a header band there is nothing to add titles to, and the report goes on without
    // them.
    report::Band *header = sink.header();
    if (!header)
        return;
    const BalancePictures &p = balancePictures();
    if (report::BandControl *number = header->control(QStringLiteral("?NUMEROPAGINA")))
        number->pageNumberDigits = 3;
    header->addText(QString(), QPointF(4302, 510), p.d06.format(m_ranges.Data1).trimmed(),
                    balanceTitle, 698);
    header->addText(QString(), QPointF(5042, 510), QStringLiteral("Até:"), balanceTitle);
    header->addText(QString(), QPointF(5323, 510), p.d06.format(m_ranges.Data2).trimmed(),
                    balanceTitle, 698);
    header->addText(QString(), QPointF(2146, 760), QStringLiteral("ACE = Acerto de Balanço"),
                    balanceHeading);
    header->addText(QString(), QPointF(4302, 760), QStringLiteral("ABE = Abertura de estoque"),
                    balanceHeading);
    header->addLine(QString(), QPointF(0, 1312), QPointF(8500, 1312));
    struct BalanceTitle
    {
        BalanceColumn column;
        const char16_t *text;
    };
    // The number column has no title of its own: the series at 5760 and the number at 5920 stand
    // together under "NF/Pedido:". Each title takes its x from balanceColumns, so it moves with
    // its column.
    static const BalanceTitle titles[] = {
        {balanceName, u"Nome do Produto:"}, {balanceBefore, u"Estoque Anterior:"},
        {balanceIn, u"Entradas:"},          {balanceInOperation, u"Oper."},
        {balanceOut, u"Saídas:"},           {balanceOutOperation, u"Oper."},
        {balanceAfter, u"Estoque Atual:"},  {balanceSeries, u"NF/Pedido:"},
        {balanceIssued, u"Emissão:"}};
    for (const BalanceTitle &t : titles)
        header->addText(QString(), QPointF(balanceColumns[t.column].x, 1104),
                        QString::fromUtf16(t.text), balancePlain);
}

void BalancoDosProdutosReport::movement(shell::run::ReportSink &sink)
{
    const auto &wk3 = WORK_3.rec();
    const QString product = wk3.CODIGOPRODUTO;
    // The first row also comes this way, since m_open is still false; closeDay then prints
    // nothing. A new room repeats the product and day headings even when both codes are unchanged.
    if (!m_open || wk3.CODIGOFILIAL != m_roomCode) {
        closeDay(sink);
        printRoom(sink);
        printProduct(sink);
        printDay(sink);
    } else if (product != m_productCode) {
        // A new product starts a new day group even on the same date, so the sums never mix two
        // products.
        closeDay(sink);
        printProduct(sink);
        printDay(sink);
    } else if (wk3.DATAMOVIMENTO != m_movementDay) {
        closeDay(sink);
        printDay(sink);
    }
    m_open = true;
    // Stored only after the comparisons above, which need the values of the previous row.
    m_roomCode = wk3.CODIGOFILIAL;
    m_productCode = product;
    m_movementDay = wk3.DATAMOVIMENTO;

    // An entry shows its operation beside the entries, anything else beside the exits
    // (another adjustment type: its zero operation and no quantity).
    const rt::Decimal zero, entries = wk3.ENTRADAS, exits = wk3.SAIDAS;
    // A row counts on one side only, and a positive entry decides it. With entries 5 and exits 0,
    // in is 5 and out 0; with entries 0 and exits 3, in is 0 and out 3.
    const bool entry = entries > zero;
    const rt::Decimal in = entry ? entries : zero, out = entry ? zero : exits;
    const QString operation = QString::number(uint32_t(wk3.OPERACAO));
    QString inOperation = entry ? operation : QString();
    QString outOperation = entry ? QString() : operation;
    // The codes tested from here on print as letters in place of the operation number: an exit
    // under 888 shows ACE beside the exits instead of 888.
    if (wk3.OPERACAO == 777)
        inOperation = QStringLiteral("ACE");
    if (wk3.OPERACAO == 888)
        outOperation = QStringLiteral("ACE");
    if (wk3.OPERACAO == stock::DayBalances::delivery)
        outOperation = QStringLiteral("EPI");
    // Stays at its default unless the row is an opening that a period deletion left; it is tested
    // again after the detail line is printed.
    stock::OpeningOrigin kept;
    if (wk3.OPERACAO == stock::DayBalances::opening) {
        // The change the opening makes, beside the side it moves the stock to. A balance
        // kept changes nothing: its own line says what it is.
        const bool lowers = !entry && exits > zero;
        // An opening that changes nothing, with entries and exits both zero, does not count as
        // lowering the stock, so its ABE stands beside the entries.
        inOperation = lowers ? QString() : QStringLiteral("ABE");
        outOperation = lowers ? QStringLiteral("ABE") : QString();
        // Only opening rows reach this read of ABERTURA; other movements cost no lookup.
        if (const stock::OpeningOrigin origin = rowOpeningOrigin();
            origin.kind == data::AberturaRecord::PeriodDeletion) {
            kept = origin;
            inOperation.clear();
            outOperation.clear();
        }
    }
    // Adds the same amounts the line shows, openings included, so the day's total agrees with the
    // lines printed above it.
    m_entries += in;
    m_exits += out;

    const BalancePictures &p = balancePictures();
    // The name comes from the PRODUTO record that printDay read for this group. Nothing in between
    // may move that record, or the lines would carry another product's name.
    balanceSet(m_line, balanceName, p.s50.format(data::PRODUTO.rec().NOMEPRODUTO).trimmed());
    balanceSet(m_line, balanceBefore, p.stock.format(rt::Decimal(wk3.ESTOQUEANTERIOR)).trimmed());
    balanceSet(m_line, balanceIn, p.quantity.format(in).trimmed());
    balanceSet(m_line, balanceInOperation, p.s03.format(inOperation).trimmed());
    balanceSet(m_line, balanceOut, p.quantity.format(out).trimmed());
    balanceSet(m_line, balanceOutOperation, p.s03.format(outOperation).trimmed());
    balanceSet(m_line, balanceAfter, p.stock.format(rt::Decimal(wk3.ESTOQUEATUAL)).trimmed());
    balanceSet(m_line, balanceSeries, p.s2.format(wk3.SERIE).trimmed());
    balanceSet(m_line, balanceNumber, p.number.format(uint32_t(wk3.NUMERONOTAF)).trimmed());
    balanceSet(m_line, balanceIssued, p.issued.format(int32_t(wk3.DATAEMISSAO)).trimmed());
    sink.print(m_line);
    // Printed directly after its detail line, because it explains the balance shown there.
    if (kept.kind == data::AberturaRecord::PeriodDeletion) {
        balanceSet(m_kept, 0,
                   QStringLiteral("Saldo mantido pela ") +
                       stock::deletionPeriodText(kept.from, kept.to));
        sink.print(m_kept);
    }
}

void BalancoDosProdutosReport::end(shell::run::ReportSink &sink)
{
    // No later row follows to close the last day. With an empty work file m_open is still false,
    // and no total is printed.
    closeDay(sink);
}

void BalancoDosProdutosReport::closeDay(shell::run::ReportSink &sink)
{
    // m_open tells that a row has been seen, not that a day is open: it stays set after the total
    // is printed, so each call must belong to a day that has just ended.
    if (!m_open)
        return;
    const BalancePictures &p = balancePictures();
    balanceSet(m_total, 0, p.quantity.format(m_entries).trimmed());
    balanceSet(m_total, 1, p.quantity.format(m_exits).trimmed());
    sink.print(m_total);
    // The next day starts from zero: exits of 3 and 4 print as 7, and the following day's first
    // exit of 2 makes 2, not 9.
    m_entries = rt::Decimal();
    m_exits = rt::Decimal();
}

void BalancoDosProdutosReport::printRoom(shell::run::ReportSink &sink)
{
    const auto &wk3 = WORK_3.rec();
    auto &fil = data::FILIAIS.rec();
    fil.CODIGOFILIAL = wk3.CODIGOFILIAL;
    // Clears the record when the room is not found, so the previous room's name is not printed
    // beside this code. The code itself comes from WORK_3 and still shows.
    if (!data::FILIAIS.get(fil.CHAVE_01))
        fil.clear();
    const BalancePictures &p = balancePictures();
    balanceSet(m_room, 0, p.n03.format(uint32_t(wk3.CODIGOFILIAL)).trimmed());
    balanceSet(m_room, 1, p.s20.format(fil.NOMEFILIAL).trimmed());
    sink.print(m_room);
}

void BalancoDosProdutosReport::printProduct(shell::run::ReportSink &sink)
{
    // Only the code is printed here; the name appears on each detail line.
    balanceSet(m_product, 0, balancePictures().s15.format(WORK_3.rec().CODIGOPRODUTO).trimmed());
    sink.print(m_product);
}

void BalancoDosProdutosReport::printDay(shell::run::ReportSink &sink)
{
    // The day's lines show the product's name: read it here, cleared when missing.
    const auto &wk3 = WORK_3.rec();
    // The lookup needs both the room and the product, since the same product code can stand in
    // several rooms. It runs for every new day, which also covers each change of product or room,
    // because movement() calls printDay after those too.
    auto &pro = data::PRODUTO.rec();
    pro.CODIGOFILIAL = wk3.CODIGOFILIAL;
    pro.CODIGOPRODUTO = wk3.CODIGOPRODUTO;
    if (!data::PRODUTO.get(pro.CHAVE_01))
        pro.clear();
    balanceSet(m_day, 0, balancePictures().d06.format(int32_t(wk3.DATAMOVIMENTO)).trimmed());
    sink.print(m_day);
}

} // namespace inventory
