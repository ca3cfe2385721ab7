/*
 * Shows the quick-access tree and starts the procedure of a double-clicked entry. Which groups are
 * open is kept in the QuickTree inside the model, not in the view: a click on a branch, a key or a
 * button changes the levels there, and showTree() then copies them to the QTreeView. The m_syncing
 * flag keeps that copying from being taken for clicks by the user. Menu rights are read again when
 * the window gains focus and before an entry is started. runAcessoRapido() loads the reminder flag
 * before the window opens, because opened() decides by it.
 */
#include "shell/quick/Acesso_rapido.h"

#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/frame/FrameRights.h"
#include "shell/quick/Lembrete.h"
#include "shell/quick/QuickTreeModel.h"
#include "shell/quick/SingleCopy.h"

#include "platform/seclib/SecLib.h"
#include "platform/win/Contexts.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/ListFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace shell {

namespace {

// Longest text, in characters, shown in the label under the tree.
constexpr int menuItemWidth = 50;

// Built once and shared by the first column width in createControls() and by the ListFormat that
// restores and stores the header.
const win::BrowseDeclaration &quickTreeList()
{
    static const win::BrowseDeclaration d = [] {
        win::BrowseDeclaration d;
        d.procedure = QStringLiteral("Acesso_rapido");
        d.iniNumber = 1;
        d.listName = QStringLiteral("RelTree");
        win::BrowseColumn column;
        column.header = QStringLiteral("Clique 2 vezes sobre o item");
        column.width = 800;
        d.columns = {column};
        return d;
    }();
    return d;
}

} // namespace

Acesso_rapido::Acesso_rapido() : WindowProcedure(QStringLiteral("Acesso_rapido"))
{
    setGuard(QStringLiteral("Acesso_rapido"), QStringLiteral("Access") + QString(31, u'|'));
}

// Defined here because the header only forward-declares win::ListFormat, and the unique_ptr needs
// the complete type to delete it.
Acesso_rapido::~Acesso_rapido() = default;

void Acesso_rapido::createControls(ProcedureWindow &window)
{
    window.setWindowTitle(QStringLiteral("Rotina Principal"));
    auto *layout = new QVBoxLayout(&window);
    m_model = new QuickTreeModel(&window);
    m_tree = new QTreeView(&window);
    m_tree->setObjectName(QStringLiteral("?RelTree"));
    m_tree->setToolTip(QStringLiteral("Menu Tree"));
    m_tree->setModel(m_model);
    // A double click starts the entry, so it must not open or close a branch as well.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setMinimumSize(window.fontMetrics().averageCharWidth() * 58,
                           window.fontMetrics().height() * 22);
    // A stretched last section follows the width of the view. As the only column is also the last,
    // its 800 would not hold.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->resizeSection(0, quickTreeList().columns.front().width);
    layout->addWidget(m_tree, 1);

    m_menuItem = new QLabel(&window);
    m_menuItem->setObjectName(QStringLiteral("?MenuItem"));
    layout->addWidget(m_menuItem);

    auto *row = new QHBoxLayout;
    // Makes a square button, twice the font height on each side, and adds it to the row.
    const auto small = [&](const char *name, const char *text, const char *tip) {
        auto *button = new QPushButton(QString::fromLatin1(text), &window);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromLatin1(tip));
        button->setFixedSize(button->fontMetrics().height() * 2,
                             button->fontMetrics().height() * 2);
        row->addWidget(button);
        return button;
    };
    QPushButton *expand = small("?BEXP", "+", "Expand All Levels of Menu");
    QPushButton *contract = small("?BCON", "-", "Contract All Levels of Menu");
    row->addStretch();
    auto *exit = new QPushButton(QStringLiteral("Saída"), &window);
    exit->setObjectName(QStringLiteral("?BMTClose:2"));
    row->addWidget(exit);
    layout->addLayout(row);

    window.on(expand, &QPushButton::clicked, [this] { expandAll(); });
    window.on(contract, &QPushButton::clicked, [this] { contractAll(); });
    window.on(exit, &QPushButton::clicked, [this] { close(); });
    // The flag is tested while the signal is being emitted, not inside the task given to run(), so
    // it tells exactly whether showTree() caused the signal.
    QObject::connect(m_tree, &QTreeView::expanded, &window,
                     [this, &window](const QModelIndex &index) {
                         if (!m_syncing)
                             window.run([this, index] { expandRow(m_model->rowOf(index)); });
                     });
    QObject::connect(m_tree, &QTreeView::collapsed, &window,
                     [this, &window](const QModelIndex &index) {
                         if (!m_syncing)
                             window.run([this, index] { contractRow(m_model->rowOf(index)); });
                     });
    QObject::connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, &window,
                     [this] { showSelected(); });
    QObject::connect(m_tree, &QTreeView::doubleClicked, &window,
                     [this, &window](const QModelIndex &index) {
                         window.run([this, index] { choose(index); });
                     });
    QObject::connect(m_tree, &QWidget::customContextMenuRequested, &window,
                     [this, &window](QPoint at) {
                         // A right click on an entry makes it current first; on the empty area the
                         // current entry stays. The menu opens in both cases because its commands
                         // act on the whole tree.
                         const QModelIndex index = m_tree->indexAt(at);
                         if (index.isValid())
                             m_tree->setCurrentIndex(index);
                         auto *menu = new QMenu(&window);
                         menu->setObjectName(QStringLiteral("?RelTreePopup"));
                         // popup() returns at once, so the menu has to outlive this handler.
                         // Without this attribute each right click would leave one more menu
                         // behind until the window goes.
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         QAction *all = menu->addAction(QStringLiteral("E&xpand All"));
                         QAction *none = menu->addAction(QStringLiteral("Co&ntract All"));
                         window.on(all, &QAction::triggered, [this] { expandAll(); });
                         window.on(none, &QAction::triggered, [this] { contractAll(); });
                         menu->popup(m_tree->viewport()->mapToGlobal(at));
                     });
    const auto key = [&](QKeyCombination keys, auto act) {
        auto *shortcut = new QShortcut(QKeySequence(keys), m_tree);
        // The shortcut works only while the tree itself has the focus, so Ctrl with an arrow keeps
        // its meaning in other controls.
        shortcut->setContext(Qt::WidgetShortcut);
        window.on(shortcut, &QShortcut::activated, act);
    };
    key(Qt::CTRL | Qt::Key_Right, [this] { expandRow(m_model->rowOf(m_tree->currentIndex())); });
    key(Qt::CTRL | Qt::Key_Left, [this] { contractRow(m_model->rowOf(m_tree->currentIndex())); });
    // Greyed entries stay visible; the menu rights are in place before the first paint.
    readRights();
}

