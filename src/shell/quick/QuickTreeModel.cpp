/*
 * Presents the flat row list of QuickTree to a Qt view as a one-column tree. An index carries the
 * flat row number as its internal id, while its own row is the position among its siblings;
 * childAt and positionOf translate between the two. An invalid index and a parent value of -1 both
 * stand for the top level, so no special root is needed. The rights word is read only when flags
 * are asked for, so changing it leaves the structure alone.
 */
#include "shell/quick/QuickTreeModel.h"

#include "shell/IconFolder.h"

#include <QApplication>
#include <QStyle>

namespace shell {

namespace {

QIcon quickTreeIcon(int icon)
{
    // The installation's pictures, or the desktop's own when they are missing.
    static const char *const files[] = {"", "menu_mais_1.ico", "seta_direita_1.ico",
                                        "menu_tree_1.ico"};
    static const QStyle::StandardPixmap fallback[] = {
        QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_ArrowRight, QStyle::SP_ComputerIcon};
    // Keeps the index inside both arrays; their slot 0 is a filler that lets the Icon values 1 to
    // 3 index them directly.
    if (icon < 1 || icon > 3)
        return {};
    const QIcon own = IconFolder::icon(QString::fromLatin1(files[icon]));
    return own.isNull() ? QApplication::style()->standardIcon(fallback[icon]) : own;
}

} // namespace

QuickTreeModel::QuickTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

void QuickTreeModel::setMenuRights(int32_t word)
{
    if (word == m_rights)
        return;
    m_rights = word;
    // The view cannot know that flags changed, so it is told. One signal goes out per row because
    // a dataChanged range must lie under a single parent.
    for (int row = 0; row < m_tree.size(); ++row) {
        const QModelIndex at = indexOf(row);
        emit dataChanged(at, at);
    }
}

int QuickTreeModel::rowOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<int>(index.internalId()) : -1;
}

QModelIndex QuickTreeModel::indexOf(int row) const
{
    // Also takes the -1 that the tree gives as the root's parent, which becomes the invalid index
    // Qt expects above a top-level item.
    if (row < 0 || row >= m_tree.size())
        return {};
    return createIndex(positionOf(row), 0, static_cast<quintptr>(row));
}

// Counts direct children in list order and skips deeper rows. With parents -1, 0, 1, 1, 0 for rows
// 0 to 4, childAt(0, 1) passes row 1, skips 2 and 3, and returns 4.
int QuickTreeModel::childAt(int parentRow, int position) const
{
    int seen = 0;
    for (int n = parentRow + 1; n < m_tree.size(); ++n) {
        if (m_tree.parent(n) != parentRow)
            continue;
        if (seen++ == position)
            return n;
    }
    return -1;
}

// The inverse of childAt: with the same parents, row 4 has one earlier sibling, row 1, so its
// position is 1.
int QuickTreeModel::positionOf(int row) const
{
    const int p = m_tree.parent(row);
    int position = 0;
    for (int n = p + 1; n < row; ++n)
        if (m_tree.parent(n) == p)
            ++position;
    return position;
}

QModelIndex QuickTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0)
        return {};
    const int child = childAt(parent.isValid() ? rowOf(parent) : -1, row);
    return child < 0 ? QModelIndex() : createIndex(row, 0, static_cast<quintptr>(child));
}

QModelIndex QuickTreeModel::parent(const QModelIndex &child) const
{
    return child.isValid() ? indexOf(m_tree.parent(rowOf(child))) : QModelIndex();
}

int QuickTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const int p = parent.isValid() ? rowOf(parent) : -1;
    int count = 0;
    for (int n = p + 1; n < m_tree.size(); ++n)
        if (m_tree.parent(n) == p)
            ++count;
    return count;
}

int QuickTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant QuickTreeModel::data(const QModelIndex &index, int role) const
{
    const int row = rowOf(index);
    if (row < 0)
        return {};
    if (role == Qt::DisplayRole)
        return m_tree.row(row).display;
    if (role == Qt::DecorationRole)
        return quickTreeIcon(m_tree.row(row).icon);
    return {};
}

QVariant QuickTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Clique 2 vezes sobre o item");
    return {};
}

Qt::ItemFlags QuickTreeModel::flags(const QModelIndex &index) const
{
    const int row = rowOf(index);
    if (row < 0)
        return Qt::NoItemFlags;
    if (!m_tree.allowed(row, m_rights))
        return Qt::NoItemFlags; // greyed: the menu does not let the user at it either
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace shell
