#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace shell {

// The entries of the quick-access tree in display order, each with its level; a
// negative level is the same level with the entry contracted. No widgets here: the
// window shows what this says.
class QuickTree
{
public:
    enum Icon
    {
        GroupIcon = 1,
        ProcedureIcon = 2,
        RootIcon = 3
    };

    struct Row
    {
        QString display;
        int icon = 0;
        int level = 0;
        QString procedure;        // started by a double click; empty: starts nothing
        QStringList menuControls; // the frame's menu and item that hold the same entry
    };

    QuickTree() { build(); }

    // Every row again, all expanded.
    void build();
    void contractAll();
    void expandAll() { build(); }
    // Opens a row and shows its children closed; the walk stops at the next row of
    // its level or above.
    void expand(int row);
    void contract(int row);

    int size() const { return static_cast<int>(m_rows.size()); }
    const Row &row(int row) const { return m_rows.at(static_cast<size_t>(row)); }
    int level(int row) const;
    bool contracted(int row) const { return m_rows.at(static_cast<size_t>(row)).level < 0; }
    // The row this row hangs from, -1 for the root.
    int parent(int row) const;
    bool hasChildren(int row) const;
    // The rows a user sees: those whose every ancestor is expanded.
    std::vector<int> visibleRows() const;

    // Whether the frame's rights word lets the user at the same entry in the menu.
    bool allowed(int row, int32_t menuRights) const;

private:
    std::vector<Row> m_rows;
};

} // namespace shell
