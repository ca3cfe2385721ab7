/*
 * Lets the user pick a data folder from the file of known paths and maintains that list.
 * SelectPath runs the browse window, which leaves the highlighted folder in `chosen` as it closes;
 * once the window is gone, SelectPath hands that folder to acceptDataFolder and puts its answer in
 * the context. The browse names UpdatePaths as its form, and that form gains a button and a check
 * box that work on the same record buffer as its entries. The two declaration functions describe
 * the list and the form to the generic classes.
 */
#include "shell/SelectPath.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "shell/AcceptDataFolder.h"
#include "shell/ProcedureWindow.h"
#include "shell/browse/StandardBrowse.h"
#include "shell/browse/StandardForm.h"

#include "data/DataPathManager.h"
#include "data/files/Paths.h"
#include "data/integrity/CascadeMembers.h"
#include "platform/rt/Context.h"
#include "platform/rt/Ini.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FormPanel.h"
#include "ui/UiFiles.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TREV_COROUTINE_FRAMES_BEGIN

namespace shell {

namespace {

using data::Paths;
using files::expr::Value;

// Read in windowShown() and written in closing(), both under the section given by the window's
// name().
const QString previousKey = QStringLiteral("PreviousPath");

int pathField(const char *name)
{
    return Paths.fieldIndex(QString::fromLatin1(name));
}

class SelectPathWindow : public StandardBrowse
{
public:
    SelectPathWindow() : StandardBrowse(selectPathBrowse()) {}
    // Stays empty unless the window closes with response 1 to request 4; SelectPath reads it after
    // run() has ended.
    QString chosen;

protected:
    void createControls(ProcedureWindow &window) override
    {
        // The base call comes first because it must have given the window its layout before the
        // hint can be inserted.
        StandardBrowse::createControls(window);
        window.setWindowTitle(QStringLiteral("Selecionar o caminho da base de dados"));
        auto *hint = new QLabel(
            QStringLiteral("Clique no botão \"Seleciona\" para selecionar o caminho da base de "
                           "dados a ser utilizada.\nEm rede, cadastre a pasta compartilhada do "
                           "servidor (\\\\SERVIDOR\\DADOS) ou a unidade mapeada que a alcança; "
                           "todas as estações devem usar a mesma pasta."),
            &window);
        hint->setObjectName(QStringLiteral("?Hint"));
        hint->setWordWrap(true);
        hint->setContentsMargins(8, 6, 8, 0);
        // Position 0 puts the hint above the list. The cast is unchecked, so the base class has to
        // keep a QVBoxLayout as the window's layout.
        static_cast<QVBoxLayout *>(window.layout())->insertWidget(0, hint);
    }
    QCoro::Task<> windowShown() override
    {
        co_await StandardBrowse::windowShown();
        const QString previous =
            rt::getIni(name(), previousKey, QString(), ui::galveroIni).trimmed();
        // Nothing remembered, or a blank left by an empty list: the highlight stays where the base
        // class put it.
        if (previous.isEmpty())
            co_return;
        win::BrowseModel &model = panel()->model();
        model.locate(Value::string(previous));
        if (model.highlighted() >= 0) {
            // locate() moves the model's highlight; the view has its own current index and
            // selection, which are brought to the same row here.
            panel()->list()->setCurrentIndex(model.index(model.highlighted(), 0));
            panel()->list()->selectRow(model.highlighted());
        }
    }
    void closing() override
    {
        // The highlighted row as the list shows it; blank for an empty list.
        win::BrowseModel &model = panel()->model();
        const QString highlighted =
            model.highlighted() >= 0
                ? model.index(model.highlighted(), 0).data().toString().trimmed()
                : QString();
        // Stored at each closing, whatever the response, so leaving without selecting also
        // remembers the row.
        rt::putIni(name(), previousKey, highlighted, ui::galveroIni);
        StandardBrowse::closing();
        if (response() == 1 && request() == 4)
            chosen = highlighted;
    }
};

class UpdatePathsWindow : public StandardForm
{
public:
    UpdatePathsWindow() : StandardForm(updatePathsForm()) { setAutoEntry(true); }
};

// The form's own parts: "..." and "Caminho relativo" beside the path. They act on the
// record buffer of the form's context.
rt::Context &contextOf(QWidget *widget)
{
    // Climbs the parents, starting with the widget itself, to the nearest win::Window and takes
    // its context; a widget outside such a window gets the current context.
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *window = qobject_cast<win::Window *>(w))
            return window->context();
    return rt::Context::current();
}

QCheckBox *relativeBox(win::FormPanel &panel)
{
    // Finds the box by the object name given in addPathControls(), so the two names must agree.
    // The result is null when the box was not added, and callers then leave the path as it is.
    return panel.findChild<QCheckBox *>(QStringLiteral("?LOC:RelativePath"));
}

// The path as the entry shows it (typed or not yet accepted) made relative, in the
// entry and in the buffer.
void makeRelativeWhenTicked(win::FormPanel &panel)
{
    QCheckBox *box = relativeBox(panel);
    if (!box || !box->isChecked())
        return;
    auto *entry = qobject_cast<QLineEdit *>(panel.control(QStringLiteral("?PAT:Path")));
    // The entry's text comes before the buffer, which may still hold the former path; the buffer
    // serves when the entry is not a QLineEdit.
    const QString path = entry ? entry->text().trimmed() : Paths.rec().PATH.clipped();
    const QString relative = data::DataPathManager::MakeRelative(path);
    Paths.rec().PATH = relative;
    if (entry)
        entry->setText(relative);
}

// Runs as the form's onOpen and puts "..." and the check box in a row of their own. Without a path
// entry the form opens without them. The row is a child of the entry's parent and is destroyed
// with it.
void addPathControls(win::FormPanel &panel)
{
    QWidget *entry = panel.control(QStringLiteral("?PAT:Path"));
    if (!entry || !entry->parentWidget())
        return;
    auto *row = new QWidget(entry->parentWidget());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *pick = new QPushButton(QStringLiteral("..."), row);
    pick->setObjectName(QStringLiteral("?xSelectPath"));
    pick->setFixedWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    auto *relative = new QCheckBox(QStringLiteral("Caminho relativo"), row);
    relative->setObjectName(QStringLiteral("?LOC:RelativePath"));
    layout->addWidget(pick);
    layout->addWidget(relative);
    layout->addStretch();
    if (auto *form = qobject_cast<QFormLayout *>(entry->parentWidget()->layout())) {
        // With the path entry in row 0, `at` becomes 0 and the new row goes in as row 1, ahead of
        // the comments. An entry the layout does not hold directly leaves -1, which makes the new
        // row the first.
        int at = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(entry, &at, &role);
        form->insertRow(at + 1, QString(), row);
    } else if (entry->parentWidget()->layout()) {
        entry->parentWidget()->layout()->addWidget(row);
    }
    // The panel is also the connection's context object, so the connection ends with it and the
    // captured reference is not used afterwards.
    QObject::connect(pick, &QPushButton::clicked, &panel, [&panel] {
        // The context current when a click arrives need not be the form's, so the scope is set
        // before Paths.rec() is touched.
        rt::ContextScope scope(contextOf(&panel));
        auto &pat = Paths.rec();
        pat.PATH = data::DataPathManager::instance().AskPath(pat.PATH.clipped());
        // Redisplaying has to come before makeRelativeWhenTicked(), which reads the entry: in the
        // other order the old text would be written over the folder just picked.
        panel.redisplay();
        makeRelativeWhenTicked(panel);
    });
    QObject::connect(relative, &QCheckBox::toggled, &panel, [&panel](bool on) {
        rt::ContextScope scope(contextOf(&panel));
        // Unticking changes nothing: a path already made relative stays relative.
        if (on)
            makeRelativeWhenTicked(panel);
    });
}

} // namespace

