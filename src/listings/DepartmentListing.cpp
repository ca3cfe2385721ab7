/*
 * Prints the address and contact data of the departments in a code range, one tall detail band for
 * each record. The range window carries the listing as the procedure to run, and the bounds reach
 * the view through shell::SelectionRanges. There are no groups and no run-time index: the detail's
 * values come from the CLIENTES buffer alone, and the order from a key the file already has.
 */
#include "listings/DepartmentListing.h"

#include "listings/DepartmentRange.h"
#include "listings/ListingBand.h"
#include "listings/RunListing.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/CLIENTES.h"
#include "data/files/USUARIO.h"
#include "platform/files/view/View.h"

namespace listings {

using data::CLIENTES;

namespace {

const QColor departmentBlue(0, 0, 255);

// Built at the first call and kept, so every call returns the same object.
const shell::SelectionDeclaration &departmentSelection()
{
    static const shell::SelectionDeclaration d =
        departmentRange(QStringLiteral("LimitaDepartamentosCompleta"),
                        QStringLiteral("Seleção de Departamentos"), ListagemDepartamentosCompleta);
    return d;
}

ListingLabel departmentHeading(const char *text, double x, double y, double width)
{
    ListingLabel l;
    l.text = QString::fromUtf8(text);
    l.at = QPointF(x, y);
    l.width = width;
    l.alignment = Qt::AlignHCenter;
    // Overrides the report's 8 points; left at 0 the heading would keep them.
    l.pointSize = 12;
    l.bold = true;
    l.colour = departmentBlue;
    return l;
}

const ListingDeclaration &departmentListing()
{
    static const ListingDeclaration d = [] {
        ListingDeclaration d;
        d.name = QStringLiteral("ListagemDepartamentosCompleta");
        d.header = listingHeader(QStringLiteral("LISTAGEM COMPLETA DE DEPARTAMENTOS"));
        // These replace the defaults of listingHeader and so must follow it; what is not set here,
        // such as the rule's position, stays as that function gives it.
        d.header.systemName = QPointF(2135, 125);
        d.header.titleAt = QPointF(2135, 729);
        d.header.pageLabel = QPointF(6740, 73);
        d.header.pageNumber = QPointF(7271, 73);
        d.header.dateAt = QPointF(6271, 292);
        d.header.timeAt = QPointF(7073, 292);
        d.pdfFile = QStringLiteral("ListagemClienteComple.PDF");
        d.documentName = QStringLiteral("ListagemClienteCompleta");
        d.primary = &CLIENTES;
        d.files = {&CLIENTES, &data::USUARIO};
        d.font = report::FontSpec{QStringLiteral("Arial"), 8};
        d.body = QRectF(396, 1300, 8500, 9000);
        d.headerAt = QPointF(396, 250);
        // Five details take 5 x 1760 = 8800 of the body's 9000; above a height of 1800 only four
        // would fit.
        d.detailHeight = 1760;
        ListingField code = value("CLI:CODIGOCLIENTE", "@n06", 42, 0, 521, Qt::AlignRight);
        // Whole (up to 50): nothing follows it on its line, so it reaches as far right as
        // the band's values do (the contact's box).
        ListingField name = value("CLI:NOMECLIENTE", "@s50", 729, 0, 4479 + 3177 - 729);
        // Changed through pointers before both are copied into d.fields, as the copies would not
        // follow.
        for (ListingField *f : {&code, &name}) {
            f->bold = true;
            f->colour = listingGreen;
        }
        d.fields = {code,
                    name,
                    value("CLI:ENDERECOR", "@s65", 979, 427, 4802),
                    value("CLI:BAIRROR", "@s25", 979, 594, 1917),
                    value("CLI:CEP_R", "@P#####-###P", 979, 750, 719),
                    value("CLI:CIDADER", "@s25", 2573, 750, 1958),
                    value("CLI:ESTADOR", "@s2", 5010, 750, 240),
                    value("CLI:FAX", "@s20", 937, 1281, 1521),
                    value("CLI:TELEFONES", "@s40", 4479, 1281, 2917),
                    value("CLI:EMAIL", "@s40", 937, 1458, 2677),
                    value("CLI:CONTATO", "@s50", 4479, 1458, 3177)};
        // Each right-aligned caption shares the y of its value and ends just left of it:
        // "Endereço:" ends at 260 + 677 = 937 and its value starts at 979. Moving a value means
        // moving its caption too.
        d.labels = {departmentHeading("Endereço", 2042, 198, 1875),
                    rightLabel("Endereço:", 260, 427, 677),
                    rightLabel("Bairro:", 260, 594, 677),
                    rightLabel("CEP:", 260, 750, 677),
                    rightLabel("Cidade:", 1927, 750, 563),
                    rightLabel("Estado:", 4396, 750, 563),
                    departmentHeading("Meios de comunicação", 2000, 1010, 2083),
                    rightLabel("FAX:", 219, 1281, 677),
                    rightLabel("Telefones:", 3677, 1281, 719),
                    rightLabel("E-MAIL:", 375, 1458, 521),
                    rightLabel("Responsável:", 3719, 1458, 719)};
        d.lines = {{QPointF(0, 1698), 7521}};
        d.view = [](files::View &view) {
            // The start value below is a value of this key, so the two must change together.
            view.setOrder(CLIENTES.layout().keyIndex(QStringLiteral("CHAVE_01")));
            view.setStart({files::expr::Value::number(shell::SelectionRanges::Numero1)});
            // For 10 to 20 the start passes over the codes below 10, and the filter drops 21 and
            // above.
            view.setFilter(
                QStringLiteral("CLI:CODIGOCLIENTE >= Numero1 AND CLI:CODIGOCLIENTE <= Numero2"));
        };
        return d;
    }();
    return d;
}

} // namespace

QCoro::Task<> LimitaDepartamentosCompleta()
{
    co_await shell::runSelection(departmentSelection());
}

QCoro::Task<> ListagemDepartamentosCompleta()
{
    co_await runListing(departmentListing());
}

} // namespace listings
