#pragma once

#include "platform/win/Latch.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <memory>
#include <vector>

class QLineEdit;
class QTableView;

namespace win {

// Edits one row of a list where it stands: the list's delegate puts an entry over each
// editable cell. Enter accepts, Esc cancels, Tab and Shift+Tab go round the entries;
// Down (and Up, when moving back is allowed) accept and ask to move on as the frame's
// toolbar does (2008, 2009). Clicks on the other rows wait until the edit ends, and a
// list that is hidden (its window closing) cancels it.
class ListEditInPlace : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ListEditInPlace(QTableView *list);
    ~ListEditInPlace() override;

    // Opens the entries over `row` in `columns`, showing `texts`, and waits: 1 accepted
    // (texts() holds what was typed), 2 cancelled.
    QCoro::Task<int> edit(int row, const std::vector<int> &columns, const QStringList &texts,
                          bool mayMoveBack);
    // After a refusal: the entries stay as they are, and the edit waits again.
    QCoro::Task<int> resume();
    // Refuses the entry of one of the edited columns: a beep, the entry selected.
    void refuse(int column);
    // Removes the entries.
    void close();

    bool editing() const { return m_open; }
    // Moves other than to the next record are taken (a change, not an insert).
    bool movesBack() const { return m_mayMoveBack; }
    QStringList texts() const;
    // The move asked for with the accept: 0, or a toolbar button (2000, 2004 to 2009).
    int move() const { return m_move; }
    // Accepts the edit from outside with a move (the frame's toolbar).
    void finish(int answer, int move);
    QLineEdit *entry(int column) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<int> wait();
    void focusNext(bool forward);

    QTableView *m_list;
    QObject *m_viewport; // compared only
    std::vector<int> m_columns;
    QStringList m_texts;
    std::vector<QPointer<QLineEdit>> m_entries;
    std::unique_ptr<Latch> m_done;
    int m_row = -1;
    int m_answer = 2;
    int m_move = 0;
    bool m_open = false;
    bool m_mayMoveBack = true;
};

} // namespace win