// Built at the first call and shared afterwards, so the key and field lookups in Paths run then
// and not during static initialisation.
const win::BrowseDeclaration &selectPathBrowse()
{
    static const win::BrowseDeclaration d = [] {
        win::BrowseDeclaration d;
        d.procedure = QStringLiteral("SelectPath");
        d.title = QStringLiteral("Selecionar o caminho da base de dados");
        d.file = &Paths;
        d.iniNumber = 10;
        d.listName = QStringLiteral("Browse:1");
        d.form = UpdatePaths;
        d.selectText = d.selectMenuText = QStringLiteral("&Seleciona");
        d.insertText = d.insertMenuText = QStringLiteral("&Inclui");
        d.changeText = d.changeMenuText = QStringLiteral("&Altera");
        d.deleteText = d.deleteMenuText = QStringLiteral("&Exclui");
        d.closeText = QStringLiteral("Saí&da");
        d.menuItems = {win::BrowseMenuItem::Select};
        win::BrowseTab byPath;
        byPath.text = QStringLiteral("Caminho");
        byPath.key = Paths.layout().keyIndex(QStringLiteral("KEYSORT")); // UPPER(PAT:Path)
        byPath.locator = win::LocatorKind::Step;
        byPath.thumb = win::ThumbKind::Text;
        byPath.textStepFlags = 9;
        d.tabs = {byPath};
        win::BrowseColumn path;
        path.header = QStringLiteral("Caminho");
        path.field = pathField("Path");
        path.picture = QStringLiteral("@s255");
        path.width = 320;
        win::BrowseColumn comments;
        comments.header = QStringLiteral("Observações");
        comments.field = pathField("Comments");
        comments.picture = QStringLiteral("@s128");
        comments.width = 240;
        // The path has to stay the first column: closing() reads column 0 of the highlighted row
        // as the chosen folder.
        d.columns = {path, comments};
        d.rows = 10;
        return d;
    }();
    return d;
}

