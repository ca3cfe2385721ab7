#pragma once

#include "audit/InspectRow.h"
#include "audit/MemoQueue.h"

#include "platform/win/Window.h"

#include <QList>

class QPushButton;
class QTableWidget;

namespace audit {

// "Conteúdo do registro": the field list of an audit entry, in three columns for a
// change ("Campo", "Conteúdo atual", "Original") or two otherwise; "Exibir &Histórico"
// shows the whole text of a memo row. The window cannot be moved.
class RecordContentsWindow : public win::Window
{
    Q_OBJECT

public:
    RecordContentsWindow(bool change, QList<InspectRow> rows, const MemoQueue &memos);

protected:
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> showHistory();
    void selectionChanged();

    QList<InspectRow> m_rows;
    MemoEntry m_memos; // the entry's own texts
    QTableWidget *m_list;
    QPushButton *m_history;
    QPushButton *m_close;
    bool m_placed = false;
    bool m_moving = false;
};

} // namespace audit
