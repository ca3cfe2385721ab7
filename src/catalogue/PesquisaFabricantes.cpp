/*
 * Describes the manufacturer list as data and hands it to the shared browse runner. The
 * declaration is built once, at first use, and joins the two orders, the columns, the detail
 * lines, the edit form and the rights. The search passes that same edit form to the query browse,
 * and the tag filter is made for the same file, so both work on FABRICAN.
 */
#include "catalogue/PesquisaFabricantes.h"

#include "catalogue/CadastraFabricantes.h"

#include "shell/browse/StandardBrowse.h"

#include "data/files/FABRICAN.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "qbe/QbeBrowse.h"

namespace catalogue {

using data::FABRICAN;

namespace {

// Fields are named by text and resolved to positions here, so the declaration does not depend on
// their order in the file.
int manufacturerField(const char *name)
{
    return FABRICAN.fieldIndex(QString::fromLatin1(name));
}

win::BrowseDetail manufacturerDetail(const char *prompt, const char *field, const char *picture)
{
    win::BrowseDetail d;
    d.prompt = QString::fromUtf8(prompt);
    d.field = manufacturerField(field);
    d.picture = QString::fromLatin1(picture);
    return d;
}

// The edit form doubles as the entry for the criteria. The answer of the search goes back to the
// browse unchanged.
QCoro::Task<int> searchManufacturers()
{
    const win::Procedure form = CadastraFabricantes;
    const int answer = co_await qbe::QbeBrowse::browseSearch(form);
    co_return answer;
}

win::BrowseDeclaration declareManufacturerBrowse()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("PesquisaFabricantes");
    d.title = QStringLiteral("Pesquisa FABRICANTES");
    d.listTip = QStringLiteral("Pesquisando Registros");
    d.file = &FABRICAN;
    d.accessName = QStringLiteral("PesquisaFabricantes");
    // Titles are read from bit 0, so Inclui, Altera and Exclui are bits 1, 2 and 3, which gives
    // the masks 2, 4 and 8 below. The 28 trailing bars fill the word up to bit 31. Moving a title
    // means changing its mask.
    d.rightsTemplate = QStringLiteral("Access|Inclui|Altera|Exclui") + QString(28, u'|');
    d.insertRight = 2;
    d.changeRight = 4;
    d.deleteRight = 8;
    d.iniNumber = 14;
    d.form = CadastraFabricantes;
    d.closeText = QStringLiteral("&Saída");
    // Position of the name order in d.tabs; it has to follow if the tabs change places.
    d.alphabetTab = 0;
    d.stripes = true;
    d.tagFilter = qbe::QbeBrowse::taggedOnly(FABRICAN);
    d.search = searchManufacturers;

    win::BrowseTab byName;
    byName.text = QStringLiteral("&1-Nome");
    byName.key = FABRICAN.layout().keyIndex(QStringLiteral("CHAVE_02"));
    byName.locator = win::LocatorKind::Step;
    byName.thumb = win::ThumbKind::Text;
    byName.textStepFlags = 1;
    win::BrowseTab byCode;
    byCode.text = QStringLiteral("&2-Código");
    byCode.key = FABRICAN.layout().keyIndex(QStringLiteral("CHAVE_01"));
    byCode.locator = win::LocatorKind::Entry;
    byCode.entry = {QStringLiteral("?FAB:CODFABRICANTE"),
                    QStringLiteral("@n06"),
                    QStringLiteral("Código do fabricante"),
                    {}};
    // A step thumb over the codes, although the order has an entry locator.
    byCode.thumb = win::ThumbKind::Numeric;
    // The order here is the order of the tabs, and the &1 and &2 in their texts follow it.
    d.tabs = {byName, byCode};

    win::BrowseColumn code;
    code.header = QStringLiteral("Fabricante:");
    code.field = manufacturerField("CODFABRICANTE");
    code.picture = QStringLiteral("@n06");
    code.width = 80;
    code.alignment = Qt::AlignHCenter;
    win::BrowseColumn name;
    name.header = QStringLiteral("Nome do Fabricante:");
    name.field = manufacturerField("NOMEFABRICANTE");
    name.picture = QStringLiteral("@s40");
    name.width = 320;
    d.columns = {code, name};

    d.detail = {manufacturerDetail("CNPJ:", "CPFCGC", "@s30"),
                manufacturerDetail("Bairro:", "BAIRROR", "@s30"),
                manufacturerDetail("Cidade:", "CIDADER", "@s20"),
                manufacturerDetail("", "ESTADOR", "@s2"),
                manufacturerDetail("Inscrição Estadual:", "INSCRICAOE", "@s30"),
                manufacturerDetail("E-mail:", "EMAIL", "@s40"),
                manufacturerDetail("Telefones:", "TELEFONES", "@s30"),
                manufacturerDetail("Contato:", "CONTATO", "@s30")};
    return d;
}

} // namespace

// The static is built when first asked for, not at program start, and each caller gets the same
// object.
const win::BrowseDeclaration &manufacturerBrowse()
{
    static const win::BrowseDeclaration declaration = declareManufacturerBrowse();
    return declaration;
}

QCoro::Task<> PesquisaFabricantes()
{
    const win::BrowseDeclaration &declaration = manufacturerBrowse();
    // The reference stays valid while the browse is suspended, because the declaration is static.
    co_await shell::runBrowse(declaration);
}

} // namespace catalogue
