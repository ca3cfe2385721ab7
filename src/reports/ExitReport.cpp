/*
 * Drives an exit report for one grouping. declaration() names the files, indexes VENDAS by
 * orderText(), swaps in the rows from exitRows() and routes the callbacks here. Other methods
 * answer from the current VENDAS and MOVVENDA records: room() and group() identify the current
 * room and group, readGroup() loads the name for the heading, and the item methods step through
 * and test a document's lines. The group key must match the sort order, or the rows of one group
 * would not come together.
 */
#include "reports/ExitReport.h"

#include "reports/ExitRows.h"

#include "shell/run/ReportSink.h"

#include "data/DocumentItems.h"
#include "data/files/CLIENTES.h"
#include "data/files/FILIAIS.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "data/files/VENDAS.h"
#include "platform/files/FileErrors.h"

namespace reports {

using data::MOVVENDA;
using data::VENDAS;

namespace {

// Consumers are keyed by USHORT department and code: a wider code names nobody.
constexpr int64_t exitConsumerKeyLimit = 65535;

} // namespace

ExitReport::ExitReport(ExitGrouping grouping, const shell::SelectionCopy &ranges)
    : m_grouping(grouping), m_ranges(ranges), m_bands(grouping)
{}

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

shell::run::ReportDeclaration ExitReport::declaration()
{
    shell::run::ReportDeclaration d;
    d.files = {&VENDAS, &MOVVENDA, &data::PRODUTO, &data::FILIAIS};
    switch (m_grouping) {
    case ExitGrouping::ByDate:
        d.name = QStringLiteral("RelatorioVendasConf_1");
        // The extra file follows the grouping: opened() reads USUARIO for a report by date, and
        // readGroup() reads CLIENTES or HISTORIC for the others.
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
    // An empty string means success; otherwise the text of the file error is returned.
    d.buildIndex = [this]() -> QString {
        if (VENDAS.buildIndex(VENDAS.rec().INDICERUNTIME, orderText()))
            return {};
        return files::error();
    };
    d.rows = [this](shell::run::RowSource &) -> std::unique_ptr<shell::run::RowSource> {
        return exitRows(m_grouping, m_ranges);
    };

    report::StandardPageHeader header;
    header.title = m_grouping == ExitGrouping::ByDate ? QStringLiteral("Saídas por Data:")
                   : m_grouping == ExitGrouping::ByDepartment
                       ? QStringLiteral("Saídas por Departamento, de:")
                       : QStringLiteral("Saídas por Consumidores, de:");
    d.header = header;
    // A quarter inch in from the paper's left edge, as from its top: a printer's
    // unprintable margin cuts nothing.
    d.headerAt = QPointF(250, 250);
    // The body's top is worked out from the header's height with a gap of 40, so a taller header
    // moves it down.
    d.body = QRectF(250, 250 + header.height + 40, 8500, 9400);
    d.opened = [this](shell::run::ReportSink &sink) { opened(sink); };
    d.record = [this](shell::run::ReportSink &sink) { document(sink); };
    d.end = [this](shell::run::ReportSink &sink) { end(sink); };
    return d;
}

void ExitReport::opened(shell::run::ReportSink &sink)
{
    if (report::Band *header = sink.header())
        m_bands.addToHeader(*header, m_ranges.Data1, m_ranges.Data2);
    // Reset first, so an empty USUARIO file, or a grouping other than by date, leaves the flag
    // off.
    m_striped = false;
    if (m_grouping == ExitGrouping::ByDate) {
        // The profile's last record decides, as the whole file is read through.
        auto &usu = data::USUARIO.rec();
        data::USUARIO.setRecordOrder();
        while (data::USUARIO.next())
            m_striped = usu.EMITE_ZEBRAS == 1;
    }
}

uint32_t ExitReport::room() const
{
    return VENDAS.rec().CODIGOFILIAL;
}

// The second part is 0 except by consumer, where it tells apart people who share a code: consumer
// 7 gives {7, 2} in department 2 and {7, 3} in department 3.
ExitReport::GroupKey ExitReport::group() const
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

// Must run before ExitBands::group(), which prints the name from the buffers filled here. By date
// nothing is looked up.
void ExitReport::readGroup()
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
        // Tested before the casts, which would wrap: 65537 would become 1 and could fetch another
        // consumer's name.
        if (department <= exitConsumerKeyLimit && consumer <= exitConsumerKeyLimit) {
            his.GRUPOHISTORICO = uint16_t(department);
            his.CODIGOHISTORICO = uint16_t(consumer);
            found = data::HISTORIC.get(his.CHAVE_01);
        }
        // Covers both a code too wide to look up and a key not on file, so an earlier group's name
        // cannot remain.
        if (!found)
            his.clear();
    }
}

// Comes before the nextItem() calls for a document, which step through its items from here.
void ExitReport::positionItems()
{
    data::seekItemsOf(VENDAS.rec());
}

bool ExitReport::nextItem()
{
    return data::nextItemOf(VENDAS.rec());
}

// An item counts for printing just when its CANCELADA field is blank.
bool ExitReport::itemPrinted() const
{
    return MOVVENDA.rec().CANCELADA.clipped().isEmpty();
}

QString ExitReport::itemProduct() const
{
    return MOVVENDA.rec().CODIGOPRODUTO;
}

// Uses the stored line total, not quantity times price.
rt::Decimal ExitReport::itemValue() const
{
    return MOVVENDA.rec().VALORTOTAL;
}

} // namespace reports
