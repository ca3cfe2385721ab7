/*
 * Describes the browse over FORNECE as data and hands it to shell::runBrowse, which the window's
 * procedure awaits. The declaration carries the look of the list (tabs, columns, detail fields)
 * together with callbacks: the form for a record, a search coroutine and a tag test. Field and key
 * names are turned into indexes while the declaration is built, which happens once, at the first
 * call of supplierBrowse().
 */
#include "suppliers/PesquisaFornecedor.h"

#include "suppliers/CadastraFornecedor.h"

#include "shell/browse/StandardBrowse.h"

#include "qbe/TagSetStore.h"

#include "data/files/FORNECE.h"
#include "platform/win/Procedure.h"

namespace suppliers {

using data::FORNECE;

namespace {

int forneceField(const char *name)
{
    return FORNECE.fieldIndex(QString::fromLatin1(name));
}

win::BrowseDetail supplierDetail(const char *prompt, const char *field, const char *picture,
                                 const char *auditPicture)
{
    win::BrowseDetail d;
    // Prompts hold accented letters in UTF-8, such as "Inscrição"; field names and pictures are
    // plain ASCII, so Latin-1 serves for them.
    d.prompt = QString::fromUtf8(prompt);
    d.field = forneceField(field);
    d.picture = QString::fromLatin1(picture);
    d.auditPicture = QString::fromLatin1(auditPicture);
    return d;
}

// "&Procura": the form's search mode; the record it found is edited on this context.
QCoro::Task<int> searchSuppliers()
{
    // Request 8 opens the form first; while it answers 11 the form is called again with request 2,
    // and the first other answer is returned. Answers of 11, 11 and 1 make two calls with request
    // 2 and return 1.
    int answer = co_await win::call(8, CadastraFornecedor);
    while (answer == 11)
        answer = co_await win::call(2, CadastraFornecedor);
    co_return answer;
}

// Takes no record argument: it answers for whatever record FORNECE's pointer designates at the
// moment of the call, so the record to test must be the current one.
bool taggedSupplier()
{
    return qbe::TagSetStore::instance().isTagged(1, QStringLiteral("FORNECE"), FORNECE.pointer());
}

win::BrowseDeclaration declareSupplierBrowse()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("PesquisaFornecedor");
    d.title = QStringLiteral("Pesquisa FORNECEDORES");
    d.listTip = QStringLiteral("Pesquisando Registros");
    d.file = &FORNECE;
    d.accessName = d.procedure;
    // Three bars between the four names and 28 after them make 31 separators, hence 32 slots. The
    // rights 2, 4 and 8 below are the bits of the second, third and fourth slots.
    d.rightsTemplate = QStringLiteral("Access|Inclui|Altera|Exclui") + QString(28, u'|');
    d.insertRight = 2;
    d.changeRight = 4;
    d.deleteRight = 8;
    d.iniNumber = 14;
    d.form = CadastraFornecedor;
    d.menuItems = {win::BrowseMenuItem::Select};
    d.alphabetTab = 0;
    d.stripes = true;
    d.auditLabel = QStringLiteral("FORNECE");
    d.search = searchSuppliers;
    d.tagFilter = taggedSupplier;

    win::BrowseTab byName;
    byName.text = QStringLiteral("&1-Nome");
    byName.key = FORNECE.layout().keyIndex(QStringLiteral("CHAVE_02"));
    byName.locator = win::LocatorKind::Step;
    byName.stepCaseSensitive = true;
    byName.thumb = win::ThumbKind::Text;
    byName.textStepFlags = 9; // names in both letter cases
    win::BrowseTab byCode;
    byCode.text = QStringLiteral("&2-Código");
    byCode.key = FORNECE.layout().keyIndex(QStringLiteral("CHAVE_01"));
    byCode.locator = win::LocatorKind::Entry;
    byCode.entry = {QStringLiteral("?FOR:CODIGOFORNE"), QStringLiteral("@n06"),
                    QStringLiteral("Código do fornecedor"), QStringLiteral("@n06")};
    byCode.thumb = win::ThumbKind::Keyless;
    d.tabs = {byName, byCode};

    win::BrowseColumn code;
    code.header = QStringLiteral("Código:");
    code.field = forneceField("CODIGOFORNE");
    code.picture = QStringLiteral("@n06");
    code.width = 62;
    code.alignment = Qt::AlignHCenter;
    win::BrowseColumn name;
    name.header = QStringLiteral("Nome do Fornecedor:");
    name.field = forneceField("NOMEFORNE");
    name.picture = QStringLiteral("@s40");
    name.width = 320;
    d.columns = {code, name};

    // The last argument is the audit picture, which can be narrower or wider than the one on
    // screen: CPFCGC has 30 against 18 characters, CONTATO 30 against 40.
    d.detail = {supplierDetail("CNPJ:", "CPFCGC", "@s30", "@s18"),
                supplierDetail("Cidade:", "CIDADER", "@s20", "@s15"),
                supplierDetail("Inscrição Estadual:", "INSCRICAOE", "@s30", "@s18"),
                supplierDetail("E-mail:", "EMAIL", "@s40", "@s40"),
                supplierDetail("Bairro:", "BAIRROR", "@s30", "@s15"),
                supplierDetail("", "ESTADOR", "@s2", "@s2"),
                supplierDetail("Telefones:", "TELEFONES", "@s30", "@s30"),
                supplierDetail("Contato:", "CONTATO", "@s30", "@s40")};
    return d;
}

} // namespace

const win::BrowseDeclaration &supplierBrowse()
{
    // Lives until the program ends, so the reference stays valid while a coroutine holding it is
    // suspended.
    static const win::BrowseDeclaration declaration = declareSupplierBrowse();
    return declaration;
}

QCoro::Task<> PesquisaFornecedor()
{
    const win::BrowseDeclaration &declaration = supplierBrowse();
    co_await shell::runBrowse(declaration);
}

} // namespace suppliers
