/*
 * Prints a consumer's supply form for protective equipment: a heading with his data and the
 * statement he signs, a line per delivery and a foot. ImpressaoEPI declares the report and hands
 * it to the report runner, whose view finds the consumer and whose record step calls
 * printConsumer. The bands take their values straight from the files' record buffers, so the
 * company, the consumer, his department, the delivery and its product must be in place before a
 * band is built. Positions and sizes are in thousandths of an inch.
 */
#include "epi/ImpressaoEPI.h"

#include "epi/SupplyFormStatement.h"

#include "shell/ShellGlobals.h"
#include "shell/run/ReportDeclaration.h"
#include "shell/run/ReportSink.h"
#include "shell/run/RunReport.h"

#include "data/files/CLIENTES.h"
#include "data/files/EPI.h"
#include "data/files/HISTORIC.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "platform/files/expr/Binding.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/View.h"
#include "platform/report/Band.h"
#include "platform/report/TextMeasure.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Picture.h"

namespace epi {

using data::CLIENTES;
using data::EPI;
using data::HISTORIC;
using data::PRODUTO;
using data::USUARIO;

namespace {

// Thousandths of an inch.
constexpr double supplyFormHeaderHeight = 5760;
// By height, the first page holds 14 lines under the heading: (10050 - 5760) / 301 is 14.25.
constexpr double supplyFormItemHeight = 301;
constexpr double supplyFormFooterHeight = 396;
// The foot of a letter page, clear of the printer's margin; the body ends above it.
const QPointF supplyFormFooterAt(396, 10350);
// The body runs from 250 to 10300, which leaves 50 before the foot at 10350; the foot in turn ends
// at 10746. Moving or growing one of them means checking the other two.
const QRectF supplyFormBody(396, 250, 7720, 10050);
// The column lines of the heads' box and of every delivery line.
constexpr double supplyFormColumns[] = {927, 1333, 3698, 4292, 5031};

report::FontSpec arial(double points, bool bold = false, bool italic = false)
{
    report::FontSpec font;
    font.family = QStringLiteral("Arial");
    font.pointSize = points;
    font.bold = bold;
    font.italic = italic;
    return font;
}

// Pads but never cuts: 42 in six digits gives 000042, while a number with more digits than asked
// prints whole.
QString zeroFilled(qint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

QString asDate(qint64 day)
{
    return rt::Picture::parse(u"@d06").format(day);
}

// The company profile: the record at position 1, else the last one.
void readCompany()
{
    // The record found is left in USUARIO's buffer, where headerBand reads it later.
    USUARIO.rec().clear();
    if (USUARIO.getPosition(1))
        return;
    USUARIO.setRecordOrder();
    // Each record's image is kept as the scan passes, since the last one is known only when next()
    // fails. With no record at all the image stays empty and the buffer stays cleared, so the
    // company's texts print blank.
    QByteArray last;
    while (USUARIO.next())
        last = USUARIO.rec().image();
    USUARIO.rec().clear();
    if (!last.isEmpty())
        USUARIO.rec().setImage(last);
}

// The width of a box of `room` for `text`: all of it when the text fits, else up to the
// text's last whole letter, so that no half letter stands against what follows it.
double wholeLettersBox(const QString &text, const report::FontSpec &font, double room)
{
    const auto width = [&font](const QString &t) {
        return report::textWidth(t, font, report::Unit::Thousandths);
    };
    if (width(text) <= room)
        return room;
    // Letters are dropped from the end one at a time until the rest fits. The 1 added to the
    // measured width keeps the box above 0 even when no letter fits, because 0 is what headerBand
    // passes for a text without a limit.
    qsizetype shown = text.size();
    while (shown > 0 && width(text.left(shown)) > room)
        --shown;
    return width(text.left(shown)) + 1;
}

// Builds the heading from the consumer, department and company now in the buffers; printConsumer
// reads the department just before, and readCompany has run when the report opened.
report::Band headerBand(const QString &year)
{
    const auto &his = HISTORIC.rec();
    const auto &cli = CLIENTES.rec();
    const auto &usu = USUARIO.rec();
    const report::FontSpec plain = arial(8);
    const report::FontSpec bold = arial(8, true);
    report::Band band(QStringLiteral("GRUPOHEADER"), supplyFormHeaderHeight);
    band.addImage(QStringLiteral("?Image1"), QRectF(52, 10, 1979, 938), QStringLiteral("LOGO.BMP"));
    band.addText(QStringLiteral("?String1"), QPointF(2135, 62),
                 QStringLiteral("CONTROLE DE TREVOLANDIME"), arial(10, true))
        .colour = Qt::blue;
    band.addText(
        QStringLiteral("?String2"), QPointF(2135, 323),
        QStringLiteral("FICHA DE FORNECIMENTO DE EQUIPAMENTO DE PROTEÇÃO INDIVIDUAL (EPI)"), bold);
    // A consumer without a picture path gets no image control at all.
    const QString photo = his.IMAGEMDIR.clipped();
    if (!photo.isEmpty())
        band.addImage(QStringLiteral("?Image2"), QRectF(6781, -10, 937, 937), photo);
    band.addLine(QStringLiteral("?Line1"), QPointF(10, 1000), QPointF(7710, 1000));
    // Texts with the same y form one line, and the search for room below compares y exactly, so a
    // text moved by even 1 no longer limits its neighbours. The order of the rows matters only for
    // the numbers in the control names.
    const struct
    {
        double x, y;
        QString text;
        bool bold;
        bool value = false; // a record's value: cut where the next text of its line starts
    } texts[] = {
        {115, 1073, QStringLiteral("Empresa:"), true},
        {760, 1073, usu.USUARIOEMPRESA.clipped(), true, true},
        {115, 1260, QStringLiteral("Consumidor:"), false},
        {823, 1260, zeroFilled(his.CODIGOHISTORICO.value(), 6), false, true},
        {1260, 1260, his.NOMEHISTORICO.clipped(), false, true},
        {115, 1458, QStringLiteral("Local:"), false},
        {521, 1458, zeroFilled(cli.CODIGOCLIENTE.value(), 6), false, true},
        {1000, 1458, cli.NOMECLIENTE.clipped().left(30), false, true},
        {2906, 1458, QStringLiteral("Função:"), false},
        {3542, 1458, his.CARGO.clipped(), false, true},
        {115, 1656, QStringLiteral("Admissão:"), false},
        {771, 1656, his.ADMISSAO == 0 ? QString() : asDate(his.ADMISSAO.value()), false, true},
        {2906, 1656, QStringLiteral("CTPS:"), false},
        {3542, 1656, his.CTPS.clipped(), false, true},
        {4146, 1656, his.SERIE.clipped(), false, true},
        {4750, 1656, his.CTPS_UF.clipped(), false, true},
        {3115, 1927, QStringLiteral("TERMO DE RESPONSABILIDADE"), true},
        {3094, 4437, usu.USUARIOCIDADE.clipped(), false, true},
        {4146, 4437, QStringLiteral("_____ de ____________________ de "), false},
        {6187, 4437, year, false, true},
        {2833, 4833, QString(55, u'_'), false},
        {3979, 5000, QStringLiteral("Assinatura do Funcionário"), false},
        {167, 5448, QStringLiteral("Data Entrega"), true},
        {948, 5448, QStringLiteral("QTDE."), true},
        {1385, 5448, QStringLiteral("Tipo de EPI/C.A."), true},
        {5333, 5448, QStringLiteral("Assinatura"), true},
        {3719, 5375, QStringLiteral("Validade"), true},
        {3719, 5510, QStringLiteral("(Meses)"), true},
        {4365, 5385, QStringLiteral("Próxima"), true},
        {4365, 5500, QStringLiteral("Troca"), true},
    };
    // ?String1 and ?String2 are already taken by the two titles above.
    int number = 3;
    for (const auto &t : texts) {
        const report::FontSpec &font = t.bold ? bold : plain;
        double room = 0;
        // The room of a value reaches to the nearest text on its right in the same line. The
        // consumer's number at 823 has 437, up to his name at 1260. A value with nothing to its
        // right, like the company's name, keeps 0 and is not cut.
        if (t.value)
            for (const auto &next : texts)
                if (next.y == t.y && next.x > t.x && (room == 0 || next.x - t.x < room))
                    room = next.x - t.x;
        if (room > 0) {
            // A blank's width kept before the next text (a trailing blank measures nothing).
            const double blank =
                report::textWidth(QStringLiteral(" ."), font, report::Unit::Thousandths) -
                report::textWidth(QStringLiteral("."), font, report::Unit::Thousandths);
            room = wholeLettersBox(t.text, font, room - blank);
        }
        band.addText(QStringLiteral("?String%1").arg(number++), QPointF(t.x, t.y), t.text, font,
                     room);
    }
    band.addLine(QStringLiteral("?Line2"), QPointF(0, 1854), QPointF(7700, 1854));
    report::BandControl statement;
    statement.name = QStringLiteral("?LOC:EPITEXTO");
    statement.kind = report::BandControl::Kind::TextBox;
    statement.rect = QRectF(115, 2104, 7104, 2187);
    statement.text = supplyFormStatement();
    statement.font = plain;
    band.add(statement);
    // The box ends at 5719 (5323 + 396), just inside the band's height of 5760, and the column
    // lines span it from top to bottom.
    band.addBox(QStringLiteral("?Box1"), QRectF(115, 5323, 7594, 396));
    for (double x : supplyFormColumns)
        band.addLine(QStringLiteral("?Column"), QPointF(x, 5323), QPointF(x, 5719));
    return band;
}

// Builds one delivery line from the EPI and PRODUTO buffers, so both must hold the same delivery's
// data. The box is 260 high in a band of 301, which leaves a gap of 41 between lines.
report::Band itemBand()
{
    const auto &epi = EPI.rec();
    const auto &pro = PRODUTO.rec();
    const report::FontSpec italic = arial(8, false, true);
    report::Band band(QStringLiteral("ITENS"), supplyFormItemHeight);
    band.addBox(QStringLiteral("?Box2"), QRectF(115, 0, 7594, 260));
    for (double x : supplyFormColumns)
        band.addLine(QStringLiteral("?Column"), QPointF(x, 21), QPointF(x, 240));
    band.addText(QStringLiteral("?EPI:DATAENTREGA"), QPointF(177, 31),
                 epi.DATAENTREGA == 0 ? QString() : asDate(epi.DATAENTREGA.value()), italic);
    band.addText(QStringLiteral("?EPI:QUANTIDADE"), QPointF(969, 31),
                 zeroFilled(epi.QUANTIDADE.value(), 3), italic);
    // Five digits, zero-filled, as the entries take it; one stored with more prints whole
    // (a cut CA names another certificate): its column grows to the left by a digit for
    // each digit more, the name's field giving way, so that the digits keep the space
    // beside them that the layout leaves five, before the column line and after the name.
    const QString ca = zeroFilled(pro.CA.value(), 5);
    const double wider = ca.size() > 5
                             ? (ca.size() - 5) * report::textWidth(QStringLiteral("0"), italic,
                                                                   report::Unit::Thousandths)
                             : 0;
    // A name longer than its field stops on paper after its last whole letter, so that no
    // half letter stands against the CA; the text output still prints it whole.
    const QString name = pro.NOMEPRODUTO.clipped().left(30);
    band.addText(QStringLiteral("?PRO:NOMEPRODUTO"), QPointF(1385, 31), name, italic,
                 wholeLettersBox(name, italic, 1927 - wider));
    // The right edge stays at 3667 (3323 + 344) however many digits there are, short of the column
    // line at 3698. The name's field, which ends at 3312 for five digits, moves left by the same
    // amount, so the 11 between them is kept.
    band.addText(QStringLiteral("?PRO:CA"), QPointF(3323 - wider, 31), ca, italic, 344 + wider);
    band.addText(QStringLiteral("?EPI:VALIDADE"), QPointF(3833, 31),
                 zeroFilled(epi.VALIDADE.value(), 3), italic);
    band.addText(QStringLiteral("?EPI:PROXIMATROCA"), QPointF(4312, 31),
                 epi.PROXIMATROCA == 0 ? QString() : asDate(epi.PROXIMATROCA.value()), italic, 646);
    return band;
}

report::Band footerBand(int32_t runDate, int32_t runTime)
{
    const report::FontSpec plain = arial(8);
    report::Band band(QStringLiteral("TOTALRODAPE"), supplyFormFooterHeight);
    band.addLine(QStringLiteral("?Line3"), QPointF(0, 21), QPointF(7698, 21));
    band.addText(QStringLiteral("?String40"), QPointF(198, 62), QStringLiteral("Página:"), plain);
    band.addText(QStringLiteral("?PageCount"), QPointF(562, 62), QString(), plain)
        .pageNumberDigits = 4;
    band.addText(QStringLiteral("?ReportDate"), QPointF(969, 62), asDate(runDate), plain);
    band.addText(QStringLiteral("?ReportTime"), QPointF(1625, 62),
                 rt::Picture::parse(u"@t4").format(runTime), plain);
    // The user's name may take 2167 from 5552, so it ends at 7719, within the body's width of
    // 7720.
    band.addText(QStringLiteral("?USUARIOATUAL"), QPointF(5552, 62),
                 shell::ShellGlobals::usuarioAtual, arial(7), 2167);
    return band;
}

// One consumer's form: the heading at his first delivery, a line per delivery not
// cancelled, the foot after the last.
void printConsumer(shell::run::ReportSink &sink, const QString &year, int32_t runDate,
                   int32_t runTime)
{
    auto &his = HISTORIC.rec();
    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = his.GRUPOHISTORICO.value();
    // A department not found is cleared, so that the heading shows a blank name and not the values
    // left in the buffer.
    if (!CLIENTES.get(cli.CHAVE_01))
        cli.clear();
    auto &epi = EPI.rec();
    // With the rest of the record cleared, the two numbers place the reading at the start of this
    // consumer's deliveries in CHAVE_01.
    epi.clear();
    epi.CODIGOEMPRESA = his.GRUPOHISTORICO.value();
    epi.MATRICULA = his.CODIGOHISTORICO.value();
    EPI.set(epi.CHAVE_01);
    bool headed = false;
    while (EPI.next()) {
        // Deliveries of one consumer stand together in this key, so the first one of another
        // consumer ends the form.
        if (epi.CODIGOEMPRESA != his.GRUPOHISTORICO.value() ||
            epi.MATRICULA != his.CODIGOHISTORICO.value())
            break;
        // The heading comes before the check for cancellation: a consumer whose deliveries are all
        // cancelled still gets heading and foot with no lines between, while one without
        // deliveries prints nothing.
        if (!headed) {
            sink.print(headerBand(year));
            headed = true;
        }
        auto &pro = PRODUTO.rec();
        pro.clear();
        // The product is looked up by the CA within the current branch. When none is found the
        // buffer is cleared, so the line shows no name and 00000 as its CA rather than the product
        // of the line before.
        pro.CODIGOFILIAL = shell::ShellGlobals::filialAtual;
        pro.CA = epi.CA.value();
        if (!PRODUTO.get(pro.CHAVE_08))
            pro.clear();
        if (epi.CANCELADA.clipped() != u"C")
            sink.print(itemBand());
    }
    // Placed at a fixed spot instead of below the last line, so a short form also has its foot at
    // the bottom of the page.
    if (headed)
        sink.printAt(footerBand(runDate, runTime), supplyFormFooterAt);
}

} // namespace

// The tags come by value, so this coroutine owns its copy for as long as the report runs, whatever
// happens to the browse's own set.
QCoro::Task<> ImpressaoEPI(int department, int consumer, DeliveryTags tags)
{
    int32_t numero1 = department;
    int32_t numero2 = consumer;
    int32_t runDate = 0, runTime = 0;
    // The year for the signature line is taken at the call, the foot's date and time only when the
    // report is prepared.
    const QString year = QString::number(rt::yearOf(rt::today()));

    shell::run::ReportDeclaration d;
    d.name = QStringLiteral("ImpressaoEPI");
    d.question = QStringLiteral("Deseja uma PREVISÃO do relatório ?");
    d.questionTitle = QStringLiteral("Previsão");
    d.files = {&HISTORIC, &EPI, &PRODUTO, &CLIENTES, &USUARIO};
    d.primary = &HISTORIC;
    d.fileLabel = QStringLiteral("HISTORIC");
    d.pdfFile = QStringLiteral("ImpressaoEPI.PDF");
    d.pdfCreator = QStringLiteral("trevolandime");
    d.page = report::PageSetup{};
    d.body = supplyFormBody;
    // This step and those below capture local variables by reference. That holds because runReport
    // is awaited at the end, which keeps the coroutine's frame alive until the report is done.
    d.prepare = [&]() -> QCoro::Task<bool> {
        // The consumer, in this run's own names: no other window changes them.
        auto &names = files::expr::BoundNames::current();
        // The view's filter uses these two names, so they must be bound before it is evaluated.
        names.bind(QStringLiteral("Numero1"), files::expr::Binding::of(numero1));
        names.bind(QStringLiteral("Numero2"), files::expr::Binding::of(numero2));
        runDate = rt::today();
        runTime = rt::clockNow();
        co_return true;
    };
    d.view = [&](files::View &view) {
        // The start of the reading comes from the two numbers put in the buffer, and the filter
        // then keeps out records with any other pair.
        auto &his = HISTORIC.rec();
        his.clear();
        his.GRUPOHISTORICO = numero1;
        his.CODIGOHISTORICO = numero2;
        view.setOrder(HISTORIC.layout().keyIndex(QStringLiteral("CHAVE_01")));
        view.setStartFromBuffer(2);
        view.setFilter(
            QStringLiteral("HIS:GrupoHistorico = Numero1 AND HIS:CodigoHistorico = Numero2"));
    };
    d.opened = [](shell::run::ReportSink &) { readCompany(); };
    d.record = [&](shell::run::ReportSink &sink) {
        const auto &his = HISTORIC.rec();
        // An empty set prints the form without asking. Otherwise the tags decide only whether this
        // consumer's form prints: printConsumer does not get them, so his untagged deliveries have
        // their lines too.
        if (!tags.isEmpty() &&
            !tags.holdsConsumer(int(his.GRUPOHISTORICO.value()), int(his.CODIGOHISTORICO.value())))
            return; // the tags are another consumer's
        printConsumer(sink, year, runDate, runTime);
    };
    co_await shell::run::runReport(d);
}

} // namespace epi
