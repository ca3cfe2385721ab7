#pragma once

#include "exports/ExportFieldList.h"

#include <QAbstractTableModel>
#include <QString>

namespace exports {

// One column of field names over an ExportFieldList; marked rows show as selected.
class ExportFieldListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    ExportFieldListModel(ExportFieldList &list, QString heading, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QString &heading() const { return m_heading; }
    void setHeading(const QString &heading);
    // Shows the list's rows as they are now.
    void reload();

private:
    ExportFieldList &m_list;
    QString m_heading;
};

} // namespace exports
