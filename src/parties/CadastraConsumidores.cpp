/*
 * Runs the window that edits one HISTORIC record, and the same window as a search by criteria. The
 * declaration made for each call holds the fields, tabs and hooks, and the hooks share a
 * ConsumerFormState that lives in the coroutine frame of CadastraConsumidores. The record buffers
 * are the other shared state: the entries edit HISTORIC, while CLIENTES holds the department whose
 * name is displayed. Request 8 checks access and then runs the search; any other request hands the
 * form to runWithSearchMode as a callback.
 */
#include "parties/CadastraConsumidores.h"

#include "parties/ConsumerPhoto.h"
#include "parties/PesquisaDepartamentos.h"
#include "platform/rt/CoroutineFrameWarning.h"

#include "shell/ShellGlobals.h"
#include "shell/browse/StandardForm.h"

#include "data/ConsumerKeyWidth.h"
#include "data/files/CLIENTES.h"
#include "data/files/HISTORIC.h"
#include "platform/seclib/AccessCheck.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/FormPanel.h"
#include "qbe/QBEClass.h"
#include "qbe/QbeForm.h"
#include "qbe/QbeFormProcedure.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TREV_COROUTINE_FRAMES_BEGIN

namespace parties {

using data::CLIENTES;
using data::HISTORIC;
using files::expr::Value;

namespace {

const QString consumerProcedure = QStringLiteral("CadastraConsumidores");
const QString consumerAccess = QStringLiteral("CadastraHistoricos");

// Where the search window stood when "&Edita Este" handed its consumer to the browse:
// the change form that follows opens there. Program-wide, as the search hands over.
int searchX = 0;
int searchY = 0;

// The declared order of the controls; the search numbers them from 1 in this order.
enum ConsumerControl
{
    // The values start at 0 and follow the order of d.fields, because controlAt and
    // redisplayControl are given them unchanged. A field added to one list but not at the same
    // place in the other makes these calls reach the wrong control.
    DepartmentControl,
    DepartmentNameControl,
    CodeControl,
    NameControl,
    JobControl,
    PhonesControl,
    WorkCardControl,
    SeriesControl,
    WorkCardStateControl,
    AdmissionControl,
    PhotoPathControl,
};

// The hooks hold this by reference. Both pointers are null until openForm runs and become null
// again when the panel is destroyed, so code that can run later tests them first.
struct ConsumerFormState
{
    win::FormPanel *panel = nullptr;
    QLabel *photo = nullptr;
    // True while the file dialog is awaited; a second click on the "..." button then returns at
    // once instead of opening another dialog.
    bool choosing = false;
};

win::FormField consumerField(const char *name, const char *prompt, int tab, const char *picture,
                             const char *tip = "")
{
    win::FormField f;
    f.field = HISTORIC.fieldIndex(QString::fromLatin1(name));
    f.name = u'?' + HISTORIC.fieldName(f.field);
    f.prompt = QString::fromUtf8(prompt);
    f.tab = tab;
    f.picture = QString::fromLatin1(picture);
    f.tip = QString::fromUtf8(tip);
    f.autoEntry = false; // the entries that offer earlier values say so
    return f;
}

win::FormField offeringEarlierValues(win::FormField f)
{
    f.autoEntry = true;
    f.autoEntryValues = 6;
    return f;
}

// The department of the consumer in the CLIENTES buffer; cleared when there is none.
void readDepartment()
{
    auto &cli = CLIENTES.rec();
    const quint32 code = HISTORIC.rec().GRUPOHISTORICO;
    // The clear comes before the code is set, so nothing of a department read earlier remains.
    // Code 0 stops with the empty buffer, and a failed get clears again so that the code just set
    // does not stay there without a name.
    cli.clear();
    if (code == 0)
        return;
    cli.CODIGOCLIENTE = code;
    if (!CLIENTES.get(cli.CHAVE_01))
        cli.clear();
}

// The label may be null, before the photo tab is built or after the panel is gone;
// ConsumerPhoto::show then returns without drawing.
void showPhoto(ConsumerFormState &state)
{
    ConsumerPhoto::show(state.photo, HISTORIC.rec().IMAGEMDIR.clipped());
}

win::FormField consumerCode()
{
    win::FormField code = consumerField("CODIGOHISTORICO", "Código:", 0, "@n03");
    // The @n03 picture only shapes the entry. The refusal is decided on the number as a 64-bit
    // integer, so a large value is judged as typed and not after narrowing.
    code.tooLarge = [](const files::expr::Value &value) {
        return data::consumerCodeRefusal(value.toNumber().toInt64());
    };
    return code;
}

void primeConsumer()
{
    auto &his = HISTORIC.rec();
    // Department 0 is the value that the department's rule accepts as none.
    his.GRUPOHISTORICO = 0;
    his.CODIGOHISTORICO = 0;
    his.NOMEHISTORICO = "";
}

QCoro::Task<> choosePhoto(ConsumerFormState &state)
{
    win::FormPanel *panel = state.panel;
    // Nothing opens without a panel, during an earlier choice, on a panel that may not be edited,
    // or for request 6, which only views.
    if (!panel || state.choosing || !panel->mayEdit() || panel->request() == 6)
        co_return;
    state.choosing = true;
    const QString start = HISTORIC.rec().IMAGEMDIR.clipped();
    const QString chosen = co_await ConsumerPhoto::choose(start);
    // Reset before the panel is tested, so the early return below cannot leave the flag set.
    state.choosing = false;
    // The form can be destroyed while the dialog is awaited. The local pointer would then dangle,
    // so the state, which the destroyed handler sets to null, is asked again before panel is used.
    if (!state.panel)
        co_return;
    auto &his = HISTORIC.rec();
    // An empty answer means that no file was chosen and keeps the recorded path, which still goes
    // through storedPath. On Windows, with C:\dados as the current folder, C:\dados\ana.jpg is
    // stored as ana.jpg, while C:\fotos\ana.jpg stays whole.
    const QString path = chosen.isEmpty() ? his.IMAGEMDIR.clipped() : chosen;
    his.IMAGEMDIR = ConsumerPhoto::storedPath(path, QDir::currentPath());
    panel->redisplayControl(PhotoPathControl);
    showPhoto(state);
}

// The photo tab: the picture under the path entry, the "..." button beside it.
void buildPhotoTab(ConsumerFormState &state)
{
    win::FormPanel &panel = *state.panel;
    QWidget *path = panel.controlAt(PhotoPathControl);
    // Without a form layout around the path entry neither the button nor the label is made, and
    // state.photo stays null.
    auto *form = qobject_cast<QFormLayout *>(path->parentWidget()->layout());
    if (!form)
        return;
    QWidget *page = path->parentWidget();
    QPushButton *choose = win::FormPanel::addButtonBeside(path, QStringLiteral("?LookupFile"));

    auto *region = new QLabel(page);
    region->setObjectName(QStringLiteral("?Image1"));
    // ConsumerPhoto::show scales to this size and keeps the proportions: a picture of 360 by 220
    // is drawn 180 by 110.
    region->setFixedSize(180, 220);
    region->setFrameShape(QFrame::Panel);
    region->setFrameShadow(QFrame::Sunken);
    region->setAlignment(Qt::AlignCenter);
    form->addRow(QStringLiteral("Imagem:"), region);
    state.photo = region;

    panel.host().on(choose, &QPushButton::clicked, [&state]() { return choosePhoto(state); });
    // The path taking the focus shows its picture, as typed so far.
    QObject::connect(
        qApp, &QApplication::focusChanged, region, [&state, path](QWidget *, QWidget *now) {
            if (now == path && state.photo)
                ConsumerPhoto::show(state.photo, static_cast<QLineEdit *>(path)->text());
        });
}

// The order matters: buildPhotoTab dereferences state.panel, the name control displays what
// readDepartment left in CLIENTES, and showPhoto needs the label that buildPhotoTab makes.
void openForm(ConsumerFormState &state, win::FormPanel &panel)
{
    state.panel = &panel;
    // No context object limits this connection, so the state must still exist when the panel is
    // destroyed.
    QObject::connect(&panel, &QObject::destroyed, [&state]() {
        state.panel = nullptr;
        state.photo = nullptr;
    });
    readDepartment();
    buildPhotoTab(state);
    panel.redisplayControl(DepartmentNameControl);
    showPhoto(state);
    qbe::QbeForm::initForm(panel, panel.request(), searchX, searchY);
}

win::FormDeclaration declareConsumerForm(ConsumerFormState &state)
{
    win::FormDeclaration d;
    d.procedure = consumerProcedure;
    d.file = &HISTORIC;
    d.buttonTips = false; // "OK", "Cancela" and "Ajuda" keep their designed look, no tips
    d.files = {&CLIENTES};
    d.iniNumber = 10;
    d.accessName = consumerAccess;
    // One separator and 30 more make 31, which gives 32 places. "Tela" is the second place and so
    // has the value 2, the one in screenRight.
    d.rightsTemplate = QStringLiteral("Access|Tela") + QString(30, u'|');
    d.screenRight = 2;
    d.titles = {{1, QStringLiteral("Registro será Incluído")},
                {2, QStringLiteral("Registro será Alterado")}};
    d.tabs = {QStringLiteral("&1-Dados"), QStringLiteral("&2-Foto")};
    d.closeCheck = win::CloseCheck::AskAbandon;
    const auto &layout = HISTORIC.layout();
    d.keyDescriptions = {
        {layout.keyIndex(QStringLiteral("CHAVE_01")), QStringLiteral("Grupo + histórico")},
        {layout.keyIndex(QStringLiteral("CHAVE_06")), QStringLiteral("Grupo_01")}};

    win::FormField department = consumerField("GRUPOHISTORICO", "Departamento:", 0, "@n03",
                                              "Código numérico do gurpo do histórico");
    department.tooLarge = [](const files::expr::Value &code) {
        return data::departmentCodeRefusal(code.toNumber().toInt64());
    };
    win::FormLookup lookup;
    lookup.file = &CLIENTES;
    // find takes no argument: it reads by the code that is already in the CLIENTES buffer, so the
    // code must be placed there first. The copy list below pairs that key field with the
    // consumer's department field.
    lookup.find = [] { return CLIENTES.get(CLIENTES.rec().CHAVE_01); };
    lookup.keyField = CLIENTES.fieldIndex(QStringLiteral("CODIGOCLIENTE"));
    lookup.browse = PesquisaDepartamentos;
    lookup.copy = {{lookup.keyField, department.field}};
    lookup.button = QStringLiteral("?LookupButton");
    department.lookup = lookup;
    // 0 is "no department": accepted unchecked, with no name shown.
    department.rule = [&state]() -> QCoro::Task<bool> {
        // The name control reads straight from the CLIENTES buffer, so without this clear the name
        // of the previous department would stay beside a code of 0.
        if (HISTORIC.rec().GRUPOHISTORICO == 0)
            CLIENTES.rec().clear();
        if (state.panel)
            state.panel->redisplayControl(DepartmentNameControl);
        co_return true;
    };

    const int departmentName = CLIENTES.fieldIndex(QStringLiteral("NOMECLIENTE"));
    win::FormField name;
    name.name = QStringLiteral("?CLI:NOMECLIENTE");
    // The name is no field of HISTORIC, so it has a getter of its own and names its audit file and
    // field explicitly. The index is captured by value because the local variable is gone by the
    // time the form calls the getter.
    name.get = [departmentName] {
        return win::FieldAccess::read(CLIENTES.record(), departmentName);
    };
    name.picture = QStringLiteral("@s40");
    name.readOnly = true;
    name.history = false;
    name.autoEntry = false;
    name.auditPicture = QStringLiteral("@s50");
    name.auditFile = &CLIENTES;
    name.auditFileLabel = QStringLiteral("CLIENTES");
    name.auditField = departmentName;

    win::FormField photo = offeringEarlierValues(
        consumerField("IMAGEMDIR", "", 1, "@s64", "Nome e Caminho da Imagem"));
    photo.rule = [&state]() -> QCoro::Task<bool> {
        showPhoto(state);
        co_return true;
    };

    // Positions 0 to 10 here are the values of ConsumerControl, from the department to the photo
    // path.
    d.fields = {
        department,
        name,
        consumerCode(),
        offeringEarlierValues(consumerField("NOMEHISTORICO", "Consumidor:", 0, "@s40")),
        offeringEarlierValues(consumerField("CARGO", "Cargo:", 0, "@s40")),
        offeringEarlierValues(consumerField("TELEFONES", "Telefones:", 0, "@s40")),
        offeringEarlierValues(consumerField("CTPS", "CTPS:", 0, "@s8", "Carteira profissional")),
        offeringEarlierValues(
            consumerField("SERIE", "Série:", 0, "@s5", "Série da carteira profissional")),
        offeringEarlierValues(consumerField("CTPS_UF", "UF:", 0, "@s2")),
        consumerField("ADMISSAO", "Admissão:", 0, "@d06",
                      "Data admissão do consumidor/funcionário"),
        photo};
    d.prime = primeConsumer;
    d.onOpen = [&state](win::FormPanel &panel) { openForm(state, panel); };
    return d;
}

void consumerSearchFields(qbe::QBEClass &q)
{
    q.init(consumerProcedure, qbe::QBEClass::Defaults{9, 1, 1, 1, 1, 1, 11});
    struct SearchField
    {
        const char *label;
        const char *picture;
        int kind;
        int control;
    };
    // The rows are sorted by label and not by place on the form, so each one names its control.
    // The department's name has no row, as it belongs to CLIENTES.
    static const SearchField fields[] = {
        {"Admissao", "@D06", qbe::DateKind, AdmissionControl},
        {"CTPS", "@s8", qbe::StringKind, WorkCardControl},
        {"CTPS_UF", "@s2", qbe::StringKind, WorkCardStateControl},
        {"Cargo", "@s40", qbe::StringKind, JobControl},
        {"CodigoHistorico", "@N03", qbe::NumberKind, CodeControl},
        {"GrupoHistorico", "@n03", qbe::NumberKind, DepartmentControl},
        {"IMAGEMDIR", "@s64", qbe::StringKind, PhotoPathControl},
        {"NomeHistorico", "@S40", qbe::StringKind, NameControl},
        {"SERIE", "@s5", qbe::StringKind, SeriesControl},
        {"Telefones", "@s40", qbe::StringKind, PhonesControl},
    };
    for (const SearchField &f : fields) {
        const QString label = QString::fromLatin1(f.label);
        // The search counts controls from 1 and the enum from 0: the department goes from 0 to 1
        // and the photo path from 10 to 11.
        q.addField(QStringLiteral("HISTORIC"), QStringLiteral("HIS"), label,
                   QStringLiteral("HISTORIC.") + label, QString::fromLatin1(f.picture), QString(),
                   f.kind, true, f.control + 1);
    }
}

// Criteria entry shows neither the department's name nor its "..."; the state keeps its
// "UF:", which on this form's rows is the only thing that names the entry. The two
// search buttons carry this form's texts.
void prepareQuery(win::FormPanel &panel)
{
    const auto name = [&panel](const char *object, const char *text, const char *tip) {
        // A button that the panel does not have is skipped without an error.
        if (auto *button = panel.findChild<QPushButton *>(QString::fromLatin1(object))) {
            button->setText(QString::fromUtf8(text));
            button->setToolTip(QString::fromUtf8(tip));
        }
    };
    name("?QbeHelp", "&Tipo da Pesquisa", "Tipo da Pesquisa");
    name("?QbeWork", "&Inicia Pesquisa", "Inicia Pesquisa");
    if (QWidget *lookup = panel.findChild<QWidget *>(QStringLiteral("?LookupButton")))
        lookup->hide();
}

// The setup is held by reference across two suspensions, so the caller must keep it alive until
// this task ends. CadastraConsumidores does so by awaiting the task.
QCoro::Task<> runConsumerSearch(const qbe::QbeFormSetup &setup)
{
    const bool allowed =
        co_await seclib::checkAccess(shell::ShellGlobals::loginHandle, consumerAccess);
    if (!allowed) {
        win::ProcedureScope refused(consumerProcedure); // takes the request, answers 2
        co_return;
    }
    co_await qbe::runQbeForm(setup);
}

qbe::QbeFormSetup consumerSearchSetup(const win::FormDeclaration &declaration)
{
    qbe::QbeFormSetup setup;
    // Only the address is kept, so the declaration must outlive the setup.
    setup.declaration = &declaration;
    setup.fields = consumerSearchFields;
    // PhotoPathControl is the last control, with value 10, which gives 11 flags for indexes 0 to
    // 10. A control declared after it has to take its place in this expression, or its index falls
    // outside the vector.
    setup.flags.assign(size_t(PhotoPathControl) + 1, 0);
    setup.flags[DepartmentNameControl] = 1;
    // The search is given the addresses of the same two variables that openForm passes to
    // initForm, which is how the position travels from one window to the next.
    setup.savedX = &searchX;
    setup.savedY = &searchY;
    setup.onQuery = prepareQuery;
    return setup;
}

} // namespace

QCoro::Task<> CadastraConsumidores()
{
    // The order of these three is needed: the declaration's hooks refer to state, and the setup
    // points to the declaration. Both branches are awaited here, so all three last until the
    // window has ended.
    ConsumerFormState state;
    const win::FormDeclaration declaration = declareConsumerForm(state);
    const qbe::QbeFormSetup setup = consumerSearchSetup(declaration);
    if (rt::Context::current().solicitacao == 8)
        co_await runConsumerSearch(setup);
    else
        co_await qbe::runWithSearchMode(setup, [&]() { return shell::runForm(declaration); });
}

} // namespace parties

TREV_COROUTINE_FRAMES_END
