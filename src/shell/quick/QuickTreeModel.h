#pragma once

#include "shell/quick/QuickTree.h"

#include <QAbstractItemModel>
#include <cstdint>

namespace shell {

// The quick-access tree for a tree view: each entry under the row it hangs from;
// an entry the user's menu rights do not allow is shown disabled.
class QuickTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit QuickTreeModel(QObject *parent = nullptr);

    QuickTree &tree() { return m_tree; }
    const QuickTree &tree() const { return m_tree; }
    void setMenuRights(int32_t word);
    int32_t menuRights() const { return m_rights; }

    int rowOf(const QModelIndex &index) const; // -1 for none
    QModelIndex indexOf(int row) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int childAt(int parentRow, int position) const;
    int positionOf(int row) const;

    QuickTree m_tree;
    int32_t m_rights = -1;
};

} // namespace shell
