/*
 * Describes the manufacturer form as data and runs it, either as an ordinary form or as a search
 * by criteria. The declaration is built once and carries hooks that prime a new record and, on
 * opening, add headings, style controls and install the copying of the commercial address.
 * CadastraFabricantes hands it to the search wrapper with two callbacks, one listing the
 * searchable fields and one running the normal form. Hooks and search both find controls by name,
 * so those names must agree with the declared ones.
 */
#include "catalogue/CadastraFabricantes.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "shell/browse/StandardForm.h"

#include "data/files/FABRICAN.h"
#include "data/files/FILIAIS.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/FormDeclaration.h"
#include "platform/win/browse/FormHeading.h"
#include "platform/win/browse/FormPanel.h"
#include "qbe/QBEClass.h"
#include "qbe/QbeFormProcedure.h"

#include <QEvent>
#include <QLineEdit>

TREV_COROUTINE_FRAMES_BEGIN

namespace catalogue {

using data::FABRICAN;

namespace {

// The search form's place, kept for the whole program as the search leaves it.
int manufacturerSearchX = 0, manufacturerSearchY = 0;

// The control name is a question mark and the file's own name for the field, for example
// "?FAB:CEP_R"; the opening hook and the search look controls up in this form. Prompts and tips
// are read as UTF-8 because they hold accented letters.
win::FormField manufacturerField(const char *name, const char *prompt, int tab, const char *picture,
                                 const char *tip)
{
    win::FormField f;
    f.field = FABRICAN.fieldIndex(QString::fromLatin1(name));
    f.name = u'?' + FABRICAN.fieldName(f.field);
    f.prompt = QString::fromUtf8(prompt);
    f.tab = tab;
    f.picture = QString::fromLatin1(picture);
    f.tip = QString::fromUtf8(tip);
    return f;
}

// Works on a copy and returns it, so that it can wrap a field inside the declaration's list.
win::FormField beside(win::FormField f)
{
    f.besidePrevious = true;
    return f;
}

// The prompt is the same for both addresses. Since the list stands beside the field declared
// before it, each call has to follow its city in the declaration.
win::FormField stateList(const char *name, int tab)
{
    win::FormField f = manufacturerField(name, "Estado:", tab, "@s2", "");
    f.kind = win::ControlKind::DropList;
    f.dropList = win::brazilianStates();
    f.autoEntry = false;
    f.besidePrevious = true; // beside its city
    return f;
}

void primeManufacturer()
{
    // The form shows this date read-only, so the user cannot enter it and a new record has to get
    // it here.
    FABRICAN.rec().DATACADASTRO = rt::dayToDigits(rt::today());
}

// The correspondence address, when the focus enters its street: each blank field
// takes its commercial twin; a field that holds anything keeps it.
class CorrespondenceCopy : public QObject
{
public:
    // The panel becomes the parent and so deletes this object, which keeps the reference from
    // outliving the panel.
    explicit CorrespondenceCopy(win::FormPanel &panel) : QObject(&panel), m_panel(panel) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Nothing is copied in query mode, where an address filled in here would end up among the
        // search criteria.
        if (event->type() == QEvent::FocusIn && !m_panel.queryMode())
            m_panel.host().run([this]() { copyBlanks(); }); // on the form's own buffers
        // The event is only observed; it still goes on to the street control, which needs it to
        // take the focus.
        return QObject::eventFilter(watched, event);
    }

private:
    void copyBlanks()
    {
        auto &fab = FABRICAN.rec();
        // The correspondence field comes first in each pair and its commercial source second.
        // Swapping them would overwrite the commercial address.
        const std::pair<files::StringField *, files::StringField *> twins[] = {
            {&fab.ENDERECOC, &fab.ENDERECOR},
            {&fab.CIDADEC, &fab.CIDADER},
            {&fab.BAIRROC, &fab.BAIRROR},
            {&fab.ESTADOC, &fab.ESTADOR},
            {&fab.CEP_C, &fab.CEP_R}};
        for (const auto &[correspondence, commercial] : twins) {
            // Each pair is judged alone: with only CIDADEC filled, the street, district, state and
            // postal code are copied and the city stays.
            if (!correspondence->clipped().isEmpty())
                continue;
            *correspondence = *commercial;
            // The assignment changes only the record buffer, so the control showing this field is
            // found by name and redrawn.
            const QString name = u'?' + FABRICAN.fieldName(correspondence->index());
            for (int i = 0; i < m_panel.controlCount(); ++i)
                if (m_panel.controlAt(i)->objectName() == name)
                    m_panel.redisplayControl(i);
        }
    }

