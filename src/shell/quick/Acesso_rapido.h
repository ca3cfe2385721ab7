#pragma once

#include "shell/WindowProcedure.h"

#include <memory>

class QLabel;
class QModelIndex;
class QTreeView;

namespace win {
class ListFormat;
}

namespace shell {

class QuickTreeModel;

// "Rotina Principal": the main menu's groups and the procedures that can be started
// from them, as a tree. A double click starts the entry's procedure on a context of
// its own and the tree stays. Entries the user's menu rights do not allow are greyed.
class Acesso_rapido : public WindowProcedure
{
public:
    Acesso_rapido();
    ~Acesso_rapido() override;

    QuickTreeModel &model() const { return *m_model; }
    QTreeView *treeView() const { return m_tree; }

protected:
    void createControls(ProcedureWindow &window) override;
    void opened() override;
    void gainedFocus() override;
    void closing() override;

private:
    void showTree();
    void showSelected();
    void selectRoot();
    void expandAll();
    void contractAll();
    void expandRow(int row);
    void contractRow(int row);
    void choose(const QModelIndex &index);
    void readRights();

    QuickTreeModel *m_model = nullptr;
    QTreeView *m_tree = nullptr;
    QLabel *m_menuItem = nullptr;
    std::unique_ptr<win::ListFormat> m_format;
    bool m_syncing = false;
};

QCoro::Task<> runAcessoRapido();

} // namespace shell
