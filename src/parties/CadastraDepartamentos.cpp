/*
 * Runs the form that edits one CLIENTES record as a department. Its declaration is built at the
 * first use and kept, so the hooks are plain functions without state of their own: they work on
 * the shared CLIENTES buffer and on the panel passed to them. primeDepartment gives the starting
 * values, and checkReservedCode, as the form's validation, keeps code 0 out of use.
 */
#include "parties/CadastraDepartamentos.h"

#include "shell/browse/StandardForm.h"

#include "data/files/CLIENTES.h"
#include "platform/rt/DayDate.h"
#include "platform/win/Message.h"
#include "platform/win/browse/FormPanel.h"

namespace parties {

using data::CLIENTES;

namespace {

// The entry and the audit have separate pictures because their widths can differ: the address is
// entered with @s40 and audited with @s65.
win::FormField departmentField(const char *name, const char *prompt, const char *picture,
                               const char *auditPicture, const char *tip = "",
                               const char *status = "")
{
    win::FormField f;
    const QString field = QString::fromLatin1(name);
    f.field = CLIENTES.fieldIndex(field);
    f.name = u'?' + CLIENTES.fieldName(f.field);
    f.prompt = QString::fromUtf8(prompt);
    f.picture = QString::fromLatin1(picture);
    f.auditPicture = QString::fromLatin1(auditPicture);
    f.tip = QString::fromUtf8(tip);
    f.status = QString::fromUtf8(status);
    return f;
}

void primeDepartment()
{
    auto &cli = CLIENTES.rec();
    // The fields from here to the registration date have no entry on this form, so the user does
    // not see or change these values here.
    cli.EMITEETIQUETA = "S";
    cli.FISICAJURIDICA = "J";
    cli.AVULSO_CADASTRADO = "C";
    cli.SITUACAO = "ATIVO";
    cli.FINALIDADE = "C";
    cli.DATACADASTRO = rt::today();
    // Zero is only a starting value: checkReservedCode refuses an insert whose code is still 0
    // when it runs.
    cli.CODIGOCLIENTE = 0;
    cli.NOMECLIENTE = "";
}

// The consumers use code 0 for "no department": a department never takes it, nor
// leaves it (a cascade from or to 0 would move every consumer without one).
QCoro::Task<bool> checkReservedCode(win::FormPanel &form)
{
    auto &cli = CLIENTES.rec();
    const quint32 code = cli.CODIGOCLIENTE;
    bool refused = false;
    // Only request 1, the insert, and request 2, the change, are tested; any other request passes.
    if (form.request() == 1) {
        refused = code == 0;
    } else if (form.request() == 2) {
        // The code before the change exists only in the saved image. That image is put into the
        // buffer just long enough to read it, and the typed values must go back before anything
        // else uses the buffer, or the user's changes would be lost.
        const QByteArray now = cli.image();
        cli.setImage(form.savedImage());
        const quint32 before = cli.CODIGOCLIENTE;
        cli.setImage(now);
        // Changing 5 to 0 or 0 to 5 is refused, and 5 to 7 passes. A record that already has code
        // 0 and keeps it also passes, so its other fields can still be edited.
        refused = code != before && (code == 0 || before == 0);
    }
    if (!refused)
        co_return true;
    co_await win::message(reservedCodeText, QStringLiteral("Atenção"), win::Icon::Warning);
    form.redisplay();
    form.focusFirst(); // the code is the first field
    co_return false;
}

win::FormDeclaration declareForm()
{
    win::FormDeclaration d;
    d.procedure = QStringLiteral("CadastraDepartamentos");
    d.file = &CLIENTES;
    d.iniNumber = 12;
    d.accessName = QStringLiteral("CadastraDepartamentos");
    // "Access" has no separator of its own, so 31 are added to reach 32 places, of which only the
    // first is named.
    d.rightsTemplate = QStringLiteral("Access") + QString(31, u'|');
    d.titles = {{1, QStringLiteral("Registo será incluido")},
                {2, QStringLiteral("Registro será alterado")},
                {6, QStringLiteral("Visualiza Registro")}};
    d.tabs = {QStringLiteral("&1-Dados")};
    d.closeCheck = win::CloseCheck::AskAbandon;
    d.auditLabel = QStringLiteral("CLIENTES");
    d.keyDescriptions = {{CLIENTES.layout().keyIndex(QStringLiteral("CHAVE_01")),
                          QStringLiteral("Código do cliente")},
                         {CLIENTES.layout().keyIndex(QStringLiteral("CHAVE_02")),
                          QStringLiteral("Nome do cliente")}};

    win::FormField code =
        departmentField("CODIGOCLIENTE", "Código:", "@n03", "@n06",
                        "Informe o código do cliente ou 'Enter' para geração automatica",
                        "Código numérico do cliente");
    code.autoEntry = false;
    win::FormField state = departmentField("ESTADOR", "Estado:", "", "@s2");
    // The state is picked from a list, so its entry picture is empty; the audit still formats the
    // value with @s2.
    state.kind = win::ControlKind::DropList;
    state.dropList = win::brazilianStates();
    state.autoEntry = false;
    win::FormField zip =
        departmentField("CEP_R", "CEP:", "@P#####-###P", "@p#####.###p",
                        "Informe o CEP.  Não é necessário digitar o traço", "CEP Residencial");
    zip.autoEntry = false;
    d.fields = {
        code,
        departmentField("NOMECLIENTE", "Nome:", "@s50", "@s50", "Nome completo do cliente"),
        departmentField("ENDERECOR", "Endereço:", "@s40", "@s65", "Endereço Residencial"),
        departmentField("BAIRROR", "Bairro:", "@s20", "@s25", "Bairro Residencial"),
        departmentField("CIDADER", "Cidade:", "@s20", "@s25", "Cidade Residencial"),
        state,
        zip,
        departmentField("CONTATO", "Responsável:", "@s50", "@s50", "Nome da Pessoa de Contato"),
        departmentField("TELEFONES", "Telefones:", "@s40", "@s40", "Todos os telefones do cliente"),
        departmentField("FAX", "FAX:", "@s20", "@s20", "Fax do Cliente"),
        departmentField("Celular", "Celular:", "@s20", "@s20"),
        departmentField("EMAIL", "E-mail:", "@s40", "@s40")};
    d.prime = primeDepartment;
    d.validate = checkReservedCode;
    return d;
}

} // namespace

const win::FormDeclaration &departmentForm()
{
    // Built once, at the first call, so the field and key indexes are asked of CLIENTES then and
    // not during program start. The returned reference stays valid until the program exits.
    static const win::FormDeclaration declaration = declareForm();
    return declaration;
}

QCoro::Task<> CadastraDepartamentos()
{
    const win::FormDeclaration &declaration = departmentForm();
    co_await shell::runForm(declaration);
}

} // namespace parties
