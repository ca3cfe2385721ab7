/*
 * Declares the manufacturer selection window and two listings, complete and summary, and hands
 * them to the shared window and listing runners. The window's two name entries are bound to
 * NomeFornecedor1 and NomeFornecedor2, and manufacturerView limits the rows by the same two
 * globals, so the range passes from window to listing through them and not as an argument. Both
 * listings start from manufacturerListing and differ in the block that PartyBlocks lays out for
 * them. The window starts the complete listing; the summary works with whatever range the globals
 * hold.
 */
#include "listings/ManufacturerListings.h"

#include "listings/ListingBand.h"
#include "listings/NameRangeEntry.h"
#include "listings/PartyBlocks.h"
#include "listings/RunListing.h"
#include "shell/run/RangeEntries.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "data/files/USUARIO.h"
#include "platform/files/view/View.h"

namespace listings {

using data::FABRICAN;

namespace {

QCoro::Task<> manufacturerLookup()
{
    co_await shell::callNamed(QStringLiteral("PesquisaFabricantes"));
}

const shell::SelectionDeclaration &manufacturerSelection()
{
    // Built by the first call and kept for the rest of the program, so the returned reference
    // stays valid while a window is suspended. The inner d is a separate object that hides the
    // static one.
    static const shell::SelectionDeclaration d = [] {
        shell::SelectionDeclaration d;
        d.procedure = QStringLiteral("LimitaFabricanteCompleta");
        d.title = QStringLiteral("Seleção de Fabricantes");
        d.files = {&FABRICAN};
        d.autoEntry = true;
        const int name = FABRICAN.fieldIndex(QStringLiteral("NOMEFABRICANTE"));
        // The name key ignores case: a name typed in any case is found.
        const auto find = [] { return FABRICAN.get(FABRICAN.rec().CHAVE_02); };
        // Both entries share one find, which searches by whatever name stands in the FABRICAN
        // buffer, and one lookup window. They differ in control, prompt and bound global only.
        d.entries = {shell::textRangeEntry(QStringLiteral("?NomeFornecedor1"),
                                           QStringLiteral("Nome do Fabricante, de:"),
                                           shell::SelectionRanges::NomeFornecedor1, 40, FABRICAN,
                                           name, find, manufacturerLookup),
                     shell::textRangeEntry(QStringLiteral("?NomeFornecedor2"),
                                           QStringLiteral("Até:"),
                                           shell::SelectionRanges::NomeFornecedor2, 40, FABRICAN,
                                           name, find, manufacturerLookup)};
        d.runs = {ListagemFabricanteCompleta};
        return d;
    }();
    return d;
}

void manufacturerView(files::View &view)
{
    // The order and the range must name the same key: CHAVE_02 is the name key, so the limited
    // rows also come out by name.
    view.setOrder(FABRICAN.layout().keyIndex(QStringLiteral("CHAVE_02")));
    setNameRange(view, FABRICAN, "CHAVE_02", "FAB:NOMEFABRICANTE",
                 shell::SelectionRanges::NomeFornecedor1, "NomeFornecedor1",
                 shell::SelectionRanges::NomeFornecedor2, "NomeFornecedor2");
}

ListingDeclaration manufacturerListing(const char *name, const char *title, const char *pdf)
{
    // fromLatin1 takes one byte per character, so in a UTF-8 source the three strings passed here
    // must stay plain ASCII.
    ListingDeclaration d;
    d.name = QString::fromLatin1(name);
    d.header = listingHeader(QString::fromLatin1(title));
    d.pdfFile = QString::fromLatin1(pdf);
    d.primary = &FABRICAN;
    d.files = {&FABRICAN, &data::FILIAIS, &data::USUARIO};
    d.view = manufacturerView;
    return d;
}

// The strings fill PartyFields by position. All members are const char pointers, so the compiler
// does not notice two swapped names; keep the order of the struct.
const PartyFields manufacturerFields{
    "FAB:CODFABRICANTE", "FAB:NOMEFABRICANTE", "FAB:DATACADASTRO", "FAB:ENDERECOR",
    "FAB:BAIRROR",       "FAB:ESTADOR",        "FAB:CEP_R",        "FAB:HTTP",
    "FAB:EMAIL",         "FAB:TELEFONES",      "FAB:FAX",          "FAB:CONTATO",
    "FAB:CPFCGC",        "FAB:INSCRICAOE",     "FAB:OBS"};

const ListingDeclaration &manufacturerComplete()
{
    static const ListingDeclaration d = [] {
        ListingDeclaration d =
            manufacturerListing("ListagemFabricanteCompleta", "LISTAGEM COMPLETA DE FABRICANTES",
                                "ListagemFabricanteComple.PDF");
        // The postal code goes to y 490, 146 below the state at 344 in the same column, with its
        // label at the same height.
        completeBlock(d, manufacturerFields, QPointF(5333, 490), 490);
        return d;
    }();
    return d;
}

const ListingDeclaration &manufacturerSummary()
{
    static const ListingDeclaration d = [] {
        ListingDeclaration d = manufacturerListing(
            "ListagemFabricante", "LISTAGEM RESUMIDA DE FABRICANTES", "ListagemFabrican.PDF");
        // Must follow manufacturerListing, which assigns the whole header and would overwrite this
        // position.
        d.header.systemName = QPointF(2135, 125);
        summaryBlock(d, manufacturerFields, 21);
        return d;
    }();
    return d;
}

} // namespace

QCoro::Task<> LimitaFabricanteCompleta()
{
    co_await shell::runSelection(manufacturerSelection());
}

QCoro::Task<> ListagemFabricanteCompleta()
{
    co_await runListing(manufacturerComplete());
}

QCoro::Task<> ListagemFabricante()
{
    co_await runListing(manufacturerSummary());
}

} // namespace listings