    win::FormPanel &m_panel;
};

void openManufacturerForm(win::FormPanel &panel)
{
    win::addFormHeading(panel, QStringLiteral("?FAB:ENDERECOR"),
                        QStringLiteral("Endereço Comercial"));
    win::addFormHeading(panel, QStringLiteral("?FAB:ENDERECOC"),
                        QStringLiteral("Endereço de Correspondência"));
    // The cast gives null both for an absent control and for one that is not a line edit; the
    // alignment is then skipped.
    if (auto *code = qobject_cast<QLineEdit *>(panel.control(QStringLiteral("?FAB:CODFABRICANTE"))))
        code->setAlignment(Qt::AlignRight);
    if (QWidget *date = panel.control(QStringLiteral("?FAB:DATACADASTRO")))
        date->setStyleSheet(QStringLiteral("color: #000080; background-color: #e8eef8;"));
    // Only this street triggers the copying. Entering another correspondence field first copies
    // nothing.
    if (QWidget *street = panel.control(QStringLiteral("?FAB:ENDERECOC")))
        street->installEventFilter(new CorrespondenceCopy(panel));
}

win::FormDeclaration declareManufacturerForm()
{
    win::FormDeclaration d;
    d.procedure = QStringLiteral("CadastraFabricantes");
    d.file = &FABRICAN;
    d.files = {&data::FILIAIS};
    d.iniNumber = 12;
    d.accessName = QStringLiteral("CadastraFabricantes");
    // One separator in the text and 30 appended make 31, hence 32 parts, the last 30 of them
    // empty.
    d.rightsTemplate = QStringLiteral("Access|Tela") + QString(30, u'|');
    d.screenRight = 2;
    d.tabs = {QStringLiteral("&1-Dados"), QStringLiteral("&2-Continuação"),
              QStringLiteral("&3-OBS")};
    d.closeCheck = win::CloseCheck::AskAbandon;

    win::FormField code = manufacturerField("CODFABRICANTE", "Código do Fabricante:", 0, "@n06",
                                            "Código do fabricante");
    code.autoEntry = false;
    win::FormField date =
        manufacturerField("DATACADASTRO", "Data do Cadastro:", 0, "@d06", "Data do cadastramento");
    date.readOnly = true;
    date.autoEntry = false;
    win::FormField zipR = manufacturerField("CEP_R", "CEP:", 0, "@p#####.###p", "CEP residencial");
    zipR.autoEntry = false;
    zipR.patternDigits = true;
    zipR.besidePrevious = true; // the city, its state and the postal code on one line
    win::FormField zipC =
        manufacturerField("CEP_C", "CEP:", 1, "@p#####.###p", "CEP de correspondência");
    zipC.autoEntry = false;
    zipC.patternDigits = true;

    // The observation is a memo: bound through the record's member, outside the ditto.
    win::FormField observation;
    observation.name = QStringLiteral("?FAB:OBS");
    observation.prompt = QStringLiteral("Observação:");
    observation.tab = 2;
    observation.kind = win::ControlKind::Text;
    observation.tip = QStringLiteral("Qualquer obs. que queira fazer sobre o fabricante");
    // Both functions fetch the record when they are called, so the shared declaration works on the
    // buffer of whichever context runs the form.
    observation.get = [] { return files::expr::Value::string(FABRICAN.rec().OBS.text()); };
    observation.set = [](const files::expr::Value &v) { FABRICAN.rec().OBS = v.toText(); };
    observation.history = false;
    observation.autoEntry = false;

    // The order matters: a field marked to stand beside the previous one depends on its neighbour,
    // and the position is also the number the search uses, with code as 1, name as 2 and date as
    // 3.
    d.fields = {
        code,
        manufacturerField("NOMEFABRICANTE", "Nome do Fabricante:", 0, "@s40", "Nome do fabricante"),
        date, manufacturerField("ENDERECOR", "Endereço:", 0, "@s40", "Endereço residencial"),
        manufacturerField("BAIRROR", "Bairro:", 0, "@s15", "Bairro residencial"),
        manufacturerField("CIDADER", "Cidade:", 0, "@s15", "Cidade residencial"),
        stateList("ESTADOR", 0), zipR,
        manufacturerField("TELEFONES", "Telefones:", 0, "@s30", "Telefones do fabricante"),
        manufacturerField("FAX", "FAX:", 0, "@s20", "Fax do fabricante"),
        manufacturerField("ENDERECOC", "Endereço:", 1, "@s40", "Endereço de correspondência"),
        manufacturerField("BAIRROC", "Bairro:", 1, "@s15", "Bairro de correspondência"),
        // The correspondence district, city and state on one line.
        beside(manufacturerField("CIDADEC", "Cidade:", 1, "@s15", "Cidade de correspondência")),
        stateList("ESTADOC", 1), zipC,
        manufacturerField("CPFCGC", "CNPJ:", 1, "@s18", "CGC do fabricante"),
        manufacturerField("INSCRICAOM", "Inscrição Municipal:", 1, "@s12", "Inscrição municipal"),
        manufacturerField("INSCRICAOE", "Inscrição Estadual:", 1, "@s12",
                          "Inscrição estadual do fabricante"),
        manufacturerField("CONTATO", "Contato:", 1, "@s40", "Contato do fabricante"),
        manufacturerField("EMAIL", "E-mail:", 1, "@s40", "Endereço eletrônico na Internet"),
        manufacturerField("HTTP", "HomePage:", 1, "@s40", "Endereço na Internet"), observation};
    d.prime = primeManufacturer;
    d.onOpen = openManufacturerForm;
    return d;
}

// The searchable fields, each on its control (numbered from 1 in declaration order).
void manufacturerSearchFields(qbe::QBEClass &q)
{
    q.init(QStringLiteral("CadastraFabricantes"));
    const win::FormDeclaration &form = manufacturerForm();
    const auto add = [&](const char *name, int kind, const char *picture) {
        const QString field = QString::fromLatin1(name);
        const QString control = QStringLiteral("?FAB:") + field;
        // Stays 0 when no control has the name. Otherwise it is the index plus one: CODFABRICANTE
        // at index 0 gets 1, ENDERECOR at index 3 gets 4.
        int number = 0;
        for (size_t i = 0; i < form.fields.size(); ++i)
            if (form.fields[i].name == control)
                number = int(i) + 1;
        q.addField(QStringLiteral("FABRICAN"), QStringLiteral("FAB"), field,
                   QStringLiteral("FABRICAN.") + field, QString::fromLatin1(picture), QString(),
                   kind, true, number);
    };
    // This list is alphabetical and independent of the form's order, because the number is looked
    // up by name. Kinds and pictures are repeated by hand, so a picture changed in the declaration
    // has to be changed here too.
    add("BAIRROC", qbe::StringKind, "@s15");
    add("BAIRROR", qbe::StringKind, "@s15");
    add("CEP_C", qbe::PictureKind, "@p#####.###p");
    add("CEP_R", qbe::PictureKind, "@p#####.###p");
    add("CIDADEC", qbe::StringKind, "@s15");
    add("CIDADER", qbe::StringKind, "@s15");
    add("CODFABRICANTE", qbe::NumberKind, "@n06");
    add("CONTATO", qbe::StringKind, "@s40");
    add("CPFCGC", qbe::StringKind, "@s18");
    add("DATACADASTRO", qbe::DateKind, "@d06");
    add("EMAIL", qbe::StringKind, "@s40");
    add("ENDERECOC", qbe::StringKind, "@s40");
    add("ENDERECOR", qbe::StringKind, "@s40");
    add("ESTADOC", qbe::OptionKind, "@s2");
    add("ESTADOR", qbe::OptionKind, "@s2");
    add("FAX", qbe::StringKind, "@s20");
    add("HTTP", qbe::StringKind, "@s40");
    add("INSCRICAOE", qbe::StringKind, "@s12");
    add("INSCRICAOM", qbe::StringKind, "@s12");
    add("NOMEFABRICANTE", qbe::StringKind, "@s40");
    // The form declares no picture for the observation, so the one given here serves the search
    // alone.
    add("OBS", qbe::TextKind, "@s100");
    add("TELEFONES", qbe::StringKind, "@s30");
}

} // namespace

const win::FormDeclaration &manufacturerForm()
{
    // Built on the first call, not at program start, because building it asks FABRICAN for its
    // field indexes. C++ initialises it once even with several threads, and the reference stays
    // valid until the program ends.
    static const win::FormDeclaration declaration = declareManufacturerForm();
    return declaration;
}

QCoro::Task<> CadastraFabricantes()
{
    const win::FormDeclaration &declaration = manufacturerForm();
    qbe::QbeFormSetup setup;
    setup.declaration = &declaration;
    setup.fields = manufacturerSearchFields;
    setup.savedX = &manufacturerSearchX;
    setup.savedY = &manufacturerSearchY;
    // The lambda captures by reference, which holds because this coroutine's frame, with the setup
    // in it, lives until the awaited search or form has finished.
    co_await qbe::runWithSearchMode(setup, [&]() { return shell::runForm(declaration); });
}

} // namespace catalogue

TREV_COROUTINE_FRAMES_END
