/*
 * Declares and runs the browse over CLIENTES that presents its records as departments in name
 * order. The helpers turn field names into indexes while the declaration is built, once, and every
 * call passes that same declaration to shell::runBrowse. Rows are edited through
 * CadastraDepartamentos, and the consumer form opens this same procedure as the lookup for its
 * department entry.
 */
#include "parties/PesquisaDepartamentos.h"

#include "parties/CadastraDepartamentos.h"

#include "shell/browse/StandardBrowse.h"

#include "data/files/CLIENTES.h"

namespace parties {

using data::CLIENTES;

namespace {

int clientesField(const char *name)
{
    return CLIENTES.fieldIndex(QString::fromLatin1(name));
}

// The panel and the audit format the same field separately: the district is shown with @s30 but
// audited with @s25.
win::BrowseDetail departmentDetail(const char *prompt, const char *field, const char *picture,
                                   const char *auditPicture)
{
    win::BrowseDetail d;
    d.prompt = QString::fromUtf8(prompt);
    d.field = clientesField(field);
    d.picture = QString::fromLatin1(picture);
    d.auditPicture = QString::fromLatin1(auditPicture);
    return d;
}

win::BrowseDeclaration declareBrowse()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("PesquisaDepartamentos");
    d.title = QStringLiteral("Pesquisa DEPARTAMENTOS");
    d.file = &CLIENTES;
    d.accessName = QStringLiteral("PesquisaDepartamentos");
    // Three separators and 28 more make 31, for 32 places. The rights below follow the places:
    // "Inclui" is the second with 2, "Altera" the third with 4 and "Exclui" the fourth with 8.
    d.rightsTemplate = QStringLiteral("Access|Inclui|Altera|Exclui") + QString(28, u'|');
    d.insertRight = 2;
    d.changeRight = 4;
    d.deleteRight = 8;
    d.iniNumber = 14;
    d.form = CadastraDepartamentos;
    d.copyButton = true;
    d.menuItems = {win::BrowseMenuItem::Copy, win::BrowseMenuItem::Select};
    d.alphabetTab = 0;
    d.stripes = true;
    d.enterChanges = true; // as the consumer browse does
    d.auditLabel = QStringLiteral("CLIENTES");

    win::BrowseTab byName;
    byName.text = QStringLiteral("&1-Nome");
    // CHAVE_02 is the key that the department form describes as the client's name, so it puts the
    // rows in the order that the tab and its alphabet need.
    byName.key = CLIENTES.layout().keyIndex(QStringLiteral("CHAVE_02"));
    byName.locator = win::LocatorKind::Step;
    byName.thumb = win::ThumbKind::Text;
    byName.textStepFlags = 1;
    d.tabs = {byName};

    win::BrowseColumn code;
    code.header = QStringLiteral("Código");
    code.field = clientesField("CODIGOCLIENTE");
    code.picture = QStringLiteral("@n03");
    code.width = 60;
    code.alignment = Qt::AlignHCenter;
    win::BrowseColumn name;
    name.header = QStringLiteral("   Nome do Departamento");
    name.field = clientesField("NOMECLIENTE");
    name.picture = QStringLiteral("@s50");
    name.width = 400;
    d.columns = {code, name};

    // The order of this list is kept in the declaration. The state has an empty prompt and stands
    // right after the city, so moving it would separate it from the only prompt that introduces
    // it.
    d.detail = {departmentDetail("CNPJ:", "CPFCGC", "@s30", "@s18"),
                departmentDetail("Cidade:", "CIDADER", "@s20", "@s25"),
                departmentDetail("", "ESTADOR", "@s2", "@s2"),
                departmentDetail("Responsável:", "CONTATO", "@s30", "@s50"),
                departmentDetail("E-mail:", "EMAIL", "@s40", "@s40"),
                departmentDetail("Bairro:", "BAIRROR", "@s30", "@s25"),
                departmentDetail("Telefones:", "TELEFONES", "@s30", "@s40"),
                departmentDetail("Celular:", "Celular", "@s30", "@s20")};
    const QString activeTip = QStringLiteral("Se o cliente está ativo ou não");
    win::BrowseDetail status = departmentDetail("Situação:", "SITUACAO", "", "@s8");
    // The status is shown as one of these two texts, so its display picture is empty.
    // primeDepartment stores "ATIVO" in the same spelling, and the audit picture @s8 just holds
    // the eight letters of "DESATIVO".
    status.options = {QStringLiteral("ATIVO"), QStringLiteral("DESATIVO")};
    status.tip = activeTip;
    win::BrowseDetail loose = departmentDetail("", "Avulso_Cadastrado", "@s1", "@s1");
    loose.tip = activeTip;
    // These two need a tip or options, which departmentDetail does not set, so they are completed
    // first and then added as the ninth and tenth details.
    d.detail.push_back(status);
    d.detail.push_back(loose);
    return d;
}

} // namespace

const win::BrowseDeclaration &departmentBrowse()
{
    // Every window shares this one object, and it must not be changed after the first call has
    // built it.
    static const win::BrowseDeclaration declaration = declareBrowse();
    return declaration;
}

QCoro::Task<> PesquisaDepartamentos()
{
    const win::BrowseDeclaration &declaration = departmentBrowse();
    co_await shell::runBrowse(declaration);
}

} // namespace parties
