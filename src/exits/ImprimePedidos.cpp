/*
 * Prints the order of one exit, chosen by stock room, order number and series. ImprimePedidos
 * fills a report declaration with callbacks and hands it to runReport, which drives them: the
 * filter names are bound, the VENDAS view is set up, the room's name and person in charge are
 * read, and each row becomes one band laid out by exitOrderBand. The callbacks share the arguments
 * and a few locals of the coroutine by reference. TwiceRows sits between the view and the printing
 * to give the second copy.
 */
#include "exits/ImprimePedidos.h"

#include "exits/ExitGlobals.h"
#include "exits/ExitOrder.h"

#include "shell/run/ReportSink.h"
#include "shell/run/RunReport.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/View.h"
#include "platform/report/Band.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"

#include <QDate>
#include <QTime>

namespace exits {

using data::VENDAS;

// The arguments as the filter names them, for the run's lifetime.
struct ExitOrderArguments
{
    int16_t room = 0;
    int32_t number = 0;
    QString series;
};

namespace {

const report::FontSpec orderPlain{QStringLiteral("Arial"), 8};
const report::FontSpec orderLabel{QStringLiteral("Arial"), 9};
const report::FontSpec orderLabelBold{QStringLiteral("Arial"), 9, true};
const report::FontSpec orderTitle{QStringLiteral("Arial"), 10, true};
const report::FontSpec orderSign{QStringLiteral("Arial"), 8, true};
// Fixed pitch matters here: product, quantity, package and unit price have separate headings but
// come as one text per line, so their columns can line up only if all characters are equally wide.
const report::FontSpec orderLines{QStringLiteral("Courier New"), 9};
const report::FontSpec orderTotal{QStringLiteral("Courier New"), 10, true};
const report::FontSpec orderCut{QStringLiteral("Courier New"), 8};

// Top positions of the item lines, indexed by row. If printedLines grows, add positions here too:
// elements without a value become 0, which would print those lines at the top of the band.
constexpr double orderRows[ExitOrder::printedLines] = {
    2271, 2417, 2563, 2708, 2854, 3000, 3146, 3292, 3438, 3583, 3729, 3875, 4010, 4156, 4302};

// Repeats every row once more when two copies are asked: the same order, twice in a row.
class TwiceRows : public shell::run::RowsOver
{
public:
    TwiceRows(shell::run::RowSource &rows, bool twice) : RowsOver(rows), m_twice(twice) {}
    Read next() override
    {
        // The repeat is answered without advancing the source, so the same record is still current
        // for it. With two copies, rows A and B come out as A, A, B, B; the end of the rows is
        // never repeated, because m_again is set only after a real row.
        if (m_again) {
            m_again = false;
            return Read::Row;
        }
        const Read read = m_rows.next();
        m_again = read == Read::Row && m_twice;
        return read;
    }

private:
    bool m_twice;
    bool m_again = false;
};

} // namespace

report::Band exitOrderBand(const ExitOrder &order, const QString &roomName, const QString &inCharge)
{
    // The width of 8500 is that of the report body declared in ImprimePedidos; the two belong
    // together. All positions below are relative to this band.
    report::Band band(QStringLiteral("detail"), 5604, 8500);
    band.addImage(QStringLiteral("?Image1"), QRectF(42, 31, 1979, 938), QStringLiteral("LOGO.BMP"));
    band.addText({}, QPointF(2125, 104), QStringLiteral("CONTROLE DE TREVOLANDIME -"), orderTitle);
    band.addText(QStringLiteral("?FIL:NOMEFILIAL"), QPointF(4437, 104), roomName, orderTitle);
    // Date and time are read while the band is built, once per printed copy, so the two copies of
    // one order may show different seconds.
    band.addText(QStringLiteral("?Data"), QPointF(6260, 271),
                 rt::Picture::parse(u"@d06").format(rt::today()), orderPlain, 719);
    band.addText(QStringLiteral("?Hora"), QPointF(7063, 271),
                 QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), orderPlain, 583);
    band.addText({}, QPointF(2125, 469), QStringLiteral("RESPONSÁVEL:"), orderLabelBold);
    band.addText(QStringLiteral("?FIL:USUARIOEMPRESA"), QPointF(3177, 469), inCharge.left(30),
                 orderTitle);
    band.addText({}, QPointF(2125, 708), QStringLiteral("PEDIDO Nº:"), orderLabelBold, 740);
    band.addText(QStringLiteral("?LOC:ORCAMENTO"), QPointF(2917, 708), order.number, orderTitle);
    band.addLine({}, QPointF(10, 1021), QPointF(8510, 1021));

