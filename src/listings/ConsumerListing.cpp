/*
 * Prints the records of HISTORIC by department, after a window has asked for the range of
 * department codes. That window is given the listing as the procedure to run, and the bounds reach
 * it through shell::SelectionRanges. When the department changes, the group reads the matching
 * CLIENTES row, whose buffer then supplies the name in the band. Both declarations are built once
 * and kept, so what varies between runs sits in lambdas.
 */
#include "listings/ConsumerListing.h"

#include "listings/DepartmentRange.h"
#include "listings/ListingBand.h"
#include "listings/RunListing.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/CLIENTES.h"
#include "data/files/HISTORIC.h"
#include "data/files/USUARIO.h"
#include "platform/files/Files.h"
#include "platform/files/view/View.h"

namespace listings {

using data::CLIENTES;
using data::HISTORIC;

namespace {

const shell::SelectionDeclaration &consumerSelection()
{
    static const shell::SelectionDeclaration d = departmentRange(
        QStringLiteral("LimitaConsumidores"),
        QStringLiteral("Seleção de Departamentos dos Consumidores"), ListagemConsumidores);
    return d;
}

ListingGroup departmentGroup()
{
    const QColor blue(0, 0, 0xC0);
    ListingGroup g;
    g.name = QStringLiteral("?GRUPODEPARTAMENTO");
    g.height = 312;
    g.font = report::FontSpec{QStringLiteral("Microsoft Sans Serif"), 8};
    // The caption's box ends at 31 + 990 = 1021, exactly where the code's box begins.
    ListingLabel caption = rightLabel("Departamento:", 31, 31, 990);
    caption.bold = true;
    caption.colour = blue;
    g.labels = {caption};
    // Sized to its picture's three digits: an auto width that ends where the text ends.
    ListingField code = value("HIS:GRUPOHISTORICO", "@n03", 1021, 52, 240, Qt::AlignRight);
    ListingField name = value("CLI:NOMECLIENTE", "@s50", 1396, 42, 3917);
    // Without this the field would be looked up in HISTORIC, the listing's primary file.
    name.file = &CLIENTES;
    // Styled before the copy into g.fields below; a later change to code or name would not reach
    // the band.
    for (ListingField *f : {&code, &name}) {
        f->bold = true;
        f->colour = blue;
    }
    g.fields = {code, name};
    g.value = [] { return qint64(HISTORIC.rec().GRUPOHISTORICO); };
    // A department no longer in CLIENTES shows its code with a blank name.
    g.onBreak = [] {
        auto &department = CLIENTES.rec();
        // The lookup by key takes its value from the buffer, so the code has to go in first.
        department.CODIGOCLIENTE = HISTORIC.rec().GRUPOHISTORICO;
        if (!CLIENTES.get(department.CHAVE_01))
            department.clear();
    };
    return g;
}

const ListingDeclaration &consumerListing()
{
    static const ListingDeclaration d = [] {
        ListingDeclaration d;
        d.name = QStringLiteral("ListagemConsumidores");
        d.header = listingHeader(QStringLiteral("LISTAGEM DE CONSUMIDORES"));
        d.header.systemName = QPointF(2135, 135);
        d.header.pageLabel = QPointF(6677, 73);
        d.header.pageNumber = QPointF(7208, 73);
        d.header.dateAt = QPointF(6208, 292);
        d.header.timeAt = QPointF(7010, 292);
        d.pdfFile = QStringLiteral("ListagemClient.PDF");
        d.documentName = QStringLiteral("ListagemClientes");
        d.primary = &HISTORIC;
        // CLIENTES is needed by the group's lookup, and USUARIO because readsProfile stays true
        // and the company name is read from it.
        d.files = {&CLIENTES, &HISTORIC, &data::USUARIO};
        d.countBytes = true;
        d.buildIndex = []() -> QString {
            if (HISTORIC.buildIndex(HISTORIC.rec().INDICE_01,
                                    QStringLiteral("+HIS:GrupoHistorico,+HIS:NomeHistorico")))
                return {};
            return files::error();
        };
        d.font = report::FontSpec{QStringLiteral("Arial"), 8};
        d.body = QRectF(396, 1302, 8500, 9000);
        d.headerAt = QPointF(396, 250);
        d.detailHeight = 594;
        d.fields = {value("HIS:CODIGOHISTORICO", "@n06", 198, 0, 521, Qt::AlignRight),
                    value("HIS:NOMEHISTORICO", "@s50", 885, 0, 3177),
                    value("HIS:CARGO", "@s40", 885, 156, 2604),
                    value("HIS:TELEFONES", "@s40", 885, 323, 2760)};
        d.labels = {rightLabel("Cargo:", 42, 146, 760), rightLabel("Telefones:", 42, 312, 760)};
        d.lines = {{QPointF(0, 510), 8500}};
        d.groups = {departmentGroup()};
        d.view = [](files::View &view) {
            // The run-time index's order: department, then the name with case ignored.
            view.setOrder(QStringLiteral("+HIS:GRUPOHISTORICO,+UPPER(HIS:NOMEHISTORICO)"));
            // Numero1 is read when this lambda runs, not when the static declaration is built, so
            // a second run with another range starts in the right place.
            view.setStart({files::expr::Value::number(shell::SelectionRanges::Numero1)});
            // The start only passes over the departments below the range; the filter also enforces
            // the upper end. With 5 to 8, reading starts at department 5 and department 9 is left
            // out. Bounds the wrong way round select nothing.
            view.setFilter(
                QStringLiteral("HIS:GrupoHistorico >= Numero1 AND HIS:GrupoHistorico <= Numero2"));
        };
        return d;
    }();
    return d;
}

} // namespace

QCoro::Task<> LimitaConsumidores()
{
    co_await shell::runSelection(consumerSelection());
}

QCoro::Task<> ListagemConsumidores()
{
    co_await runListing(consumerListing());
}

} // namespace listings
