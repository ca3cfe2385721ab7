/*
 * Describes the supplier form as data and runs it, with a search by criteria over the same
 * controls. Small builders turn FORNECE's fields and memos into form fields, declareSupplierForm()
 * assembles them, and supplierForm() keeps the one result for the whole program.
 * CadastraFornecedor() passes that form to the search wrapper together with searchSetup(). The
 * search refers to controls by number, so the field list of the declaration, the SupplierControl
 * numbers and the table in supplierSearchFields() have to change together.
 */
#include "suppliers/CadastraFornecedor.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "platform/win/browse/FormHeading.h"
#include "suppliers/CorrespondenceAddress.h"

#include "shell/browse/StandardForm.h"

#include "qbe/QBEClass.h"
#include "qbe/QbeFormProcedure.h"

#include "data/files/FORNECE.h"
#include "platform/rt/Context.h"
#include "platform/win/browse/FormDeclaration.h"

TREV_COROUTINE_FRAMES_BEGIN

namespace suppliers {

using data::FORNECE;
using files::expr::Value;

namespace {

// Values follow the order of d.tabs in declareSupplierForm(), starting at 0; a tab added in one
// place has to be added at the same position in the other.
enum SupplierTab
{
    supplierDataTab,
    supplierContinuationTab,
    supplierNotesTab,
};

// Only these entries offer the values typed before.
const QStringList supplierRememberedEntries = {
    QStringLiteral("BAIRROR"),    QStringLiteral("CEP_C"),     QStringLiteral("CIDADER"),
    QStringLiteral("CONTATO"),    QStringLiteral("CPFCGC"),    QStringLiteral("EMAIL"),
    QStringLiteral("FAX"),        QStringLiteral("HTPP"),      QStringLiteral("INSCRICAOE"),
    QStringLiteral("INSCRICAOM"), QStringLiteral("NOMEFORNE"), QStringLiteral("TELEFONES")};

// Builds a control bound to a FORNECE field. The field is looked up by name once, and the
// control's own name is a question mark followed by the name the file reports for it, whatever
// spelling the caller used. The tip and status texts default to empty.
win::FormField supplierField(int tab, const char *name, const char *prompt, const char *picture,
                             const char *auditPicture, const char *tip = "",
                             const char *status = "")
{
    win::FormField f;
    const QString field = QString::fromLatin1(name);
    f.tab = tab;
    f.field = FORNECE.fieldIndex(field);
    f.name = u'?' + FORNECE.fieldName(f.field);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    // Kept apart from the screen picture because the two can differ: the postcode is shown with a
    // hyphen, while its audit picture has a dot.
    f.auditPicture = QString::fromLatin1(auditPicture);
    f.tip = QString::fromUtf8(tip);
    f.status = QString::fromUtf8(status);
    // Case is ignored, so a caller's spelling of a field need not match the capitals of the
    // remembered list.
    f.autoEntry = supplierRememberedEntries.contains(field, Qt::CaseInsensitive);
    return f;
}

// A memo of the record as a multi-line text control (the ditto key leaves it alone).
win::FormField supplierMemo(int tab, files::MemoField data::ForneceRecord::*memo, const char *name,
                            const char *prompt, const char *tip = "")
{
    win::FormField f;
    f.tab = tab;
    f.kind = win::ControlKind::Text;
    // Written out by hand since no field index is looked up for a memo. The headings added in
    // onOpen find the two address controls by this exact name.
    f.name = QStringLiteral("?FOR:") + QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    f.tip = QString::fromUtf8(tip);
    f.autoEntry = false;
    f.history = false;
    // The lambdas keep only the member pointer and go to FORNECE's record at each call, so they
    // work on whichever supplier the buffer holds then.
    f.get = [memo] { return Value::string((FORNECE.rec().*memo).text()); };
    f.set = [memo](const Value &value) { FORNECE.rec().*memo = value.toText(); };
    return f;
}

// The choices come from the shared list of states, so the screen picture stays empty; the audit
// still gets a two-character one.
win::FormField supplierStateList(int tab, const char *name)
{
    win::FormField f = supplierField(tab, name, "UF:", "", "@s2");
    f.kind = win::ControlKind::DropList;
    f.dropList = win::brazilianStates();
    return f;
}

// A blank correspondence address is proposed from the commercial one as the user
// reaches it; a typed one is never replaced.
void proposeCorrespondence()
{
    auto &r = FORNECE.rec();
    // The trimmed text is tested, so an address of only blanks or line breaks counts as not typed
    // and gets the proposal.
    if (!r.ENDERECOC.text().trimmed().isEmpty())
        return;
    // State and postcode go into the proposed text only; the separate controls for ESTADOC and
    // CEP_C are not filled from here.
    const QString proposed =
        correspondenceAddress(r.ENDERECOR.text(), r.BAIRROR.clipped(), r.CIDADER.clipped(),
                              r.ESTADOR.clipped(), r.CEP_R.clipped());
    if (!proposed.trimmed().isEmpty()) // no commercial address: nothing but line breaks
        r.ENDERECOC = proposed;
}

// Assembles the whole declaration, reading field and key indexes from FORNECE's layout by name, so
// a reordered layout needs no change here. Called once, by supplierForm().
win::FormDeclaration declareSupplierForm()
{
    win::FormDeclaration d;
    d.procedure = QStringLiteral("CadastraFornecedor");
    d.file = &FORNECE;
    d.iniNumber = 12;
    d.accessName = d.procedure;
    d.rightsTemplate = QStringLiteral("Access|Tela") + QString(30, u'|');
    d.screenRight = 2;
    d.tabs = {QStringLiteral("&1-Dados"), QStringLiteral("&2-Continuação"),
              QStringLiteral("&3-OBS")};
    d.closeCheck = win::CloseCheck::AskAbandon;
    d.auditLabel = QStringLiteral("FORNECE");
    const auto &layout = FORNECE.layout();
    d.keyDescriptions = {
        {layout.keyIndex(QStringLiteral("CHAVE_01")), QStringLiteral("Fornecedor")},
        {layout.keyIndex(QStringLiteral("CHAVE_03")), QStringLiteral("CNPJ/CPF")}};
    win::FormNumbering numbering;
    // A function rather than a stored key, so the key is fetched from the record when the
    // numbering needs it.
    numbering.key = []() -> const files::Key & { return FORNECE.rec().CHAVE_01; };
    numbering.field = FORNECE.fieldIndex(QStringLiteral("CODIGOFORNE"));
    numbering.dateField = FORNECE.fieldIndex(QStringLiteral("DATACADASTRO"));
    d.numbering = numbering;

    win::FormField date =
        supplierField(supplierDataTab, "DATACADASTRO", "Data do Cadastro:", "@D06", "@D06");
    // The user cannot type this date; the numbering above names the field as its dateField.
    date.readOnly = true;
    win::FormField code = supplierField(
        supplierDataTab, "CODIGOFORNE", "Código:", "@n06", "@n06", "Codigo numérico do  Fornecedor",
        "Informe o código do cliente ou 'Enter' para geração automatica");
    win::FormField name = supplierField(supplierDataTab, "NOMEFORNE", "Fornecedor:", "@s40", "@s40",
                                        "Nome do Fornecedor");
    name.required = true; // the browse and every lookup find suppliers by name
    // The commercial postcode is entered through a pattern, with patternDigits set, whereas CEP_C
    // below is a plain nine-character text. The search table keeps the same difference, with
    // PictureKind for this one and StringKind for the other.
    win::FormField zip =
        supplierField(supplierDataTab, "CEP_R", "CEP:", "@P#####-###P", "@p#####.###p", "CEP");
    zip.patternDigits = true;
    win::FormField street = supplierMemo(supplierDataTab, &data::ForneceRecord::ENDERECOR,
                                         "ENDERECOR", "Endereço:", "Endereço do Fornecedor");
    win::FormField mail = supplierMemo(supplierContinuationTab, &data::ForneceRecord::ENDERECOC,
                                       "ENDERECOC", "Endereço :", "Endereço para Correspondência");
    mail.entered = proposeCorrespondence;
    // The position in this list is the control's number for the search, counted from 1: the name
    // is third here and nameControl is 3. A field inserted in the middle shifts all those after
    // it, so SupplierControl needs the same insertion, or the search would pair its criteria with
    // the wrong controls.
    d.fields = {
        date,
        code,
        name,
        supplierField(supplierDataTab, "CPFCGC", "CNPJ:", "@s18", "@s18", "CGC do fornecedor"),
        supplierField(supplierDataTab, "INSCRICAOE", "Insc. Est:", "@s18", "@s18"),
        supplierField(supplierDataTab, "INSCRICAOM", "Insc. Mun:", "@s18", "@s18",
                      "Inscrição Municipal"),
        street,
        supplierField(supplierDataTab, "BAIRROR", "Bairro:", "@s15", "@s15", "Bairro residêncial"),
        supplierField(supplierDataTab, "CIDADER", "Cidade:", "@s15", "@s15", "Cidade residêncial"),
        supplierStateList(supplierDataTab, "ESTADOR"),
        zip,
        supplierField(supplierDataTab, "EMAIL", "E-mail:", "@s40", "@s40"),
        supplierField(supplierDataTab, "HTPP", "HomePage:", "@s40", "@s40"),
        supplierField(supplierDataTab, "FAX", "Fax:", "@s20", "@s20"),
        supplierField(supplierDataTab, "TELEFONES", "Telefones:", "@s30", "@s30", "Telefones"),
        supplierField(supplierDataTab, "CONTATO", "Contato:", "@s40", "@s40"),
        supplierField(supplierDataTab, "CodigoFabricante", "Representante:", "@n06", "@n06",
                      "Código númerico do Fabricante"),
        mail,
        supplierStateList(supplierContinuationTab, "ESTADOC"),
        supplierField(supplierContinuationTab, "CEP_C", "CEP:", "@s9", "@p#####.###p",
                      "Cep para correspondência"),
        supplierMemo(supplierNotesTab, &data::ForneceRecord::OBS, "OBS", "Observações:")};
    // Each heading is tied to a control by name; renaming one of the address memos means changing
    // the name here too.
    d.onOpen = [](win::FormPanel &form) {
        win::addFormHeading(form, QStringLiteral("?FOR:ENDERECOR"),
                            QStringLiteral("Endereço Comercial"));
        win::addFormHeading(form, QStringLiteral("?FOR:ENDERECOC"),
                            QStringLiteral("Endereço de Correspondência"));
    };
    return d;
}

// Control numbers (from 1, in the declaration's order) of the searchable fields.
enum SupplierControl
{
    dateControl = 1,
    codeControl,
    nameControl,
    taxControl,
    stateRegistrationControl,
    cityRegistrationControl,
    streetControl,
    districtControl,
    cityControl,
    stateControl,
    zipControl,
    emailControl,
    homePageControl,
    faxControl,
    phonesControl,
    contactControl,
    representativeControl,
    mailControl,
    mailStateControl,
    mailZipControl,
    // Comes to 21, the number of entries in d.fields; a difference between the two shows that the
    // lists have drifted apart.
    notesControl,
};

// Fills the search with the form's fields. The search is first initialised under the procedure's
// name, then receives one addField() call for each row of the table.
void supplierSearchFields(qbe::QBEClass &q)
{
    q.init(QStringLiteral("CadastraFornecedor"));
    struct Searchable
    {
        const char *name;
        const char *picture;
        int kind;
        int control;
    };
    // The rows go by field name, not by place on the form; the control number in each row makes
    // the link. BAIRROR is the first row but belongs to control 8. Memos are searched as TextKind
    // and the two state lists as OptionKind, following the controls they stand for.
    static const Searchable searchable[] = {
        {"BAIRROR", "@s15", qbe::StringKind, districtControl},
        {"CEP_C", "@s9", qbe::StringKind, mailZipControl},
        {"CEP_R", "@P#####-###P", qbe::PictureKind, zipControl},
        {"CIDADER", "@s15", qbe::StringKind, cityControl},
        {"CODIGOFORNE", "@n06", qbe::NumberKind, codeControl},
        {"CONTATO", "@s40", qbe::StringKind, contactControl},
        {"CPFCGC", "@s18", qbe::StringKind, taxControl},
        {"CodigoFabricante", "@n06", qbe::NumberKind, representativeControl},
        {"DATACADASTRO", "@D06", qbe::DateKind, dateControl},
        {"EMAIL", "@s40", qbe::StringKind, emailControl},
        {"ENDERECOC", "@s80", qbe::TextKind, mailControl},
        {"ENDERECOR", "@s80", qbe::TextKind, streetControl},
        {"ESTADOC", "@s2", qbe::OptionKind, mailStateControl},
        {"ESTADOR", "@s2", qbe::OptionKind, stateControl},
        {"FAX", "@s20", qbe::StringKind, faxControl},
        {"HTPP", "@s40", qbe::StringKind, homePageControl},
        {"INSCRICAOE", "@s18", qbe::StringKind, stateRegistrationControl},
        {"INSCRICAOM", "@s18", qbe::StringKind, cityRegistrationControl},
        {"NOMEFORNE", "@s40", qbe::StringKind, nameControl},
        {"OBS", "@s100", qbe::TextKind, notesControl},
        {"TELEFONES", "@s30", qbe::StringKind, phonesControl},
    };
    for (const Searchable &s : searchable) {
        const QString name = QString::fromLatin1(s.name);
        // The field goes in both bare and qualified by its file, for example "BAIRROR" and
        // "FORNECE.BAIRROR".
        q.addField(QStringLiteral("FORNECE"), QStringLiteral("FOR"), name,
                   QStringLiteral("FORNECE.") + name, QString::fromLatin1(s.picture), QString(),
                   s.kind, true, s.control);
    }
}

// The position the search left for "&Edita Este", kept for the whole program.
int searchX = 0;
// searchSetup() passes on the addresses of both numbers, so they must live as long as the setup
// does, which is until the program ends.
int searchY = 0;

// Built at the first call and then shared. It keeps a pointer to the declaration, which stays
// valid because supplierForm() returns a static object and not a copy.
const qbe::QbeFormSetup &searchSetup()
{
    static const qbe::QbeFormSetup setup = [] {
        qbe::QbeFormSetup s;
        s.declaration = &supplierForm();
        s.fields = supplierSearchFields;
        s.savedX = &searchX;
        s.savedY = &searchY;
        return s;
    }();
    return setup;
}

} // namespace

// Built at the first call, not during static initialisation, because the declaration reads
// FORNECE's layout and that object has to exist by then. Later calls return the same object, whose
// address searchSetup() keeps.
const win::FormDeclaration &supplierForm()
{
    static const win::FormDeclaration declaration = declareSupplierForm();
    return declaration;
}

QCoro::Task<> CadastraFornecedor()
{
    // The form is handed over as a callable instead of a task already made, so each call by the
    // wrapper gets a new run of it. Both the setup and the declaration are static and therefore
    // outlive the suspended coroutine.
    co_await qbe::runWithSearchMode(searchSetup(), []() { return shell::runForm(supplierForm()); });
}

} // namespace suppliers

TREV_COROUTINE_FRAMES_END
