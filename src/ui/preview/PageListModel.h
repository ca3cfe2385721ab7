#pragma once

#include "ui/preview/PageMarks.h"
#include "ui/preview/PreviewPages.h"

#include <QAbstractTableModel>

namespace ui {

// The preview's page list: the mark as an icon, "Página" and "Tamanho" (bytes).
class PageListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    PageListModel(const PreviewPages &pages, const PageMarks &marks, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The marks changed: the icons are drawn again.
    void marksChanged();

private:
    const PreviewPages &m_pages;
    const PageMarks &m_marks;
};

} // namespace ui
