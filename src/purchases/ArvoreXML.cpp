/*
 * Shows an XML file as a two-column tree of node and value in a window of its own. createControls
 * builds the widgets and ties the lookup button and the attribute box to load, which reads the
 * whole file again and rebuilds the tree from a flat list of rows with levels. A file the reader
 * refuses gives an error box and leaves the tree empty. The current tab and the column layout are
 * put back in opened and stored in closing, both under the names set in m_format.
 */
#include "purchases/ArvoreXML.h"

#include "purchases/XmlTree.h"

#include "platform/autoentry/AutoEntry.h"
#include "platform/win/Message.h"
#include "platform/win/browse/LetterStrip.h"
#include "platform/win/browse/ListFormat.h"
#include "shell/FileChooser.h"
#include "shell/ProcedureWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

namespace purchases {

namespace {

const QString viewerName = QStringLiteral("ArvoreXML");
const QString viewerSheet = QStringLiteral("SHEET1");

} // namespace

ArvoreXML::ArvoreXML() : WindowProcedure(viewerName)
{
    setAutoEntry(true);
    m_format.procedure = viewerName;
    m_format.iniNumber = 5;
    m_format.listName = QStringLiteral("lstTree");
    win::BrowseColumn node;
    node.header = QStringLiteral("Nodo");
    node.width = 128;
    win::BrowseColumn value;
    value.header = QStringLiteral("Valor");
    value.width = 1020;
    m_format.columns = {node, value};
}

// Sets the widget pointers that opened, closing and load use without a check. The window owns the
// widgets through Qt's parent links, so nothing is deleted here.
void ArvoreXML::createControls(shell::ProcedureWindow &window)
{
    window.setWindowTitle(QStringLiteral("Estrutura XML"));
    auto *layout = new QVBoxLayout(&window);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Arquivo Xml:"), &window));
    m_file = new QLineEdit(&window);
    m_file->setObjectName(QStringLiteral("?XmlFile"));
    m_file->setMaxLength(255);
    m_file->setProperty("autoEntryValues", autoentry::AutoEntry::fewValues);
    fileRow->addWidget(m_file, 1);
    auto *lookup = new QPushButton(QStringLiteral("..."), &window);
    lookup->setObjectName(QStringLiteral("?LookupFile"));
    // In a dialog, an auto-default button would be pressed by Enter in the file field.
    lookup->setAutoDefault(false);
    fileRow->addWidget(lookup);
    m_attributes = new QCheckBox(QStringLiteral("Mostra Atributos"), &window);
    m_attributes->setObjectName(QStringLiteral("?bUseAttributes"));
    fileRow->addWidget(m_attributes);
    layout->addLayout(fileRow);

    m_sheet = new QTabWidget(&window);
    m_sheet->setObjectName(u'?' + viewerSheet);
    m_tree = new QTreeWidget(m_sheet);
    m_tree->setObjectName(QStringLiteral("?lstTree"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Nodo"), QStringLiteral("Valor")});
    m_tree->setColumnWidth(0, 260);
    m_tree->header()->setStretchLastSection(true);
    m_sheet->addTab(m_tree, QStringLiteral("Tab1"));
    layout->addWidget(m_sheet, 1);

    auto *bottom = new QHBoxLayout;
    m_info = new QLabel(&window);
    m_info->setObjectName(QStringLiteral("?STRINFO"));
    bottom->addWidget(m_info, 1);
    auto *close = new QPushButton(&window);
    close->setObjectName(QStringLiteral("?btnClose"));
    setButton(close, QStringLiteral("Saída"));
    close->setAutoDefault(false);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    window.resize(760, 560);

    window.on(lookup, &QPushButton::clicked, [this]() { return lookupFile(); });
    // The reader decides whether attributes become rows, so a toggle needs a new read and not just
    // a repaint.
    window.on(m_attributes, &QCheckBox::toggled, [this]() { return load(); });
    window.on(close, &QPushButton::clicked, [this] { this->close(); });
}

void ArvoreXML::opened()
{
    win::ListFormat(m_format, m_tree->header()).restore();
    // Tabs are stored counting from 1, so 0 or a number beyond the tabs present leaves the current
    // tab alone.
    const int tab = win::storedTab(m_format, viewerSheet);
    if (tab >= 1 && tab <= m_sheet->count())
        m_sheet->setCurrentIndex(tab - 1);
}

void ArvoreXML::closing()
{
    // With no current tab the index is -1 and 0 is stored, which opened ignores.
    win::storeTab(m_format, viewerSheet, m_sheet->currentIndex() + 1);
    win::ListFormat(m_format, m_tree->header()).store();
}

QCoro::Task<> ArvoreXML::lookupFile()
{
    const QString chosen = co_await shell::FileChooser::choose(
        QStringLiteral("Selecione o Arquivo"), m_file->text().trimmed(),
        QStringLiteral("Arquivo XML|*.xml"));
    // An empty answer keeps the path already in the field.
    if (!chosen.isEmpty())
        m_file->setText(chosen);
    // A path typed by hand is therefore read too when the chooser is left without a choice.
    co_await load(); // chosen or not
}

QCoro::Task<> ArvoreXML::load()
{
    const QString path = m_file->text().trimmed();
    // Returns before the tree is cleared, so an emptied field keeps the last tree on show.
    if (path.isEmpty())
        co_return;
    m_tree->clear();
    m_info->clear();
    // Remembered before the read, so a path whose file is refused is kept as well.
    autoentry::AutoEntry::remember(viewerName, m_file->objectName(), path,
                                   autoentry::AutoEntry::fewValues);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const XmlTree tree = XmlTreeReader::readFile(path, m_attributes->isChecked());
    if (tree.refusal) {
        // Restored on this way out too, before the box opens, or the wait cursor would stay on
        // over it.
        QApplication::restoreOverrideCursor();
        QString reason = tree.refusal->reason;
        // The position is added only when the reader knows a line, for example " (linha 12, coluna
        // 5)".
        if (tree.refusal->where.line > 0)
            reason += QStringLiteral(" (linha %1, coluna %2)")
                          .arg(tree.refusal->where.line)
                          .arg(tree.refusal->where.column);
        const QString text =
            QStringLiteral("Seu documento XML falhou devido ao seguinte erro.|") + reason;
        co_await win::message(text, QStringLiteral("Carregar"), win::Icon::Error, win::Button::Ok);
        co_return;
    }
    QFont bold = m_tree->font();
    bold.setBold(true);
    std::vector<QTreeWidgetItem *> parents; // by level
    for (const XmlTreeRow &row : tree.rows) {
        // The entry at index n is the latest item of level n, so a row hangs from the entry one
        // level up. For levels 0, 1, 2, 1 the fourth row takes the first as its parent. A row of
        // level 0, or deeper than the entries reach, goes to the top of the tree.
        auto *item = row.level == 0 || parents.size() < size_t(row.level)
                         ? new QTreeWidgetItem(m_tree)
                         : new QTreeWidgetItem(parents[size_t(row.level) - 1]);
        item->setText(0, row.name);
        item->setText(1, row.value);
        item->setData(0, Qt::UserRole, row.path);
        item->setFont(0, bold);
        item->setForeground(0, QBrush(QColor(0, 0, 255)));
        // Drops the items of this level and deeper, which can have no more children once this row
        // has begun.
        parents.resize(size_t(row.level));
        parents.push_back(item);
    }
    m_tree->expandAll();
    // A file that gave no rows has no top item to select.
    if (QTreeWidgetItem *first = m_tree->topLevelItem(0))
        m_tree->setCurrentItem(first);
    QApplication::restoreOverrideCursor();
}

QCoro::Task<> runArvoreXML()
{
    // The viewer lives in this coroutine's frame, so it stays alive until run has finished.
    ArvoreXML viewer;
    co_await viewer.run();
}

} // namespace purchases
