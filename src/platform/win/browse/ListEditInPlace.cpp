/*
 * Runs the edit of one list row as a coroutine. edit() makes this object the delegate of the
 * chosen columns, opens a line edit over each cell and suspends on a latch; the event filter turns
 * keys, or the hiding of the list, into finish(), which records the answer and opens the latch.
 * The entries outlive the answer, so a caller can read texts(), refuse an entry and wait again
 * with resume(), until close() removes them.
 */
#include "platform/win/browse/ListEditInPlace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace win {

ListEditInPlace::ListEditInPlace(QTableView *list)
    : QStyledItemDelegate(list), m_list(list), m_viewport(list->viewport())
{
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
}

ListEditInPlace::~ListEditInPlace() = default;

QCoro::Task<int> ListEditInPlace::edit(int row, const std::vector<int> &columns,
                                       const QStringList &texts, bool mayMoveBack)
{
    // An edit still open is closed first, while m_row and m_columns still name its cells.
    close();
    m_row = row;
    m_columns = columns;
    m_texts = texts;
    m_mayMoveBack = mayMoveBack;
    m_open = true;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const QModelIndex index = m_list->model()->index(m_row, m_columns[i]);
        // The delegate must be in place before the editor opens, since the view asks it for the
        // widget through createEditor() and for the text through setEditorData().
        m_list->setItemDelegateForColumn(m_columns[i], this);
        m_list->openPersistentEditor(index);
        m_entries.emplace_back(qobject_cast<QLineEdit *>(m_list->indexWidget(index)));
    }
    if (!m_entries.empty() && m_entries.front()) {
        m_list->scrollTo(m_list->model()->index(m_row, m_columns.front()));
        m_entries.front()->setFocus(Qt::OtherFocusReason);
        m_entries.front()->selectAll();
    }
    co_return co_await wait();
}

QCoro::Task<int> ListEditInPlace::resume()
{
    co_return co_await wait();
}

QCoro::Task<int> ListEditInPlace::wait()
{
    // Each wait starts from a cancel without a move, so an answer given before a refusal does not
    // carry over.
    m_answer = 2;
    m_move = 0;
    if (!m_open)
        co_return 2;
    m_done = std::make_unique<Latch>();
    co_await m_done->wait();
    co_return m_answer;
}

void ListEditInPlace::finish(int answer, int move)
{
    // The first answer of a wait stands: after Down has accepted with 2008, a hide that follows
    // cannot turn it into a cancel.
    if (!m_done || m_done->isOpen())
        return;
    // Answer and move are set before the latch opens, because the waiting coroutine reads the
    // answer as soon as it goes on.
    m_answer = answer;
    m_move = answer == 1 ? move : 0;
    m_done->open();
}

void ListEditInPlace::refuse(int column)
{
    QApplication::beep();
    if (QLineEdit *e = entry(column)) {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
    }
}

void ListEditInPlace::close()
{
    if (!m_open)
        return;
    // Cleared before the entries go, so the event filter ignores whatever their removal sends.
    m_open = false;
    for (int column : m_columns) {
        m_list->closePersistentEditor(m_list->model()->index(m_row, column));
        // A null delegate hands the column back to the list's own one.
        m_list->setItemDelegateForColumn(column, nullptr);
    }
    m_entries.clear();
    m_columns.clear();
}

QStringList ListEditInPlace::texts() const
{
    QStringList out;
    // An entry that no longer exists gives the text it was opened with, so the texts stay in step
    // with the columns.
    for (size_t i = 0; i < m_entries.size(); ++i)
        out << (m_entries[i] ? m_entries[i]->text() : m_texts.value(int(i)));
    return out;
}

QLineEdit *ListEditInPlace::entry(int column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == column)
            return m_entries[i];
    return nullptr;
}

QWidget *ListEditInPlace::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &index) const
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("?EditInPlace%1").arg(index.column() + 1));
    e->setFrame(false);
    e->installEventFilter(const_cast<ListEditInPlace *>(this));
    return e;
}

void ListEditInPlace::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    if (!e)
        return;
    // The entry shows the text the caller passed for this column, not the model's value.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == index.column())
            e->setText(m_texts.value(int(i)));
}

void ListEditInPlace::focusNext(bool forward)
{
    const int count = int(m_entries.size());
    int at = 0;
    for (int i = 0; i < count; ++i)
        if (m_entries[size_t(i)] && m_entries[size_t(i)]->hasFocus())
            at = i;
    // Goes round at both ends: with 3 entries, back from 0 gives (0 + 2) % 3 = 2. With no entry
    // focused it counts from the first, and the max keeps the modulo off zero.
    const int next = (at + (forward ? 1 : count - 1)) % std::max(count, 1);
    if (QLineEdit *e = m_entries.empty() ? nullptr : m_entries[size_t(next)].data()) {
        e->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        e->selectAll();
    }
}

bool ListEditInPlace::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_open)
        return false;
    if (watched == m_list) {
        if (event->type() == QEvent::Hide)
            finish(2, 0); // the window is closing
        return false;
    }
    if (watched == m_viewport) {
        // The other rows wait until this one is done.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false; // no commit on focus loss: only the keys end an edit
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys outside this list stay with the entry for ordinary typing.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Insert:
    case Qt::Key_F2:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
        break;
    default:
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        event->accept(); // the window's shortcuts wait: the key comes to the entry
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finish(1, 0);
        break;
    case Qt::Key_Escape:
        finish(2, 0);
        break;
    case Qt::Key_Down:
        finish(1, 2008);
        break;
    case Qt::Key_Up:
        // Where moving back is not allowed, Up still accepts the edit but asks for no move.
        finish(1, m_mayMoveBack ? 2009 : 0);
        break;
    case Qt::Key_Tab:
        focusNext(true);
        break;
    case Qt::Key_Backtab:
        focusNext(false);
        break;
    default:
        break; // taken, so the list's keys do nothing meanwhile
    }
    return true;
}

} // namespace win