    // Adds a value in the label font under its control name. The name goes through Latin-1, so
    // keep it plain ASCII; the text is passed on as it is.
    const auto field = [&band](const char *name, QPointF at, const QString &text,
                               double width = 0) -> report::BandControl & {
        return band.addText(QString::fromLatin1(name), at, text, orderLabel, width);
    };
    band.addText({}, QPointF(21, 1083), QStringLiteral("Departamento:"), orderLabel);
    report::BandControl &department =
        band.addText(QStringLiteral("?LOC:CLIENTE"), QPointF(1000, 1083), order.department,
                     orderLabelBold, 2656);
    department.colour = QColor(0, 0, 128);
    band.addText({}, QPointF(42, 1250), QStringLiteral("Endereço:"), orderLabel);
    field("?LOC:ENDERECO", QPointF(698, 1250), order.address, 2604);
    band.addText({}, QPointF(250, 1427), QStringLiteral("Bairro:"), orderLabel);
    field("?LOC:BAIRRO", QPointF(698, 1427), order.district);
    band.addText({}, QPointF(2250, 1427), QStringLiteral("Cidade:"), orderLabel);
    field("?LOC:CIDADE", QPointF(2740, 1427), order.city);
    band.addText({}, QPointF(4323, 1427), QStringLiteral("UF:"), orderLabel);
    field("?LOC:UF", QPointF(4594, 1427), order.state);
    band.addText({}, QPointF(333, 1615), QStringLiteral("CEP:"), orderLabel);
    field("?LOC:CEP", QPointF(698, 1615), order.cep);
    band.addText({}, QPointF(3760, 1615), QStringLiteral("E-mail:"), orderLabel);
    // Some control names do not tell what is printed: this one carries the e-mail,
    // ?LOC:LOCALCOBRANCA the mobile number and ?HIS:NOMEHISTORICO the consumer's name. Go by the
    // value passed, not the name.
    field("?LOC:LOCALENTREGA", QPointF(4240, 1615), order.email, 3760);
    band.addText({}, QPointF(21, 1781), QStringLiteral("Telefones:"), orderLabel);
    field("?LOC:TELEFONES", QPointF(698, 1781), order.phones, 2990);
    band.addText({}, QPointF(3719, 1781), QStringLiteral("Celular:"), orderLabel);
    field("?LOC:LOCALCOBRANCA", QPointF(4240, 1781), order.mobile, 2292);

    band.addLine({}, QPointF(0, 1990), QPointF(8500, 1990));
    band.addLine({}, QPointF(0, 2250), QPointF(8500, 2250));
    // The headings hold accented letters, hence UTF-8 here where the control names use Latin-1.
    const std::pair<double, const char *> heads[] = {{135, "Produto"},
                                                     {3979, "Quantidade"},
                                                     {4865, "Embal."},
                                                     {5573, "Preço Unitário"},
                                                     {7510, "Valor"}};
    for (const auto &[x, text] : heads)
        band.addText({}, QPointF(x, 2042), QString::fromUtf8(text), orderLabel);
    // Every row gets its two controls, filled or not, so the names run from 1 to printedLines on
    // each order. An order with 3 lines fills rows 0 to 2 and leaves the rest blank; lines past
    // printedLines are not printed. The values are indexed by the same row, so there must be at
    // least as many values as lines.
    for (int row = 0; row < ExitOrder::printedLines; ++row) {
        const bool taken = row < order.lines.size();
        band.addText(QStringLiteral("?LOC:TEXTO_%1").arg(row + 1), QPointF(21, orderRows[row]),
                     taken ? order.lines[row] : QString(), orderLines, 6646);
        band.addText(QStringLiteral("?LOC:VALOR_%1").arg(row + 1), QPointF(6635, orderRows[row]),
                     taken ? ExitOrder::valueText(order.values[size_t(row)]) : QString(),
                     orderLines);
    }
    band.addLine({}, QPointF(6833, 4521), QPointF(7875, 4521));
    band.addText({}, QPointF(5875, 4615), QStringLiteral("TOTAL>"), orderTitle);
    // The total comes ready from the order and is not summed from the lines printed above.
    band.addText(QStringLiteral("?LOC:TOTALFINAL"), QPointF(6302, 4615),
                 ExitOrder::totalText(order.total), orderTotal);
    band.addLine({}, QPointF(219, 5135), QPointF(3709, 5135));
    band.addLine({}, QPointF(4010, 5135), QPointF(7500, 5135));
    band.addText(QStringLiteral("?CLI:CONTATO"), QPointF(385, 5146), order.contact, orderSign,
                 3240);
    band.addText(QStringLiteral("?HIS:NOMEHISTORICO"), QPointF(4521, 5146), order.consumer,
                 orderSign, 2604);
    band.addText({}, QPointF(740, 5292),
                 QStringLiteral("(Assinatura do Responsável pelo Departamento)"), orderPlain);
    band.addText({}, QPointF(4562, 5292), QStringLiteral("(Assinatura do Consumidor)"), orderPlain,
                 2469);
    band.addText({}, QPointF(31, 5458), QString(117, u'.'), orderCut);
    return band;
}

