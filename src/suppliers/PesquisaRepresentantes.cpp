/*
 * Describes the browse over REPRESEN as data and lets shell::runBrowse carry it out. One function
 * fills the declaration with tabs, columns, detail fields, rights and the form that edits a
 * record; an accessor keeps the single result, and the window's coroutine passes it on and awaits
 * the end of the browse. Field and key names are resolved against the REPRESEN layout during that
 * one build.
 */
#include "suppliers/PesquisaRepresentantes.h"

#include "suppliers/CadastraRepresentantes.h"

#include "shell/browse/StandardBrowse.h"

#include "data/files/REPRESEN.h"

namespace suppliers {

using data::REPRESEN;

namespace {

int represenField(const char *name)
{
    return REPRESEN.fieldIndex(QString::fromLatin1(name));
}

// Leaves the detail's audit picture at its default, as this declaration sets no audit label
// either.
win::BrowseDetail representativeDetail(const char *prompt, const char *field, const char *picture)
{
    win::BrowseDetail d;
    d.prompt = QString::fromUtf8(prompt);
    d.field = represenField(field);
    d.picture = QString::fromLatin1(picture);
    return d;
}

win::BrowseDeclaration declareRepresentativeBrowse()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("PesquisaRepresentantes");
    d.title = QStringLiteral("Pesquisa REPRESENTANTES");
    d.listTip = QStringLiteral("Pesquisando Registros");
    d.file = &REPRESEN;
    d.accessName = d.procedure;
    // The 28 extra bars bring the separators to 31, so the text has 32 slots with only the first
    // four named. Inserting a name before "Inclui" would shift the slots against the bits 2, 4 and
    // 8 below.
    d.rightsTemplate = QStringLiteral("Access|Inclui|Altera|Exclui") + QString(28, u'|');
    d.insertRight = 2;
    d.changeRight = 4;
    d.deleteRight = 8;
    d.iniNumber = 12;
    d.form = CadastraRepresentantes;
    d.menuItems = {win::BrowseMenuItem::Select};
    d.alphabetTab = 0;
    d.stripes = true;
    d.enterChanges = true;

    win::BrowseTab byName;
    byName.text = QStringLiteral("&1-Nome");
    byName.key = REPRESEN.layout().keyIndex(QStringLiteral("CHAVE_02"));
    byName.locator = win::LocatorKind::Incremental;
    byName.scrollClearsLocator = true;
    byName.thumb = win::ThumbKind::Keyless;
    byName.helpName = QStringLiteral("?Tab:2");
    win::BrowseTab byCode;
    byCode.text = QStringLiteral("&2-Código");
    byCode.key = REPRESEN.layout().keyIndex(QStringLiteral("CHAVE_01"));
    byCode.locator = win::LocatorKind::Incremental;
    // Only the first three parts of the entry are given; the fourth stays empty.
    byCode.entry = {QStringLiteral("?REP:CODIGOREPRESENT"),
                    QStringLiteral("@n06"),
                    QStringLiteral("Código do representante"),
                    {}};
    byCode.scrollClearsLocator = true;
    byCode.thumb = win::ThumbKind::Keyless;
    byCode.helpName = QStringLiteral("?Tab:1");
    // The list order gives the tabs their indexes: byName is 0, the number alphabetTab holds, and
    // byCode is 1. Swapping them would leave alphabetTab on the code tab.
    d.tabs = {byName, byCode};

    win::BrowseColumn code;
    code.header = QStringLiteral("Código");
    code.field = represenField("CODIGOREPRESENT");
    code.picture = QStringLiteral("@n06");
    code.width = 66;
    code.alignment = Qt::AlignHCenter;
    win::BrowseColumn name;
    name.header = QStringLiteral("   Nome do Representante");
    name.field = represenField("NOMEREPRESENT");
    name.picture = QStringLiteral("@s40");
    name.width = 320;
    d.columns = {code, name};

    d.detail = {representativeDetail("CNPJ:", "CPFCGC", "@S30"),
                representativeDetail("Bairro:", "BAIRROR", "@S30"),
                representativeDetail("Cidade:", "CIDADER", "@S20"),
                representativeDetail("", "ESTADOR", "@S2"),
                representativeDetail("Inscrição Estadual:", "INSCRICAOE", "@S30"),
                representativeDetail("Contato:", "CONTATO", "@S40"),
                representativeDetail("Telefones:", "TELEFONES", "@S30"),
                representativeDetail("Celular:", "Celular", "@S30")};
    return d;
}

} // namespace

const win::BrowseDeclaration &representativeBrowse()
{
    // Initialised at the first call, not at program start, so REPRESEN is not asked for its fields
    // and keys during static initialisation on this function's account. Later calls return the
    // same object.
    static const win::BrowseDeclaration declaration = declareRepresentativeBrowse();
    return declaration;
}

QCoro::Task<> PesquisaRepresentantes()
{
    const win::BrowseDeclaration &declaration = representativeBrowse();
    co_await shell::runBrowse(declaration);
}

} // namespace suppliers
