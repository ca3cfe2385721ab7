/*
 * Prints the suppliers of a name range as short or full blocks. The window leaves the two names
 * and the check box in SelectionRanges and starts the short listing; the full one reads the same
 * two names. Both declarations come from supplierListing, which sets files, key order and range,
 * and they differ in header positions and in the block laid out from supplierFields. They are
 * built once and kept, so the range is read in the view hook at run time.
 */
#include "listings/SupplierListings.h"

#include "listings/ListingBand.h"
#include "listings/NameRangeEntry.h"
#include "listings/PartyBlocks.h"
#include "listings/RunListing.h"
#include "shell/run/RangeEntries.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/USUARIO.h"
#include "platform/files/view/View.h"

namespace listings {

using data::FORNECE;

namespace {

QCoro::Task<> supplierLookup()
{
    co_await shell::callNamed(QStringLiteral("PesquisaFornecedor"));
}

const shell::SelectionDeclaration &supplierSelection()
{
    static const shell::SelectionDeclaration d = [] {
        shell::SelectionDeclaration d;
        d.procedure = QStringLiteral("LimitaFornecedor");
        d.title = QStringLiteral("Seleção de Fornecedores");
        d.files = {&FORNECE};
        d.autoEntry = true;
        // Both name entries share this index and find, which reads by the name held in the FORNECE
        // record buffer.
        const int name = FORNECE.fieldIndex(QStringLiteral("NOMEFORNE"));
        // The name key is case-sensitive: only the name as stored is found.
        const auto find = [] { return FORNECE.get(FORNECE.rec().CHAVE_02); };
        shell::SelectionEntry onlyCodeAndName;
        onlyCodeAndName.checkBox = QStringLiteral("Só Código e Nome ?");
        onlyCodeAndName.field.name = QStringLiteral("?GLO:SoCodigoNome");
        onlyCodeAndName.field.get = [] {
            return files::expr::Value::number(shell::SelectionRanges::SoCodigoNome);
        };
        // A number other than zero counts as checked and is stored as 1, so this entry leaves only
        // 0 or 1 in the variable.
        onlyCodeAndName.field.set = [](const files::expr::Value &v) {
            shell::SelectionRanges::SoCodigoNome = v.toNumber().isZero() ? 0 : 1;
        };
        d.entries = {
            shell::textRangeEntry(
                QStringLiteral("?NomeFornecedor1"), QStringLiteral("Nome do Fornecedor, de:"),
                shell::SelectionRanges::NomeFornecedor1, 40, FORNECE, name, find, supplierLookup),
            shell::textRangeEntry(QStringLiteral("?NomeFornecedor2"), QStringLiteral("Até:"),
                                  shell::SelectionRanges::NomeFornecedor2, 40, FORNECE, name, find,
                                  supplierLookup),
            onlyCodeAndName};
        d.runs = {ListagemFornecedor};
        return d;
    }();
    return d;
}

// The names are matched by position, so their order has to follow the members of PartyFields; a
// swap would still compile and print a value in the wrong place.
const PartyFields supplierFields{
    "FOR:CODIGOFORNE", "FOR:NOMEFORNE", "FOR:DATACADASTRO", "FOR:ENDERECOR",  "FOR:BAIRROR",
    "FOR:ESTADOR",     "FOR:CEP_R",     "FOR:HTPP",         "FOR:EMAIL",      "FOR:TELEFONES",
    "FOR:FAX",         "FOR:CONTATO",   "FOR:CPFCGC",       "FOR:INSCRICAOE", "FOR:OBS"};

ListingDeclaration supplierListing(const char *name, const char *title, const char *pdf)
{
    ListingDeclaration d;
    d.name = QString::fromLatin1(name);
    d.header = listingHeader(QString::fromLatin1(title));
    d.pdfFile = QString::fromLatin1(pdf);
    d.primary = &FORNECE;
    d.files = {&data::FILIAIS, &FORNECE, &data::USUARIO};
    d.body = QRectF(500, 1302, 8500, 9000);
    // Reads the limits when it is called, so a new range takes effect although the declaration is
    // not rebuilt. Order and range both use CHAVE_02 and have to change together.
    d.view = [](files::View &view) {
        view.setOrder(FORNECE.layout().keyIndex(QStringLiteral("CHAVE_02")));
        setNameRange(view, FORNECE, "CHAVE_02", "FOR:NOMEFORNE",
                     shell::SelectionRanges::NomeFornecedor1, "NomeFornecedor1",
                     shell::SelectionRanges::NomeFornecedor2, "NomeFornecedor2");
    };
    return d;
}

const ListingDeclaration &supplierSummary()
{
    // Built on the first call and kept, which also satisfies ListingRun, as it holds only a
    // reference. A choice that may change between runs must not be evaluated in this lambda.
    static const ListingDeclaration d = [] {
        ListingDeclaration d = supplierListing(
            "ListagemFornecedor", "LISTAGEM RESUMIDA DE FORNECEDORES", "ListagemForneced.PDF");
        d.header.systemName = QPointF(2135, 125);
        d.header.pageLabel = QPointF(6750, 125);
        d.header.pageNumber = QPointF(7281, 125);
        d.header.dateAt = QPointF(6313, 292);
        d.header.timeAt = QPointF(7094, 292);
        summaryBlock(d, supplierFields, 31);
        return d;
    }();
    return d;
}

const ListingDeclaration &supplierComplete()
{
    static const ListingDeclaration d = [] {
        ListingDeclaration d =
            supplierListing("ListagemFornecedorCompleta", "LISTAGEM COMPLETA DE FORNECEDORES",
                            "ListagemFornecedorComple.PDF");
        d.header.systemName = QPointF(2135, 146);
        d.header.pageLabel = QPointF(6896, 83);
        d.header.pageNumber = QPointF(7406, 83);
        d.header.dateAt = QPointF(6438, 260);
        d.header.timeAt = QPointF(7198, 260);
        // Set for the full listing only; ListingRun passes the flag on to the runner.
        d.countBytes = true;
        completeBlock(d, supplierFields, QPointF(5292, 510), 510);
        return d;
    }();
    return d;
}

} // namespace

QCoro::Task<> LimitaFornecedor()
{
    co_await shell::runSelection(supplierSelection());
}

QCoro::Task<> ListagemFornecedor()
{
    co_await runListing(supplierSummary());
}

QCoro::Task<> ListagemFornecedorCompleta()
{
    // Uses the names that SelectionRanges holds at this moment, since nothing here asks for them
    // first.
    co_await runListing(supplierComplete());
}

} // namespace listings