const win::FormDeclaration &updatePathsForm()
{
    static const win::FormDeclaration d = [] {
        win::FormDeclaration d;
        d.procedure = QStringLiteral("UpdatePaths");
        d.file = &Paths;
        d.buttonTips = false; // its buttons carry no tips
        d.iniNumber = 9;
        d.titles = {{1, QStringLiteral("Cadastrar caminhos")},
                    {2, QStringLiteral("Cadastrar caminhos")},
                    {6, QStringLiteral("Cadastrar caminhos")}};
        win::FormField path;
        path.name = QStringLiteral("?PAT:Path");
        path.prompt = QStringLiteral("Caminho:");
        path.field = pathField("Path");
        path.picture = QStringLiteral("@s255");
        win::FormField comments;
        comments.name = QStringLiteral("?PAT:Comments");
        comments.prompt = QStringLiteral("Observações:");
        comments.field = pathField("Comments");
        comments.picture = QStringLiteral("@s128");
        d.fields = {path, comments};
        d.closeCheck = win::CloseCheck::AskSave;
        d.onOpen = addPathControls;
        // Ticking the box converts the path once; a folder typed afterwards raises no further
        // toggle, so it is converted here. The check refuses nothing.
        d.validate = [](win::FormPanel &panel) -> QCoro::Task<bool> {
            makeRelativeWhenTicked(panel);
            co_return true;
        };
        // Inserts are a plain ADD; changes store the record alone, without a notice.
        d.write = []() -> QCoro::Task<int> {
            // A pointer of 0 means the buffer has no stored record behind it, so it is added. 0
            // reports success to the form; a failed add warns the user and reports 1.
            if (Paths.pointer() == 0) {
                if (Paths.add())
                    co_return 0;
                co_await win::BrowseServices::instance().warning(14, Paths.label(), QString());
                co_return 1;
            }
            co_return co_await data::CascadeUpdate_Paths(0);
        };
        return d;
    }();
    return d;
}

QCoro::Task<> SelectPath()
{
    rt::Context &context = rt::Context::current();
    // Copied before the window runs, so the test further down uses the request this call came
    // with, whatever happens to the context meanwhile.
    const int request = context.solicitacao;
    // Cleared before the window opens, so an acceptance from an earlier call cannot pass for one
    // made now.
    data::DataPathManager::instance().ClearAccepted();
    QString chosen;
    int answer = 2;
    {
        // The block destroys the window before acceptDataFolder() puts up its own messages; the
        // folder and the answer are therefore copied out of it first.
        SelectPathWindow window;
        co_await window.run();
        chosen = window.chosen;
        answer = context.resposta;
    }
    // The same pair of conditions under which closing() fills `chosen`; it is still blank here if
    // the list had no highlighted row.
    if (request == 4 && answer == 1)
        co_await acceptDataFolder(chosen);
    context.resposta = answer; // the messages above answer for themselves
}

QCoro::Task<> UpdatePaths()
{
    UpdatePathsWindow form;
    co_await form.run();
}

} // namespace shell

TREV_COROUTINE_FRAMES_END
