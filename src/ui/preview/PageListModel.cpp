/*
 * Presents the preview's pages as a table of mark icon, page number and size. It copies no page
 * data: data() asks the pages and marks objects received by reference, so both must outlive the
 * model. Code that changes the marks has to call marksChanged() afterwards, as the model does not
 * notice by itself.
 */
#include "ui/preview/PageListModel.h"

#include "ui/preview/PreviewIcons.h"

#include <QLocale>

namespace ui {

PageListModel::PageListModel(const PreviewPages &pages, const PageMarks &marks, QObject *parent)
    : QAbstractTableModel(parent), m_pages(pages), m_marks(marks)
{}

int PageListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_pages.count();
}

int PageListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant PageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    switch (index.column()) {
    case 0:
        if (role == Qt::DecorationRole) {
            // Both icons are made at the first request and shared by later ones, not rebuilt for
            // each row.
            static const QIcon marked = PreviewIcons::mark();
            static const QIcon unmarked = PreviewIcons::unmark();
            return m_marks.isMarked(row) ? marked : unmarked;
        }
        if (role == Qt::ToolTipRole)
            return m_marks.isMarked(row) ? QStringLiteral("Imprimir")
                                         : QStringLiteral("Não imprimir");
        break;
    case 1:
        // Rows count from 0, pages from 1: row 0 shows 1.
        if (role == Qt::DisplayRole)
            return row + 1;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case 2:
        // The Brazilian locale groups digits with points: 12345 appears as "12.345".
        if (role == Qt::DisplayRole)
            return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(m_pages.size(row));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    return {};
}

QVariant PageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 1:
        return QStringLiteral("Página");
    case 2:
        return QStringLiteral("Tamanho");
    }
    return QString();
}

void PageListModel::marksChanged()
{
    // Without pages the last row would be -1, an invalid index, so no signal is sent. Only column
    // 0 depends on the marks.
    if (m_pages.count() > 0)
        emit dataChanged(index(0, 0), index(m_pages.count() - 1, 0));
}

} // namespace ui
