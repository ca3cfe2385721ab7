/*
 * Describes the company profile form as data and runs it over the shared USUARIO buffer. Small
 * helpers turn field names, prompts and pictures into the controls of three tabs, and the finished
 * declaration is built once and then reused. The maker's contact data is written into the same
 * buffer by the prime, open and validate hooks, so edits or older stored values do not survive in
 * those fields. The entry procedure checks the request and the record count before it runs the
 * form.
 */
#include "shell/profile/CadastraUsuarios.h"

#include "shell/WindowProcedure.h"
#include "shell/browse/StandardForm.h"
#include "shell/profile/AvisaLimitaRegistros.h"
#include "shell/profile/CompanyProfile.h"
#include "shell/profile/MakerContact.h"

#include "data/files/FILIAIS.h"
#include "data/files/USUARIO.h"
#include "platform/rt/Context.h"
#include "platform/win/browse/FormPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace shell {

namespace {

using data::USUARIO;

// The values serve as page indexes in the tab sheet, so their order must match the texts in
// d.tabs: 0 is the company, 1 the maker, 2 the options.
enum ProfileTab
{
    companyTab,
    makerTab,
    optionsTab
};

// Looks the column up by name and takes the control's name from the file's own spelling, prefixed
// with "?". Prompts and tips are decoded as UTF-8 because they hold accented letters; names and
// pictures are plain ASCII, for which Latin-1 is enough.
win::FormField profileField(const char *name, const char *prompt, int tab, const char *picture,
                            const char *tip = "")
{
    win::FormField f;
    f.field = USUARIO.fieldIndex(QString::fromLatin1(name));
    f.name = u'?' + USUARIO.fieldName(f.field);
    f.prompt = QString::fromUtf8(prompt);
    f.tab = tab;
    f.picture = QString::fromLatin1(picture);
    f.tip = QString::fromUtf8(tip);
    return f;
}

// The author fields always show, and are always stored with, the maker's data.
win::FormField makerField(const char *name, const char *prompt, const char *picture,
                          bool remembered)
{
    win::FormField f = profileField(name, prompt, makerTab, picture);
    f.readOnly = true;
    f.autoEntry = remembered;
    return f;
}

// Describes a control with no USUARIO column behind it: the text comes from the getter. The lambda
// holds its own copy of the value, since the declaration outlives this call.
win::FormField makerDisplay(const char *name, const char *prompt, const char *picture,
                            const QString &value)
{
    win::FormField f;
    f.name = QString::fromLatin1(name);
    f.prompt = QString::fromUtf8(prompt);
    f.tab = makerTab;
    f.picture = QString::fromLatin1(picture);
    f.get = [value] { return files::expr::Value::string(value); };
    f.readOnly = true;
    f.autoEntry = false;
    f.history = false;
    return f;
}

win::FormField yesNo(const char *name, const char *prompt, const char *tip)
{
    win::FormField f = profileField(name, prompt, optionsTab, "", tip);
    f.kind = win::ControlKind::Radio;
    f.dropList = {QStringLiteral("Sim"), QStringLiteral("Não")};
    // Labels and values pair by position, so "Sim" stands for 1 and "Não" for 0. Reordering one
    // list without the other would reverse the stored answer.
    f.values = {1, 0};
    return f;
}

// Sets the starting values of a new profile in the buffer. IMPRIMEDUASVIAS has no control on this
// form, so the 1 given here is not something the user can change on it.
void primeProfile()
{
    auto &usu = USUARIO.rec();
    usu.PREVISAOORCAMENTO = 1;
    usu.IMPRIMEDUASVIAS = 1;
    usu.EMITE_ZEBRAS = 1;
    usu.ENTERTAB = 0;
    writeMakerContact();
}

void addHeading(QTabWidget *sheet, int tab, const QString &text)
{
    QWidget *page = sheet->widget(tab);
    auto *form = page ? qobject_cast<QFormLayout *>(page->layout()) : nullptr;
    // A tab index out of range gives no page, and a page with another layout fails the cast; in
    // both cases the heading is left out and the form still opens.
    if (!form)
        return;
    auto *heading = new QLabel(text, page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // Row 0 puts the heading above the fields that the page already holds.
    form->insertRow(0, heading);
}

// Finishes the panel after its pages and buttons exist: it adds the headings, the support address
// and the button texts, then refreshes the values.
void openProfileForm(win::FormPanel &panel)
{
    QTabWidget *sheet = panel.sheet();
    // Wide enough for the 50-character names and the three tabs side by side.
    panel.setMinimumWidth(panel.fontMetrics().averageCharWidth() * 88);
    addHeading(sheet, companyTab, QStringLiteral("Dados do Usuário"));
    addHeading(sheet, makerTab, QStringLiteral("Dados do Autor"));
    if (auto *form = qobject_cast<QFormLayout *>(sheet->widget(makerTab)->layout())) {
        auto *mail = new QLabel(QStringLiteral("Suporte: ") + MakerContact::supportMail,
                                sheet->widget(makerTab));
        mail->setObjectName(QStringLiteral("?SupportMail"));
        // Lets the user select the address with the mouse and copy it, which a plain label does
        // not allow.
        mail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(mail);
    }
    const auto button = [&panel](const char *name, const char *text, const char *tip,
                                 const char *icon) {
        WindowProcedure::setButton(panel.findChild<QPushButton *>(QString::fromLatin1(name)),
                                   QString::fromUtf8(text), QString::fromUtf8(tip),
                                   QString::fromLatin1(icon));
    };
    button("?OK", "OK", "Grava e Fecha a Tela", "ok.ico");
    button("?Cancel", "&Cancela", "Cancela Esta Operação", "cancela.ico");
    button("?Help", "&Ajuda", "Ajuda desta Tela", "Ajuda.ico");
    // The buffer must be filled before the redisplay, or the maker tab would keep showing what the
    // record held when the form opened.
    writeMakerContact();
    panel.redisplay();
}

win::FormDeclaration declareProfileForm()
{
    win::FormDeclaration d;
    d.procedure = QStringLiteral("CadastraUsuarios");
    d.file = &USUARIO;
    d.files = {&data::FILIAIS};
    d.iniNumber = 11;
    // The keys are request numbers: 1 is the insert that CadastraUsuarios tests for, and 2 and 6
    // title the change and the view.
    d.titles = {{1, QStringLiteral("Registo será incluido")},
                {2, QStringLiteral("Registro será alterado")},
                {6, QStringLiteral("Visualiza Registro")}};
    d.tabs = {QStringLiteral("&1-Usuário"), QStringLiteral("&2-Autor"),
              QStringLiteral("&3-Enter=Tab / Relatórios Zebrados / Pedido na Tela")};

    // Kept in a variable so that autoEntry can be switched off before the field joins the list.
    // The picture has 5 + 3 = 8 digit places.
    win::FormField zip =
        profileField("USUARIOCEP", "CEP:", companyTab, "@P#####-###P", "CEP do usuário");
    zip.autoEntry = false;
    win::FormField mail = profileField("EMAIL", "E-mail:", companyTab, "@s30");
    d.fields = {
        profileField("USUARIOEMPRESA", "Empresa:", companyTab, "@s50",
                     "Nome da empresa do usuário"),
        profileField("USUARIOENDERECO", "Endereço:", companyTab, "@s50", "Endereço do usuário"),
        profileField("USUARIOBAIRRO", "Bairro:", companyTab, "@s15", "Bairro do usuário"),
        profileField("USUARIOCIDADE", "Cidade:", companyTab, "@s15", "Cidade do usuário"),
        profileField("USUARIOESTADO", "Estado:", companyTab, "@s2", "Estado do usuário"),
        zip,
        mail,
        profileField("USUARIOEMPRRESU", "Abreviatura:", companyTab, "@s30",
                     "Nome abreviado da empresa"),
        profileField("USUARIOCGC", "CNPJ:", companyTab, "@s25", "CGC do usuário"),
        profileField("USUARIOINSCREST", "Inscrição Estadual:", companyTab, "@s20",
                     "Inscrição estadual do usuário"),
        profileField("USUARIOINSCRMUN", "Inscrição Munic.:", companyTab, "@s20",
                     "Inscrição municipal do usuário"),
        profileField("USUARIOTELS", "Telefones:", companyTab, "@s30",
                     "Todos os telefones do usuário"),
        profileField("USUARIOFAX", "FAX:", companyTab, "@s14", "FAX do usuário"),
        makerField("AUTOREMPRESA", "Empresa:", "@s40", true),
        makerField("AUTORENDERECO", "Endereço:", "@s40", false),
        makerField("AUTORBAIRRO", "Bairro:", "@s15", true),
        makerField("AUTORCIDADE", "Cidade:", "@s15", true),
        makerField("AUTORESTADO", "Estado:", "@s2", true),
        makerField("AUTORCEP", "CEP:", "@P#####-###P", false),
        makerDisplay("?LOC:AutorCNPJ", "CNPJ:", "@P##.###.###/####-##P", MakerContact::taxNumber),
        makerDisplay("?LOC:AutorInscrMun", "Inscrição Munic.:", "@p##.###.###p",
                     MakerContact::municipalRegistration),
        yesNo("ENTERTAB", "Enter = Tab", "Indica se a tecla Enter será igual a Tab"),
        yesNo("EMITE_ZEBRAS", "Relatórios zebrados ?",
              "Indica os balancetes e o diário serão impressos com listras horizontais"),
        yesNo("PREVISAOORCAMENTO", "Previsão do Pedido na Tela ?",
              "Indica se vai emitir uma previsão do orçamento na tela"),
    };
    d.prime = primeProfile;
    d.onOpen = openProfileForm;
    // Whatever happened since the form opened, the record stored carries the maker.
    d.validate = [](win::FormPanel &) -> QCoro::Task<bool> {
        // This hook accepts the record every time; it serves to overwrite the author fields, not
        // to check what the user typed.
        writeMakerContact();
        co_return true;
    };
    return d;
}

} // namespace

// Changes the buffer and stores nothing itself, so the values reach the file only if the record is
// saved later. It can be called repeatedly with the same result.
void writeMakerContact()
{
    auto &usu = USUARIO.rec();
    usu.AUTOREMPRESA = MakerContact::company;
    usu.AUTORENDERECO = MakerContact::address;
    usu.AUTORBAIRRO = MakerContact::district;
    usu.AUTORCIDADE = MakerContact::city;
    usu.AUTORESTADO = MakerContact::state;
    usu.AUTORCEP = MakerContact::postalCode;
    // One number fills both the phone and the fax column. Neither has a control on the form, so
    // this is where the form's code sets them.
    usu.AUTORTELEFONE = MakerContact::phone;
    usu.AUTORFAX = MakerContact::phone;
}

const win::FormDeclaration &profileForm()
{
    // Built on the first call, when the field names are looked up, and kept until the program
    // ends. Callers may therefore hold the reference across a co_await.
    static const win::FormDeclaration declaration = declareProfileForm();
    return declaration;
}

// The request is tested first, so the file is counted for inserts alone. With one record stored,
// request 1 leads to the notice, while request 2 goes straight to the form.
QCoro::Task<> CadastraUsuarios()
{
    // One record only: a second insert is refused before anything opens.
    if (rt::Context::current().solicitacao == 1 && CompanyProfile::records() > 0) {
        co_await runAvisaLimitaRegistros();
        co_return;
    }
    const win::FormDeclaration &declaration = profileForm();
    co_await runForm(declaration);
}

} // namespace shell