// The reminder starts on a context of its own, so the opening does not wait for it. The tree
// begins with its groups closed, and the stored column format is applied last, over the width set
// in createControls().
void Acesso_rapido::opened()
{
    if (ShellGlobals::lembrete == 0)
        win::Contexts::start(runLembrete);
    contractAll();
    m_format = std::make_unique<win::ListFormat>(quickTreeList(), m_tree->header());
    m_format->restore();
}

// Rights may have changed while another window was in front.
void Acesso_rapido::gainedFocus()
{
    readRights();
}

void Acesso_rapido::closing()
{
    // The format exists only once opened() has run.
    if (m_format)
        m_format->store();
}

void Acesso_rapido::readRights()
{
    m_model->setMenuRights(seclib::ds_Allowed(ShellGlobals::loginHandle, FrameRights::accessName));
}

// The view follows the signs of the levels: an entry with children is open unless
// its level is negative.
void Acesso_rapido::showTree()
{
    // setExpanded() emits expanded or collapsed. Without the flag those signals would return as
    // expandRow() or contractRow() and change the levels during the walk.
    m_syncing = true;
    const QuickTree &tree = m_model->tree();
    for (int row = 0; row < tree.size(); ++row)
        if (tree.hasChildren(row))
            m_tree->setExpanded(m_model->indexOf(row), !tree.contracted(row));
    m_syncing = false;
    showSelected();
}

// Puts the current entry's text under the tree, or clears the label when no entry is current.
void Acesso_rapido::showSelected()
{
    const int row = m_model->rowOf(m_tree->currentIndex());
    m_menuItem->setText(row < 0 ? QString() : m_model->tree().row(row).display.left(menuItemWidth));
}

// Row 0 is the root, which stays visible even when everything is contracted.
void Acesso_rapido::selectRoot()
{
    m_tree->setCurrentIndex(m_model->indexOf(0));
}

void Acesso_rapido::expandAll()
{
    m_model->tree().expandAll();
    showTree();
    selectRoot();
}

void Acesso_rapido::contractAll()
{
    m_model->tree().contractAll();
    showTree();
    selectRoot();
}

// Opens one level only. showTree() then closes in the view the subgroups that QuickTree::expand()
// marked as closed, even if they were open before.
void Acesso_rapido::expandRow(int row)
{
    if (row < 0)
        return;
    m_model->tree().expand(row);
    showTree();
}

void Acesso_rapido::contractRow(int row)
{
    if (row < 0)
        return;
    m_model->tree().contract(row);
    showTree();
}

// Goes from the clicked index to the row, checks the rights and looks the procedure up by name.
// Groups carry no procedure, so a double click on one does nothing; neither does a name the
// registry does not find.
void Acesso_rapido::choose(const QModelIndex &index)
{
    const int row = m_model->rowOf(index);
    if (row < 0)
        return;
    readRights(); // a right taken away since the tree was drawn
    const QuickTree::Row &entry = m_model->tree().row(row);
    if (entry.procedure.isEmpty() || !m_model->tree().allowed(row, m_model->menuRights()))
        return;
    if (const win::Procedure procedure = win::NamedProcedures::find(entry.procedure))
        win::Contexts::start(procedure);
}

// Ends without a window when the claim fails. The claim object stays in the coroutine frame for as
// long as the window runs.
QCoro::Task<> runAcessoRapido()
{
    SingleCopy copy(ShellGlobals::threadAcessoRapido);
    if (!copy.claim())
        co_return;
    ShellGlobals::lembrete = Lembrete::stored();
    Acesso_rapido window;
    co_await window.run();
}

} // namespace shell
