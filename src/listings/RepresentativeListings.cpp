/*
 * Lets the user choose a range of representative names and prints the representatives in it, as a
 * tall block with full data or as a short one. The Limita procedures open a window built by
 * representativeSelection, whose run entry is the matching Listagem procedure, and that one hands
 * a fixed declaration to runListing. The limits are not passed as arguments: they travel through
 * SelectionRanges::NomeRepresentante1 and NomeRepresentante2. The declarations are built on first
 * use and then kept, so whatever changes from run to run has to be read inside their hooks.
 */
#include "listings/RepresentativeListings.h"

#include "listings/ListingBand.h"
#include "listings/NameRangeEntry.h"
#include "listings/RunListing.h"
#include "shell/run/RangeEntries.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/SelectionWindow.h"

#include "data/files/FILIAIS.h"
#include "data/files/REPRESEN.h"
#include "data/files/USUARIO.h"
#include "platform/files/view/View.h"

namespace listings {

using data::REPRESEN;

namespace {

QCoro::Task<> representativeLookup()
{
    // The lookup is reached by its name as a string, so the compiler does not notice when the two
    // no longer match.
    co_await shell::callNamed(QStringLiteral("PesquisaRepresentantes"));
}

// The two windows differ only in the procedure name and in the listing they run. They edit the
// same two variables, so a range set in one is also what the other listing would use.
shell::SelectionDeclaration representativeSelection(const char *procedure, win::Procedure run)
{
    shell::SelectionDeclaration d;
    d.procedure = QString::fromLatin1(procedure);
    d.title = QStringLiteral("Seleção de Representantes");
    d.files = {&REPRESEN};
    d.autoEntry = true;
    // The field index is looked up once and shared by both entries, as is find. find takes no
    // name: it reads by the CHAVE_02 value that the REPRESEN record buffer holds when it is
    // called.
    const int name = REPRESEN.fieldIndex(QStringLiteral("NOMEREPRESENT"));
    // The name key is case-sensitive: only the name as stored is found.
    const auto find = [] { return REPRESEN.get(REPRESEN.rec().CHAVE_02); };
    d.entries = {shell::textRangeEntry(QStringLiteral("?NomeRepresentante1"),
                                       QStringLiteral("Nome do Representante, de:"),
                                       shell::SelectionRanges::NomeRepresentante1, 40, REPRESEN,
                                       name, find, representativeLookup),
                 shell::textRangeEntry(QStringLiteral("?NomeRepresentante2"),
                                       QStringLiteral("Até:"),
                                       shell::SelectionRanges::NomeRepresentante2, 40, REPRESEN,
                                       name, find, representativeLookup)};
    d.runs = {std::move(run)};
    return d;
}

// Holds what the two listings have in common: header, files, body area and name range. The callers
// then add their own header positions, block height, fields, labels and rule to the returned
// object.
ListingDeclaration representativeListing(const char *name, const char *title, const char *pdf)
{
    ListingDeclaration d;
    d.name = QString::fromLatin1(name);
    d.header = listingHeader(QString::fromLatin1(title));
    d.pdfFile = QString::fromLatin1(pdf);
    d.primary = &REPRESEN;
    d.files = {&data::FILIAIS, &REPRESEN, &data::USUARIO};
    d.body = QRectF(500, 1302, 8500, 9000);
    // Captures nothing and reads the limits when it is called. The declaration is kept between
    // runs, so limits read while building it would stay those of the first run.
    d.view = [](files::View &view) {
        // Order and range both name CHAVE_02; change them together, so that the range stays one
        // stretch of the reading order.
        view.setOrder(REPRESEN.layout().keyIndex(QStringLiteral("CHAVE_02")));
        setNameRange(view, REPRESEN, "CHAVE_02", "REP:NOMEREPRESENT",
                     shell::SelectionRanges::NomeRepresentante1, "NomeRepresentante1",
                     shell::SelectionRanges::NomeRepresentante2, "NomeRepresentante2");
    };
    return d;
}

// A label that ends just before its value. Anchored at its right end, not boxed from
// its designed left: a caption wider than the gap runs left instead of being cut.
ListingLabel before(const char *text, double /*designedLeft*/, double y, double valueX)
{
    // The label ends 42 units left of the value: for a value at 833 its right end is 791.
    return rightLabel(text, valueX - 42, y, 0);
}

ListingLabel section(const char *text, double y)
{
    ListingLabel l = label(text, 2167, y);
    l.pointSize = 12;
    l.bold = true;
    l.colour = QColor(0, 0, 255);
    return l;
}

const ListingDeclaration &representativeComplete()
{
    // The lambda runs on the first call only; later calls return the same object. ListingRun keeps
    // a reference to it, which the static lifetime keeps valid for the whole run.
    static const ListingDeclaration d = [] {
        ListingDeclaration d = representativeListing("ListagemRepresentanteCompleta",
                                                     "LISTAGEM COMPLETA DE REPRESENTANTES",
                                                     "ListagemRepresentanteComple.PDF");
        d.header.systemName = QPointF(2135, 125);
        d.header.titleAt = QPointF(2146, 708);
        d.header.dateAt = QPointF(6250, 292);
        d.header.timeAt = QPointF(7052, 292);
        d.header.pageLabel = QPointF(6719, 73);
        d.header.pageNumber = QPointF(7250, 73);
        // Has to cover the lowest parts of the block: the remarks box ends at 2615 + 531 = 3146
        // and the closing rule lies at 3187. In a body 9000 high two blocks fit, since three would
        // need 9720.
        d.detailHeight = 3240;
        ListingField code = value("REP:CODIGOREPRESENT", "@n06", 833, 52, 521);
        ListingField name = value("REP:NOMEREPRESENT", "@s40", 1406, 52, 2969);
        // Style the fields before they go into d.fields: the list takes copies, so a later change
        // to code or name would not reach the listing.
        for (ListingField *f : {&code, &name}) {
            f->bold = true;
            f->colour = listingGreen;
        }
        ListingField remarks = value("REP:OBS", "", 2875, 2615, 4063);
        remarks.boxHeight = 531;
        d.fields = {code,
                    name,
                    value("REP:DATACADASTRO", "@d06B", 5615, 52),
                    value("REP:ENDERECOR", "@s40", 1354, 417),
                    value("REP:BAIRROR", "@s20", 1354, 552),
                    value("REP:CIDADER", "@s20", 3677, 552),
                    value("REP:ESTADOR", "@s2", 6083, 552),
                    value("REP:CEP_R", "@P#####-###P", 1354, 688),
                    value("REP:ENDERECOC", "@s40", 1354, 1042),
                    value("REP:BAIRROC", "@s25", 1354, 1177),
                    value("REP:CIDADEC", "@s25", 3677, 1177),
                    value("REP:ESTADOC", "@s2", 6083, 1177),
                    value("REP:CEP_C", "@P#####-###P", 1354, 1313),
                    value("REP:Celular", "@s20", 1354, 1667),
                    value("REP:TELEFONES", "@s30", 3677, 1646),
                    value("REP:FAX", "@s20", 1354, 1802),
                    value("REP:CONTATO", "@s40", 3677, 1802),
                    value("REP:EMAIL", "@s40", 1354, 1948),
                    value("REP:INSCRICAOM", "@s18", 1354, 2344),
                    value("REP:INSCRICAOE", "@s18", 3938, 2313),
                    value("REP:CPFCGC", "@s18", 1354, 2479),
                    remarks};
        // The last argument of before repeats the x position of the value beside it, such as 3677
        // for the city in both addresses. When a value moves, its label needs the new position
        // too.
        d.labels = {before("Código:", 354, 52, 833),
                    before("Data do Cadastro:", 4490, 52, 5615),
                    section("Endereço Comercial", 208),
                    before("Endereço:", 479, 417, 1354),
                    before("Bairro:", 479, 552, 1354),
                    before("Cidade:", 3208, 552, 3677),
                    before("Estado:", 5615, 552, 6083),
                    before("CEP:", 479, 688, 1354),
                    section("Endereço de Correspondência", 833),
                    before("Endereço:", 479, 1042, 1354),
                    before("Bairro:", 479, 1177, 1354),
                    before("Cidade:", 3208, 1177, 3677),
                    before("Estado:", 5615, 1177, 6083),
                    before("CEP:", 490, 1313, 1354),
                    section("Meios de Comunicação", 1458),
                    before("Celular:", 479, 1667, 1354),
                    before("Telefones:", 2844, 1646, 3677),
                    before("FAX", 479, 1802, 1354),
                    before("Contato:", 3177, 1802, 3677),
                    label("E-mail:", 885, 1948),
                    section("Outras Informações", 2115),
                    before("Inscrição Municipal:", 177, 2344, 1354),
                    before("Inscrição Estadual:", 2750, 2313, 3938),
                    before("CPF/CNPJ:", 646, 2479, 1354),
                    before("OBS:", 2500, 2635, 2875)};
        d.lines = {{QPointF(10, 3187), 8490}};
        return d;
    }();
    return d;
}

const ListingDeclaration &representativeSummary()
{
    static const ListingDeclaration d = [] {
        ListingDeclaration d =
            representativeListing("ListagemRepresentante", "LISTAGEM RESUMIDA DE REPRESENTANTES",
                                  "ListagemRepresentan.PDF");
        d.header.systemName = QPointF(2135, 94);
        d.header.dateAt = QPointF(6281, 250);
        d.header.timeAt = QPointF(7000, 250);
        d.header.pageLabel = QPointF(6698, 63);
        d.header.pageNumber = QPointF(7208, 63);
        // The rule at 583 closes the block and leaves 94 units before the next one. Thirteen
        // blocks take 8801 of the body's 9000; a fourteenth would not fit.
        d.detailHeight = 677;
        ListingField code = value("REP:CODIGOREPRESENT", "@n06", 833, 52, 521);
        ListingField name = value("REP:NOMEREPRESENT", "@s40", 1417, 52, 2969);
        code.colour = name.colour = listingGreen;
        d.fields = {code, name, value("REP:DATACADASTRO", "@d06B", 5615, 52),
                    value("REP:TELEFONES", "@s30", 1417, 219, 2260),
                    value("REP:CONTATO", "@s40", 1417, 375, 3000)};
        d.labels = {before("Código:", 354, 52, 833), before("Data do Cadastro:", 4490, 52, 5615),
                    rightLabel("Telefones:", 573, 219, 813), before("Contato:", 906, 365, 1417)};
        d.lines = {{QPointF(10, 583), 8490}};
        return d;
    }();
    return d;
}

} // namespace

QCoro::Task<> LimitaRepresentanteCompleta()
{
    static const shell::SelectionDeclaration d =
        representativeSelection("LimitaRepresentanteCompleta", ListagemRepresentanteCompleta);
    co_await shell::runSelection(d);
}

QCoro::Task<> LimitaRepresentante()
{
    static const shell::SelectionDeclaration d =
        representativeSelection("LimitaRepresentante", ListagemRepresentante);
    co_await shell::runSelection(d);
}

QCoro::Task<> ListagemRepresentanteCompleta()
{
    co_await runListing(representativeComplete());
}

QCoro::Task<> ListagemRepresentante()
{
    co_await runListing(representativeSummary());
}

} // namespace listings
