#include "reports/ExitReport.h"

#include "shell/run/ReportSink.h"

#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "platform/files/FileErrors.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"

namespace reports {

using data::MOVVENDA;
using data::VENDAS;

namespace {

// Consumers are keyed by USHORT department and code: a wider code names nobody.
constexpr int64_t exitConsumerKeyLimit = 65535;

const QString exitRoomAndDates = QStringLiteral(
    "VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <= Numero2 AND VEN:DATAMOVIMENTO >= Data1 "
    "AND VEN:DATAMOVIMENTO <= Data2");
const QString exitNotCancelled = QStringLiteral(" AND VEN:Cancelada = '' AND MOVV:Cancelada = ''");

} // namespace

ExitReport::ExitReport(ExitGrouping grouping, const shell::SelectionCopy &ranges)
    : m_grouping(grouping), m_ranges(ranges), m_bands(grouping)
{}

ExitReport::~ExitReport() = default;

QString ExitReport::orderText() const
{
    switch (m_grouping) {
    case ExitGrouping::ByDate:
        return QStringLiteral("+VEN:CODIGOFILIAL,+VEN:DATAMOVIMENTO,+VEN:NUMERONOTAF");
    case ExitGrouping::ByDepartment:
        return QStringLiteral(
            "+VEN:CODIGOFILIAL,+VEN:CODIGOCLIENTE,+VEN:DATAMOVIMENTO,+VEN:NUMERONOTAF");
    case ExitGrouping::ByConsumer:
        // The department follows the consumer code: two people of different departments
        // who share a code are two groups.
        return QStringLiteral("+VEN:CODIGOFILIAL,+VEN:CODIGOVENDED,+VEN:CODIGOCLIENTE,+VEN:"
                              "DATAMOVIMENTO,+VEN:NUMERONOTAF");
    }
    return {};
}

QString ExitReport::filterText() const
{
    switch (m_grouping) {
    case ExitGrouping::ByDate:
        return exitRoomAndDates + exitNotCancelled;
    case ExitGrouping::ByDepartment:
        return QStringLiteral("VEN:CODIGOFILIAL >= Numero1 AND VEN:CODIGOFILIAL <= Numero2 AND "
                              "VEN:CODIGOCLIENTE >= Numero3 AND VEN:CODIGOCLIENTE <= Numero4 AND "
                              "VEN:DATAMOVIMENTO >= Data1 AND VEN:DATAMOVIMENTO <= Data2") +
               exitNotCancelled;
    case ExitGrouping::ByConsumer:
        return exitRoomAndDates +
               QStringLiteral(" AND VEN:CODIGOVENDED >= 1 AND VEN:CODIGOVENDED <= 999999") +
               exitNotCancelled;
    }
    return {};
}

shell::run::ReportDeclaration ExitReport::declaration()
{
    shell::run::ReportDeclaration d;
    d.files = {&VENDAS, &MOVVENDA, &data::PRODUTO, &data::FILIAIS};
    switch (m_grouping) {
    case ExitGrouping::ByDate:
        d.name = QStringLiteral("RelatorioVendasConf_1");
        d.files.push_back(&data::USUARIO);
        break;
    case ExitGrouping::ByDepartment:
        d.name = QStringLiteral("RelatorioSaídasDepartamentos_1");
        d.files.push_back(&data::CLIENTES);
        break;
    case ExitGrouping::ByConsumer:
        d.name = QStringLiteral("RelatorioSaidasConsumidor_1");
        d.files.push_back(&data::HISTORIC);
        break;
    }
    d.documentName = QStringLiteral("RelatorioVendasConf_1");
    d.pdfFile = QStringLiteral("RelatorioVendasConf.PDF");
    d.primary = &VENDAS;
    d.fileLabel = QStringLiteral("VENDAS");
    d.buildIndex = [this]() -> QString {
        if (VENDAS.buildIndex(VENDAS.rec().INDICERUNTIME, orderText()))
            return {};
        return files::error();
    };
    d.view = [this](files::View &view) { setUpView(view); };

    report::StandardPageHeader header;
    header.title = m_grouping == ExitGrouping::ByDate ? QStringLiteral("Saídas por Data:")
                   : m_grouping == ExitGrouping::ByDepartment
                       ? QStringLiteral("Saídas por Departamento, de:")
                       : QStringLiteral("Saídas por Consumidores, de:");
    d.header = header;
    d.headerAt = QPointF(0, 250);
    d.body = QRectF(0, 250 + header.height + 40, 8500, 9400);
    d.opened = [this](shell::run::ReportSink &sink) { opened(sink); };
    d.record = [this](shell::run::ReportSink &sink) { exit(sink); };
    d.end = [this](shell::run::ReportSink &sink) { end(sink); };
    return d;
}

void ExitReport::setUpView(files::View &view)
{
    files::DataFileViewTable exits(VENDAS); // the primary's field numbers
    m_items = std::make_unique<files::DataFileViewTable>(MOVVENDA);
    std::vector<std::pair<int, int>> on;
    for (const char *field : {"CODIGOFILIAL", "CODIGOCLIENTE", "NUMERONOTAF", "SERIE"})
        on.emplace_back(m_items->viewField(MOVVENDA.fieldIndex(QString::fromLatin1(field))),
                        exits.viewField(VENDAS.fieldIndex(QString::fromLatin1(field))));
    view.join(*m_items, std::move(on));
    view.setOrder(orderText());

    // The scan starts at order number 0 (the leading values up to the first date).
    using files::expr::Value;
    std::vector<Value> start{Value::number(m_ranges.Numero1)};
    switch (m_grouping) {
    case ExitGrouping::ByDate:
        start.push_back(Value::number(m_ranges.Data1));
        break;
    case ExitGrouping::ByDepartment:
        start.push_back(Value::number(m_ranges.Numero3));
        start.push_back(Value::number(m_ranges.Data1));
        break;
    case ExitGrouping::ByConsumer:
        start.push_back(Value::number(1));
        break;
    }
    view.setStart(std::move(start));
    view.setFilter(filterText());
}

void ExitReport::opened(shell::run::ReportSink &sink)
{
    if (report::Band *header = sink.header())
        m_bands.addToHeader(*header, m_ranges.Data1, m_ranges.Data2);
    m_striped = false;
    if (m_grouping == ExitGrouping::ByDate) {
        // The profile's last record decides, as the whole file is read through.
        auto &usu = data::USUARIO.rec();
        data::USUARIO.setRecordOrder();
        while (data::USUARIO.next())
            m_striped = usu.EMITE_ZEBRAS == 1;
    }
}

ExitReport::GroupKey ExitReport::groupKey() const
{
    const auto &ven = VENDAS.rec();
    switch (m_grouping) {
    case ExitGrouping::ByDate:
        return {ven.DATAMOVIMENTO, 0};
    case ExitGrouping::ByDepartment:
        return {ven.CODIGOCLIENTE, 0};
    case ExitGrouping::ByConsumer:
        return {ven.CODIGOVENDED, ven.CODIGOCLIENTE};
    }
    return {};
}

void ExitReport::exit(shell::run::ReportSink &sink)
{
    if (!m_open || VENDAS.rec().CODIGOFILIAL != m_room) {
        closeRoom(sink);
        openRoom(sink);
    } else if (groupKey() != m_group) {
        closeGroup(sink);
        openGroup(sink);
    }
    printItems(sink);
}

void ExitReport::end(shell::run::ReportSink &sink)
{
    closeRoom(sink);
}

void ExitReport::openRoom(shell::run::ReportSink &sink)
{
    auto &fil = data::FILIAIS.rec();
    fil.CODIGOFILIAL = VENDAS.rec().CODIGOFILIAL;
    if (!data::FILIAIS.get(fil.CHAVE_01))
        fil.clear();
    sink.print(m_bands.room());
    m_room = VENDAS.rec().CODIGOFILIAL;
    openGroup(sink);
}

void ExitReport::openGroup(shell::run::ReportSink &sink)
{
    const auto &ven = VENDAS.rec();
    if (m_grouping == ExitGrouping::ByDepartment) {
        auto &cli = data::CLIENTES.rec();
        cli.CODIGOCLIENTE = ven.CODIGOCLIENTE;
        if (!data::CLIENTES.get(cli.CHAVE_01))
            cli.clear();
    } else if (m_grouping == ExitGrouping::ByConsumer) {
        auto &his = data::HISTORIC.rec();
        const int64_t department = ven.CODIGOCLIENTE;
        const int64_t consumer = ven.CODIGOVENDED;
        bool found = false;
        if (department <= exitConsumerKeyLimit && consumer <= exitConsumerKeyLimit) {
            his.GRUPOHISTORICO = uint16_t(department);
            his.CODIGOHISTORICO = uint16_t(consumer);
            found = data::HISTORIC.get(his.CHAVE_01);
        }
        if (!found)
            his.clear();
    }
    sink.print(m_bands.group());
    m_group = groupKey();
    m_open = true;
}

void ExitReport::closeGroup(shell::run::ReportSink &sink)
{
    if (!m_open)
        return;
    sink.print(m_bands.groupTotal(m_groupTotal));
    m_groupTotal = rt::Decimal();
}

void ExitReport::closeRoom(shell::run::ReportSink &sink)
{
    if (!m_open)
        return;
    closeGroup(sink);
    sink.print(m_bands.roomTotal(m_roomTotal));
    m_groupTotal = rt::Decimal();
    m_roomTotal = rt::Decimal();
}

void ExitReport::printItems(shell::run::ReportSink &sink)
{
    const auto &ven = VENDAS.rec();
    auto &movv = MOVVENDA.rec();
    auto &pro = data::PRODUTO.rec();
    movv.CODIGOFILIAL = ven.CODIGOFILIAL;
    movv.CODIGOCLIENTE = ven.CODIGOCLIENTE;
    movv.NUMERONOTAF = ven.NUMERONOTAF;
    movv.SERIE = ven.SERIE;
    MOVVENDA.set(movv.CHAVE_01);
    bool orderPrinted = false;
    while (MOVVENDA.next()) {
        if (movv.CODIGOFILIAL != ven.CODIGOFILIAL || movv.CODIGOCLIENTE != ven.CODIGOCLIENTE ||
            movv.NUMERONOTAF != ven.NUMERONOTAF || movv.SERIE.clipped() != ven.SERIE.clipped())
            break;
        if (!movv.CANCELADA.clipped().isEmpty())
            continue;
        if (!orderPrinted) {
            sink.print(m_bands.order());
            orderPrinted = true;
        }
        pro.CODIGOFILIAL = movv.CODIGOFILIAL;
        pro.CODIGOPRODUTO = movv.CODIGOPRODUTO;
        if (!data::PRODUTO.get(pro.CHAVE_01))
            pro.clear();
        const rt::Decimal value = movv.VALORTOTAL;
        m_groupTotal += value;
        m_roomTotal += value;
        ++m_lines;
        sink.print(m_bands.item(m_striped ? report::alternatingBackground(m_lines) : QColor()));
    }
}

} // namespace reports
