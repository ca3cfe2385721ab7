/*
 * Describes the representative form over REPRESEN and runs it as a standard form.
 * declareRepresentativeForm() puts together the controls and the hooks, and representativeForm()
 * builds that declaration once and shares it. The hooks work directly on REPRESEN's record buffer:
 * one supplies the registration date, and two others call fillMailAddress() to complete the
 * mailing address from the commercial one, first when the user reaches the mailing street and
 * again at validation.
 */
#include "suppliers/CadastraRepresentantes.h"

#include "platform/win/browse/FormHeading.h"

#include "shell/browse/StandardForm.h"

#include "data/files/REPRESEN.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/win/browse/FormDeclaration.h"

namespace suppliers {

using data::REPRESEN;
using files::expr::Value;

namespace {

// Values follow the order of d.tabs in declareRepresentativeForm(), starting at 0, so the two have
// to be changed together.
enum RepresentativeTab
{
    representativeDataTab,
    representativeContinuationTab,
    representativeNotesTab,
};

// Entries that offer the values typed before.
const QStringList representativeRememberedEntries = {
    QStringLiteral("NOMEREPRESENT"), QStringLiteral("CPFCGC"),    QStringLiteral("INSCRICAOE"),
    QStringLiteral("INSCRICAOM"),    QStringLiteral("ENDERECOR"), QStringLiteral("BAIRROR"),
    QStringLiteral("CIDADER"),       QStringLiteral("CONTATO"),   QStringLiteral("EMAIL"),
    QStringLiteral("ENDERECOC"),     QStringLiteral("BAIRROC"),   QStringLiteral("CIDADEC"),
    QStringLiteral("TELEFONES"),     QStringLiteral("Celular"),   QStringLiteral("FAX")};

// Builds a control bound to a REPRESEN field, looked up by name. The control's own name is a
// question mark followed by the name the file reports for that field.
win::FormField representativeField(int tab, const char *name, const char *prompt,
                                   const char *picture, const char *tip = "")
{
    win::FormField f;
    const QString field = QString::fromLatin1(name);
    f.tab = tab;
    f.field = REPRESEN.fieldIndex(field);
    f.name = u'?' + REPRESEN.fieldName(f.field);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.tip = QString::fromUtf8(tip);
    // Case matters in this comparison: "Celular" is remembered because the list and the field
    // declaration spell it alike, and "CELULAR" in either place would turn that off.
    f.autoEntry = representativeRememberedEntries.contains(field);
    return f;
}

// The choices come from the shared list of states, so no picture is given.
win::FormField representativeStateList(int tab, const char *name)
{
    win::FormField f = representativeField(tab, name, "Estado:", "");
    f.kind = win::ControlKind::DropList;
    f.dropList = win::brazilianStates();
    return f;
}

// Shared by the commercial and mailing postcodes, so both take the same pattern and the same digit
// handling.
win::FormField representativePostcode(int tab, const char *name)
{
    win::FormField f = representativeField(tab, name, "CEP:", "@P#####-###P", "Cep");
    f.patternDigits = true;
    return f;
}

// The date control is read-only, so the user cannot supply this value; it is stored as the digits
// of today's day number.
void primeRepresentative()
{
    REPRESEN.rec().DATACADASTRO = rt::dayToDigits(rt::today());
}

win::FormDeclaration declareRepresentativeForm()
{
    win::FormDeclaration d;
    d.procedure = QStringLiteral("CadastraRepresentantes");
    d.file = &REPRESEN;
    d.iniNumber = 11;
    d.accessName = d.procedure;
    d.rightsTemplate = QStringLiteral("Access|Tela") + QString(30, u'|');
    d.screenRight = 2;
    d.titles = {{1, QStringLiteral("Registro será incluído")},
                {2, QStringLiteral("Registro será alterado")},
                {6, QStringLiteral("Visualiza Registro")}};
    d.tabs = {QStringLiteral("&1-Dados"), QStringLiteral("&2-Continuação"),
              QStringLiteral("&3-OBS")};
    d.closeCheck = win::CloseCheck::AskAbandon;
    const auto &layout = REPRESEN.layout();
    d.keyDescriptions = {{layout.keyIndex(QStringLiteral("CHAVE_01")), QStringLiteral("Código")},
                         {layout.keyIndex(QStringLiteral("CHAVE_02")), QStringLiteral("Nome")}};

    // Code 0 is left out of the code key, where the writes find the record again.
    win::FormField code = representativeField(representativeDataTab, "CODIGOREPRESENT",
                                              "Código:", "@n06", "Código do Representante");
    code.required = true;
    win::FormField date =
        representativeField(representativeDataTab, "DATACADASTRO", "Data do Cadastro:", "@D06",
                            "Data em que foi feita a inclusão do Representante");
    // Filled by primeRepresentative(), not by typing.
    date.readOnly = true;
    win::FormField mailStreet =
        representativeField(representativeContinuationTab, "ENDERECOC", "Endereço:", "@s40",
                            "Endereço para Corresponência");
    // Reaching the street proposes the whole mailing address, country included, before the user
    // has typed anything there. Parts that already hold text stay as they are.
    mailStreet.entered = [] { fillMailAddress(true); };
    // OBS is a memo, so this control is set up by hand without a field index, and reads and writes
    // the record through its own get and set. Both go to the REPRESEN buffer at each call and so
    // follow the record currently loaded.
    win::FormField notes;
    notes.tab = representativeNotesTab;
    notes.kind = win::ControlKind::Text;
    notes.name = QStringLiteral("?REP:OBS");
    notes.prompt = QStringLiteral("Observações:");
    notes.tip = QStringLiteral("Observações");
    notes.autoEntry = false;
    notes.history = false;
    notes.get = [] { return Value::string(REPRESEN.rec().OBS.text()); };
    notes.set = [](const Value &value) { REPRESEN.rec().OBS = value.toText(); };
    d.fields = {
        code,
        date,
        representativeField(representativeDataTab, "NOMEREPRESENT", "Nome:", "@s40",
                            "Nome Completo do Representante"),
        representativeField(representativeDataTab, "CPFCGC", "CPF/CNPJ:", "@s18"),
        representativeField(representativeDataTab, "INSCRICAOE", "Inscr. Estadual:", "@s18",
                            "Inscrição Estadual"),
        representativeField(representativeDataTab, "INSCRICAOM", "Inscrição Municipal:", "@s18",
                            "Inscrição municipal do representante"),
        representativeField(representativeDataTab, "ENDERECOR", "Endereço:", "@s40"),
        representativeField(representativeDataTab, "BAIRROR", "Bairro:", "@s15", "Bairro"),
        representativeField(representativeDataTab, "CIDADER", "Cidade:", "@s20", "Cidade"),
        representativeStateList(representativeDataTab, "ESTADOR"),
        representativePostcode(representativeDataTab, "CEP_R"),
        representativeField(representativeDataTab, "CONTATO", "Contato:", "@s40",
                            "Pessoa de Contato"),
        representativeField(representativeDataTab, "EMAIL", "E-mail:", "@s40",
                            "Endereço eletrônico na Internet"),
        mailStreet,
        representativeField(representativeContinuationTab, "BAIRROC", "Bairro:", "@s15",
                            "Bairro para correspondência"),
        representativeField(representativeContinuationTab, "CIDADEC", "Cidade:", "@s15",
                            "Cidade para correspondência"),
        representativeStateList(representativeContinuationTab, "ESTADOC"),
        representativePostcode(representativeContinuationTab, "CEP_C"),
        representativeField(representativeContinuationTab, "TELEFONES", "Telefones:", "@s30"),
        representativeField(representativeContinuationTab, "Celular", "Celular:", "@s20",
                            "Telefone celular do representante"),
        representativeField(representativeContinuationTab, "FAX", "Fax:", "@s20"),
        notes};
    // The hook is a plain function without arguments; it works on the record in REPRESEN's buffer.
    d.prime = primeRepresentative;
    // The headings are tied to the street controls by name, which must match the names
    // representativeField() builds from the layout.
    d.onOpen = [](win::FormPanel &form) {
        win::addFormHeading(form, QStringLiteral("?REP:ENDERECOR"),
                            QStringLiteral("Endereço Comercial"));
        win::addFormHeading(form, QStringLiteral("?REP:ENDERECOC"),
                            QStringLiteral("Endereço de Correspondência"));
    };
    // Covers a user who saves without ever entering the mailing street. It only fills blanks and
    // always returns true, so it never holds back a save. The country is left out here and is
    // copied only when the street control is entered.
    d.validate = [](win::FormPanel &) -> QCoro::Task<bool> {
        fillMailAddress(false);
        co_return true;
    };
    return d;
}

} // namespace

// Completes the mailing address part by part, not as a whole: with a mailing city already typed
// and the street blank, the street is copied and the typed city stays. A part once filled is no
// longer blank, so a later change to the commercial address does not reach it.
void fillMailAddress(bool withCountry)
{
    auto &r = REPRESEN.rec();
    const auto fill = [](files::StringField &mail, const files::StringField &commercial) {
        // Clipping drops the padding, so a field holding nothing but blanks counts as empty and is
        // filled.
        if (mail.clipped().isEmpty())
            mail = commercial.clipped();
    };
    fill(r.ENDERECOC, r.ENDERECOR);
    fill(r.CIDADEC, r.CIDADER);
    fill(r.BAIRROC, r.BAIRROR);
    fill(r.ESTADOC, r.ESTADOR);
    // The form has no control for either country field, so a country copied here does not show on
    // its tabs.
    if (withCountry)
        fill(r.PAISC, r.PAISR);
    fill(r.CEP_C, r.CEP_R);
}

// Built at the first call, when REPRESEN's layout is needed for the field and key indexes, and
// shared by all later calls.
const win::FormDeclaration &representativeForm()
{
    static const win::FormDeclaration declaration = declareRepresentativeForm();
    return declaration;
}

QCoro::Task<> CadastraRepresentantes()
{
    const win::FormDeclaration &declaration = representativeForm();
    // The declaration is a static object, so the reference stays valid while the coroutine is
    // suspended in the open form.
    co_await shell::runForm(declaration);
}

} // namespace suppliers
