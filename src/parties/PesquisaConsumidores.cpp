/*
 * Declares and runs the browse over HISTORIC, with one tab in name order and one by department and
 * code. The declaration is built once, and its hooks keep no state: they find their widgets in the
 * panel by object name and read the selected row from the HISTORIC buffer. openBrowse adds the
 * locator entries and the photo, followSelection keeps them in step with the row and tab, and
 * typedOnList and codeAccepted turn typing into a position. CadastraConsumidores serves both as
 * the edit form and as the search window.
 */
#include "parties/PesquisaConsumidores.h"

#include "parties/CadastraConsumidores.h"
#include "parties/ConsumerPhoto.h"

#include "shell/browse/StandardBrowse.h"

#include "data/files/CLIENTES.h"
#include "data/files/HISTORIC.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "qbe/QbeBrowse.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

namespace parties {

using data::CLIENTES;
using data::HISTORIC;
using files::expr::Value;

namespace {

const QString consumerAccessName = QStringLiteral("PesquisaHistoricos");
// Shared by the declaration and by the search's edit request, so that both test the same bit.
constexpr unsigned consumerChangeRight = 4;
// A zero-based index into d.tabs: the tab labelled 2 is at position 1 and must stay there.
constexpr int byDepartmentTab = 1;

const QString departmentEntryName = QStringLiteral("?LOC:GRUPOHISTORICO");
const QString codeEntryName = QStringLiteral("?LOC:CODIGOHISTORICO");

int historicField(const char *name)
{
    return HISTORIC.fieldIndex(QString::fromLatin1(name));
}

// The name of the row's department; blank when it does not exist. The CLIENTES
// buffer is given back as it was: a lookup shares it with its caller.
QString consumerDepartmentName()
{
    auto &cli = CLIENTES.rec();
    const QByteArray kept = cli.image();
    cli.CODIGOCLIENTE = quint32(HISTORIC.rec().GRUPOHISTORICO);
    // The name is copied out before the kept image returns to the buffer; read afterwards, it
    // would be the name of the caller's department.
    const QString name = CLIENTES.get(cli.CHAVE_01) ? cli.NOMECLIENTE.clipped() : QString();
    cli.setImage(kept);
    return name;
}

QLineEdit *codeEntry(const win::BrowsePanel &panel, const QString &name)
{
    return panel.findChild<QLineEdit *>(name);
}

void codeAccepted(win::BrowsePanel &panel)
{
    QLineEdit *department = codeEntry(panel, departmentEntryName);
    QLineEdit *code = codeEntry(panel, codeEntryName);
    // Qt emits editingFinished on Enter and also when the entry loses focus, so this can run while
    // the user is merely leaving the tab or while the panel is busy.
    if (panel.busy() || !department || !code || panel.model().tab() != byDepartmentTab)
        return;
    const rt::Decimal typedCode = Value::numberFromText(code->text());
    // A code of zero locates nothing. A department of zero is let through below, because consumers
    // without a department are stored under 0.
    if (typedCode.isZero())
        return;
    const rt::Decimal typedDepartment = Value::numberFromText(department->text());
    // The values must stand in the order of the tab's key, department first: 2 and 15 look for
    // consumer 15 of department 2.
    panel.locateValues({Value::number(typedDepartment), Value::number(typedCode)});
    panel.list()->setFocus();
}

// Tab 2 locates with two entries: a key typed on the list starts the department,
// and the code, once accepted, locates (department, code).
QWidget *buildLocatorEntries(win::BrowsePanel &panel)
{
    auto *row = new QWidget(&panel);
    row->setObjectName(QStringLiteral("?DepartmentLocator"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const auto entry = [row, line](const QString &name, const char *tip) {
        auto *e = new QLineEdit(row);
        e->setObjectName(name);
        e->setToolTip(QString::fromUtf8(tip));
        // Three characters match the @n03 picture of both code columns.
        e->setMaxLength(3);
        e->setFixedWidth(e->fontMetrics().averageCharWidth() * 5 + 12);
        line->addWidget(e);
        return e;
    };
    entry(departmentEntryName, "Código numérico do gurpo do histórico");
    QLineEdit *code = entry(codeEntryName, "Código numérico do histórico");
    line->addStretch();
    // Only the code has a handler, so a department typed alone does not move the list. The panel
    // is the context object, which ends the connection with it.
    QObject::connect(code, &QLineEdit::editingFinished, &panel,
                     [&panel]() { codeAccepted(panel); });
    // Hidden until followSelection finds the department tab selected.
    row->hide();
    return row;
}

void openBrowse(win::BrowsePanel &panel)
{
    auto *layout = qobject_cast<QBoxLayout *>(panel.layout());
    // The entries go one place further down, at 2 instead of 1, when the panel has its row of
    // letters.
    layout->insertWidget(panel.letters() ? 2 : 1, buildLocatorEntries(panel));
    auto *photo = new QLabel(&panel);
    photo->setObjectName(QStringLiteral("?Image1"));
    photo->setFixedSize(96, 120);
    photo->setFrameShape(QFrame::Panel);
    photo->setFrameShadow(QFrame::Sunken);
    photo->setAlignment(Qt::AlignCenter);
    // Beside the job and phones, above the buttons.
    layout->insertWidget(layout->count() - 1, photo, 0, Qt::AlignRight);
    // These buttons are looked up by name, and one that the panel lacks is passed over.
    if (auto *select = panel.findChild<QPushButton *>(QStringLiteral("?Select")))
        select->setText(QStringLiteral("F5 Este"));
    if (auto *copy = panel.findChild<QPushButton *>(QStringLiteral("?Copy"))) {
        copy->setText(QStringLiteral("Copia"));
        copy->setToolTip(QStringLiteral("Faz um clone do item iluminado."));
    }
    if (auto *help = panel.findChild<QPushButton *>(QStringLiteral("?Help")))
        help->setText(QStringLiteral("Ajuda"));
}

void followSelection(win::BrowsePanel &panel)
{
    // With an empty list the HISTORIC buffer need not belong to any row. The department entry is
    // then disabled, which also makes typedOnList decline keys, and the empty path below clears
    // the picture.
    const bool rows = panel.model().rowCount() > 0;
    if (auto *row = panel.findChild<QWidget *>(QStringLiteral("?DepartmentLocator")))
        row->setVisible(panel.model().tab() == byDepartmentTab);
    if (QLineEdit *department = codeEntry(panel, departmentEntryName))
        department->setEnabled(rows);
    ConsumerPhoto::show(panel.findChild<QLabel *>(QStringLiteral("?Image1")),
                        rows ? HISTORIC.rec().IMAGEMDIR.clipped() : QString());
}

// True tells the browse that the key was used here; false leaves it to the browse's own handling.
bool typedOnList(win::BrowsePanel &panel, const QString &text)
{
    QLineEdit *department = codeEntry(panel, departmentEntryName);
    if (panel.model().tab() != byDepartmentTab || !department || !department->isEnabled())
        return false;
    // This test must come before setFocus, which would make it useless. The first key typed on the
    // list replaces the old department, while text arriving with the entry already focused is
    // added: 1 and then 2 gives 12.
    if (!department->hasFocus())
        department->clear();
    // With this focus reason QLineEdit does not select its contents, as it does when reached by
    // Tab; selected text would be replaced by the insert.
    department->setFocus(Qt::OtherFocusReason);
    department->insert(text);
    return true;
}

QCoro::Task<int> searchFromConsumerBrowse()
{
    // "&Edita Este" opens the change form only for a user who may change.
    const auto editRequest = [] {
        // The rights are asked at the moment of the request. Rights of 7 contain the change bit 4
        // and give request 2, the change; rights of 3 do not and give request 6, the view.
        const unsigned rights = win::BrowseServices::instance().rights(consumerAccessName);
        return (rights & consumerChangeRight) ? 2 : 6;
    };
    const qbe::QbeBrowse::Reaction reaction =
        co_await qbe::QbeBrowse::procura(CadastraConsumidores, editRequest);
    co_return qbe::QbeBrowse::answerOf(reaction);
}

win::BrowseDeclaration declareConsumerBrowse()
{
    win::BrowseDeclaration d;
    d.procedure = QStringLiteral("PesquisaConsumidores");
    d.title = QStringLiteral("CONSUMIDORES");
    d.listStatus = QStringLiteral("Pesquisando Registros");
    d.file = &HISTORIC;
    d.files = {&CLIENTES};
    d.accessName = consumerAccessName;
    // Five separators and 26 more make 31, so 32 places. Each named place doubles the value of the
    // one before, starting from 1 for "Access", which makes "Exclui", the fourth, 8 and "Ajuda",
    // the sixth, 32. A name moved here needs its right changed below.
    d.rightsTemplate =
        QStringLiteral("Access|Inclui|Altera|Exclui|Saída|Ajuda") + QString(26, u'|');
    d.insertRight = 2;
    d.changeRight = consumerChangeRight;
    d.deleteRight = 8;
    d.closeRight = 16;
    d.helpRight = 32;
    d.iniNumber = 11;
    d.form = CadastraConsumidores;
    d.copyButton = true;
    d.menuItems = {win::BrowseMenuItem::Select, win::BrowseMenuItem::Copy};
    d.alphabetTab = 0;
    d.stripes = true; // 0x00FFFF as a Windows colour: yellow
    d.enterChanges = true;
    d.tagFilter = qbe::QbeBrowse::taggedOnly(HISTORIC);
    d.tagPositions = qbe::QbeBrowse::fewTagged(HISTORIC);
    d.search = searchFromConsumerBrowse;
    d.onOpen = openBrowse;
    d.onNewSelection = followSelection;
    d.onTypedKey = typedOnList;

    win::BrowseTab byName;
    byName.text = QStringLiteral("&1-Nome");
    byName.key = HISTORIC.layout().keyIndex(QStringLiteral("CHAVE_03"));
    byName.locator = win::LocatorKind::Step;
    byName.thumb = win::ThumbKind::Text;
    byName.textStepFlags = 1;
    win::BrowseTab byDepartment;
    // This tab sets no locator kind, since keys typed on it go to typedOnList and the two entries.
    byDepartment.text = QStringLiteral("&2-Departamento + Código");
    byDepartment.key = HISTORIC.layout().keyIndex(QStringLiteral("CHAVE_01"));
    byDepartment.thumb = win::ThumbKind::Keyless;
    d.tabs = {byName, byDepartment};

    win::BrowseColumn department;
    department.header = QStringLiteral("Código");
    department.field = historicField("GRUPOHISTORICO");
    department.picture = QStringLiteral("@n03");
    department.width = 52;
    department.alignment = Qt::AlignHCenter;
    win::BrowseColumn departmentNameColumn;
    departmentNameColumn.header = QStringLiteral("Departamento");
    // The name lives in CLIENTES, so the column is computed from the department code in the
    // HISTORIC buffer instead of naming a field.
    departmentNameColumn.computed = consumerDepartmentName;
    departmentNameColumn.width = 173;
    // Copied after the department column is complete, so the header, picture and alignment carry
    // over and both columns are headed "Código". A later change to the department column's looks
    // changes this one too.
    win::BrowseColumn code = department;
    code.field = historicField("CODIGOHISTORICO");
    code.width = 52;
    win::BrowseColumn name;
    name.header = QStringLiteral("Nome");
    name.field = historicField("NOMEHISTORICO");
    name.picture = QStringLiteral("@s40");
    name.width = 289;
    d.columns = {department, departmentNameColumn, code, name};

    win::BrowseDetail job;
    job.prompt = QStringLiteral("Cargo:");
    job.field = historicField("CARGO");
    job.picture = QStringLiteral("@s30");
    // The copy keeps the @s30 picture; only the prompt and the field differ.
    win::BrowseDetail phones = job;
    phones.prompt = QStringLiteral("Telefones:");
    phones.field = historicField("TELEFONES");
    d.detail = {job, phones};
    return d;
}

} // namespace

const win::BrowseDeclaration &consumerBrowse()
{
    // The first call asks HISTORIC for its indexes and later calls reuse the result, so nothing
    // that belongs to a single window may be stored in the declaration.
    static const win::BrowseDeclaration declaration = declareConsumerBrowse();
    return declaration;
}

QCoro::Task<> PesquisaConsumidores()
{
    const win::BrowseDeclaration &declaration = consumerBrowse();
    co_await shell::runBrowse(declaration);
}

} // namespace parties
