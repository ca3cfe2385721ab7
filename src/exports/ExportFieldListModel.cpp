/*
 * Presents an ExportFieldList as a table with one column. The model keeps a reference and no copy
 * of the rows, so the list must outlive it, and code that changes the rows calls reload to make
 * the views fetch them again.
 */
#include "exports/ExportFieldListModel.h"

#include <QApplication>
#include <QPalette>

namespace exports {

ExportFieldListModel::ExportFieldListModel(ExportFieldList &list, QString heading, QObject *parent)
    : QAbstractTableModel(parent), m_list(list), m_heading(std::move(heading))
{}

int ExportFieldListModel::rowCount(const QModelIndex &parent) const
{
    // Only the root has rows; a valid parent is a cell, and cells in a table model have no
    // children.
    return parent.isValid() ? 0 : m_list.size();
}

int ExportFieldListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ExportFieldListModel::data(const QModelIndex &index, int role) const
{
    // An index made before the list shrank can point past its end.
    if (!index.isValid() || index.row() >= m_list.size())
        return {};
    const ExportFieldRow &row = m_list.rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // Only the display is cut to 50 characters; the row keeps the full name.
        return row.field.left(50);
    case Qt::BackgroundRole:
        // The Active colour group is named explicitly, so marked rows look the same when the
        // window is inactive.
        if (row.listMark)
            return QApplication::palette().brush(QPalette::Active, QPalette::Highlight);
        break;
    case Qt::ForegroundRole:
        if (row.listMark)
            return QApplication::palette().brush(QPalette::Active, QPalette::HighlightedText);
        break;
    default:
        break;
    }
    return {};
}

QVariant ExportFieldListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return m_heading;
    return {};
}

void ExportFieldListModel::setHeading(const QString &heading)
{
    m_heading = heading;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void ExportFieldListModel::reload()
{
    // Nothing changes between the two calls. The reset also makes a view drop its current index,
    // so the highlight has to be set again afterwards.
    beginResetModel();
    endResetModel();
}

} // namespace exports
