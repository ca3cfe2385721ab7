/*
 * Fills a read-only table from the field rows of one audit entry and lets the user open the full
 * text of a memo row in a message box. The constructor builds everything once from its arguments;
 * afterwards the selection decides whether the history button is enabled, and the button's handler
 * looks the current row's text up in the copied memo entry. Separately, the show and move handlers
 * share two flags to put the window back when it is moved after its first placement.
 */
#include "audit/RecordContentsWindow.h"

#include "platform/rt/Text.h"
#include "platform/win/DialogUnits.h"
#include "platform/win/Message.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace audit {

namespace {

// Red sits in the lowest byte and blue in the third, the reverse of the usual 0xRRGGBB: 0x0000FF
// gives pure red and 0x800000 gives (0, 0, 128), a dark blue. Higher bits are dropped.
QColor windowsColour(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

enum Role
{
    SelectedFore = Qt::UserRole + 1,
    SelectedBack,
};

// The "Campo" column keeps its own colours when selected, as the list's colour
// columns give them.
class RowColourDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The option arrives const, so the palette is changed on a copy. Unselected cells need no
        // such help, as the base class takes their colours from the item's own foreground and
        // background.
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        if (o.state & QStyle::State_Selected) {
            const QVariant fore = index.data(SelectedFore);
            const QVariant back = index.data(SelectedBack);
            if (fore.isValid() && back.isValid()) {
                o.palette.setColor(QPalette::HighlightedText, fore.value<QColor>());
                o.palette.setColor(QPalette::Highlight, back.value<QColor>());
            }
        }
        QStyledItemDelegate::paint(painter, o, index);
    }
};

} // namespace

RecordContentsWindow::RecordContentsWindow(bool change, QList<InspectRow> rows,
                                           const MemoQueue &memos)
    : m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("RecordContents"));
    setWindowTitle(QStringLiteral("Conteúdo do registro"));
    // The entry is copied because the queue is only borrowed for this call, while the history
    // button needs the texts later. Without an entry 1, m_memos keeps its default value.
    if (const MemoEntry *own = memos.find(1))
        m_memos = *own;

    QStringList headers{QStringLiteral("Campo"), QStringLiteral("Conteúdo atual")};
    if (change)
        headers << QStringLiteral("Original");
    m_list = new QTableWidget(int(m_rows.size()), int(headers.size()), this);
    m_list->setObjectName(QStringLiteral("?List"));
    m_list->setHorizontalHeaderLabels(headers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // A view does not take ownership of its delegate; the parent given here is what frees it.
    m_list->setItemDelegateForColumn(0, new RowColourDelegate(m_list));
    for (int r = 0; r < m_rows.size(); ++r) {
        const InspectRow &row = m_rows[r];
        auto *name = new QTableWidgetItem(rt::clip(row.nombre));
        name->setForeground(windowsColour(row.nfore));
        name->setBackground(windowsColour(row.nback));
        name->setData(SelectedFore, windowsColour(row.sfore));
        name->setData(SelectedBack, windowsColour(row.sback));
        m_list->setItem(r, 0, name);
        m_list->setItem(r, 1, new QTableWidgetItem(rt::clip(row.cont)));
        if (change)
            m_list->setItem(r, 2, new QTableWidgetItem(rt::clip(row.o)));
    }
    // The last column is left out because it stretches over the remaining width. Row heights are
    // fitted after the widths, since wrapping depends on them.
    for (int column = 0; column + 1 < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->resizeRowsToContents();

    m_history = new QPushButton(QStringLiteral("Exibir &Histórico"), this);
    m_history->setObjectName(QStringLiteral("?Historico"));
    m_history->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("Fechar"), this);
    m_close->setObjectName(QStringLiteral("?Fechar"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_history);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(win::dialogUnits(fontMetrics(), 417, 209));

    on(m_list, &QTableWidget::itemSelectionChanged, [this] { selectionChanged(); });
    on(m_history, &QPushButton::clicked, [this]() -> QCoro::Task<> { co_await showHistory(); });
    on(m_close, &QPushButton::clicked, [this] { close(); });
}

void RecordContentsWindow::selectionChanged()
{
    // The current row is -1 when no cell is current, so the range is tested before m_rows is
    // indexed. Table row r matches m_rows[r] because the constructor filled them in the same order
    // and the table is not sorted.
    const int r = m_list->currentRow();
    m_history->setEnabled(r >= 0 && r < m_rows.size() && m_rows[r].isMemo);
}

QCoro::Task<> RecordContentsWindow::showHistory()
{
    const int r = m_list->currentRow();
    if (r < 0 || r >= m_rows.size())
        co_return;
    // Memo slots count from 1; a row with a number outside the range ends here without a message.
    const int n = m_rows[r].memoNumber;
    if (n < 1 || n > MemoEntry::memoSlots)
        co_return;
    const QString text = rt::clip(m_memos.field(n));
    const QString title = rt::clip(m_rows[r].nombre);
    co_await win::message(text, title, win::Icon::Information);
}

void RecordContentsWindow::showEvent(QShowEvent *event)
{
    win::Window::showEvent(event);
    // Placed once the platform has shown it; every later move is refused.
    QTimer::singleShot(0, this, [this] { m_placed = true; });
}

void RecordContentsWindow::moveEvent(QMoveEvent *event)
{
    win::Window::moveEvent(event);
    if (!m_placed || m_moving || event->pos() == event->oldPos())
        return;
    // Marks the move made here, so that a move event raised by it is not answered with yet another
    // move.
    m_moving = true;
    move(event->oldPos());
    m_moving = false;
}

} // namespace audit