QCoro::Task<bool> ImprimePedidos(qint32 stockRoom, qint32 orderNumber, QString series)
{
    // The callbacks below hold references to these locals. They stay valid because the locals live
    // in the coroutine's frame, which lasts until runReport has been awaited; none of the
    // callbacks may be kept beyond that.
    ExitOrderArguments arguments;
    arguments.room = static_cast<int16_t>(stockRoom & 0xFFFF);
    arguments.number = orderNumber;
    // The exits browse passes the series padded with blanks to 32 characters; only the first two
    // are used, so a series A arrives here as A and one blank.
    arguments.series = series.left(2);
    // Only the value 1 asks for two copies. It is read once, before the run, so a later change of
    // the option does not affect this report.
    const bool twice = imprimeDuasVias == 1;
    QString roomName, inCharge;

    shell::run::ReportDeclaration d;
    d.name = QStringLiteral("ImprimePedidos");
    d.documentName = QStringLiteral("ReciboComissao_1");
    d.pdfFile = QStringLiteral("ReciboComissao.PDF");
    d.question = QStringLiteral("Deseja uma PREVISÃO deste relatório ?");
    d.questionTitle = QStringLiteral("Previsão");
    d.preview = previsaoOrcamento != 0 ? shell::run::ReportDeclaration::Preview::Always
                                       : shell::run::ReportDeclaration::Preview::Never;
    d.files = {&VENDAS,         &data::MOVVENDA, &data::PRODUTO,
               &data::CLIENTES, &data::HISTORIC, &data::FILIAIS};
    d.primary = &VENDAS;
    d.fileLabel = QStringLiteral("VENDAS");
    d.body = QRectF(0, 250, 8500, 10500);
    // These three names are the ones the view's filter refers to. Renaming one here means renaming
    // it in the filter text as well.
    d.prepare = [&arguments]() -> QCoro::Task<bool> {
        auto &names = files::expr::BoundNames::current();
        names.bind(QStringLiteral("Filial"), files::expr::Binding::of(arguments.room));
        names.bind(QStringLiteral("NumPedido"), files::expr::Binding::of(arguments.number));
        names.bind(QStringLiteral("SeriePedido"), files::expr::Binding::of(arguments.series));
        co_return true;
    };
    d.view = [&arguments](files::View &view) {
        // The key fields are put into the buffer first, because the view takes its starting point
        // from there. The start alone does not end the reading at this order, so the filter
        // repeats room, number and series; it ignores the case of the series and leaves out
        // cancelled exits.
        auto &ven = VENDAS.rec();
        ven.CODIGOFILIAL = static_cast<quint16>(arguments.room);
        ven.NUMEROPEDIDO = static_cast<quint32>(arguments.number);
        ven.SERIEPEDIDO = arguments.series;
        view.setOrder(ven.CHAVEPEDIDO.index());
        view.setStartFromBuffer(3);
        view.setFilter(QStringLiteral(
            "NumPedido = VEN:NumeroPedido AND UPPER(SeriePedido) = UPPER(VEN:SeriePedido) AND "
            "Filial = VEN:CodigoFilial AND VEN:Cancelada = ''"));
    };
    // The wrapper is put in even for a single copy; with twice false it passes the rows through
    // unchanged.
    d.rows = [twice](shell::run::RowSource &rows) -> std::unique_ptr<shell::run::RowSource> {
        return std::make_unique<TwiceRows>(rows, twice);
    };
    // The stock room of the first argument, not whatever the caller's buffer holds.
    d.opened = [&arguments, &roomName, &inCharge](shell::run::ReportSink &) {
        auto &fil = data::FILIAIS.rec();
        fil.clear();
        fil.CODIGOFILIAL = static_cast<quint16>(arguments.room);
        // For a room that is not on file the record is cleared again, since the key was just
        // written into it; the order then prints with a blank name and person in charge.
        if (!data::FILIAIS.get(fil.CHAVE_01))
            fil.clear();
        roomName = fil.NOMEFILIAL.clipped();
        inCharge = fil.USUARIOEMPRESA.clipped();
    };
    // The order is read anew for each row delivered, so the second copy is built from a fresh read
    // as well.
    d.record = [&roomName, &inCharge](shell::run::ReportSink &sink) {
        const ExitOrder order = ExitOrder::read();
        sink.print(exitOrderBand(order, roomName, inCharge));
    };
    // Set only by the printFailed callback. A run in which that is not called counts as success,
    // even if no exit matched the filter and nothing was printed.
    bool refused = false;
    d.printFailed = [&refused] { refused = true; };
    co_await shell::run::runReport(d);
    co_return !refused;
}

} // namespace exits
