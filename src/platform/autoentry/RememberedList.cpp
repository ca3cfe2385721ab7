/*
 * Offers remembered values under a line edit while the user types. The object is a child of the
 * entry and watches it in two ways: textEdited drives the matching that opens or closes the list,
 * and an event filter sees keys, focus loss and hiding before the entry does. The list widget is
 * created at the first match and then reused, so code that touches it has to allow for it not
 * existing yet.
 */
#include "platform/autoentry/RememberedList.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

namespace autoentry {

namespace {

const char listProperty[] = "trevRememberedList";
constexpr int shownRows = 8;

} // namespace

RememberedList::RememberedList(QLineEdit *entry, QString window, QString control, int kept)
    : QObject(entry), m_entry(entry), m_window(std::move(window)), m_control(std::move(control)),
      m_kept(kept)
{
    // The property lets of() find this object from the entry alone, without a separate registry.
    entry->setProperty(listProperty, QVariant::fromValue<QObject *>(this));
    entry->installEventFilter(this);
    // textEdited fires for user edits but not for setText, so the text set by pick() does not open
    // the list again.
    connect(entry, &QLineEdit::textEdited, this, &RememberedList::typed);
}

RememberedList::~RememberedList()
{
    delete m_list.data(); // a window of its own: not the entry's child
}

RememberedList *RememberedList::of(const QLineEdit *entry)
{
    return entry ? qobject_cast<RememberedList *>(entry->property(listProperty).value<QObject *>())
                 : nullptr;
}

bool RememberedList::isOpen() const
{
    return m_list && m_list->isVisible();
}

QStringList RememberedList::offered() const
{
    QStringList shown;
    if (isOpen())
        for (int row = 0; row < m_list->count(); ++row)
            shown << m_list->item(row)->text();
    return shown;
}

void RememberedList::typed(const QString &text)
{
    QStringList matches;
    // Values match by prefix without regard to case, but only an exact copy of the text is left
    // out: typing "ana" still offers "ANA".
    if (!text.isEmpty())
        for (const QString &value : m_values)
            if (value.startsWith(text, Qt::CaseInsensitive) && value != text)
                matches << value;
    if (matches.isEmpty())
        close();
    else
        open(matches);
}

void RememberedList::open(const QStringList &matches)
{
    if (!m_entry->isVisible() || !m_entry->hasFocus())
        return;
    if (!m_list) {
        // A tool tip window: shown without activation, never given the keyboard focus,
        // and without the mouse grab of a popup.
        m_list = new QListWidget;
        m_list->setObjectName(m_entry->objectName() + QStringLiteral(":Remembered"));
        m_list->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint |
                               Qt::WindowDoesNotAcceptFocus);
        m_list->setAttribute(Qt::WA_ShowWithoutActivating);
        m_list->setFocusPolicy(Qt::NoFocus);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(m_list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { pick(m_list->row(item)); });
    }
    m_list->clear();
    m_list->addItems(matches);
    // No row starts as current, so Enter keeps its usual effect until an arrow key chooses a
    // value.
    m_list->setCurrentRow(-1);
    const int rows = std::min<int>(int(matches.size()), shownRows);
    // Relies on at least one match, which typed() ensures, as row 0 gives the height. With 12
    // matches, rows of 16 pixels and a frame of 1, the height is 16 * 8 + 2 = 130 and the rest
    // scrolls.
    const int height = m_list->sizeHintForRow(0) * rows + 2 * m_list->frameWidth();
    m_list->setFixedSize(m_entry->width(), height);
    m_list->move(m_entry->mapToGlobal(QPoint(0, m_entry->height())));
    m_list->show();
}

void RememberedList::close()
{
    if (m_list)
        m_list->hide();
}

// Needs an open list with rows. With three rows and none current, Down goes to row 0 and Up to row
// 2; at either end the row stays put instead of wrapping.
void RememberedList::moveCurrent(int step)
{
    const int count = m_list->count();
    const int row = m_list->currentRow() < 0
                        ? (step > 0 ? 0 : count - 1)
                        : std::clamp(m_list->currentRow() + step, 0, count - 1);
    m_list->setCurrentRow(row);
}

void RememberedList::pick(int row)
{
    if (!m_list || row < 0 || row >= m_list->count())
        return;
    const QString value = m_list->item(row)->text();
    close();
    m_entry->setText(value);
    m_entry->setFocus(Qt::OtherFocusReason);
}

// Returning true consumes the key, so neither the entry nor its window acts on it; false lets the
// event go on as usual.
bool RememberedList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_entry)
        return false;
    switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::Hide:
        close();
        break;
    case QEvent::KeyPress: {
        if (!isOpen())
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            moveCurrent(1);
            return true;
        case Qt::Key_Up:
            moveCurrent(-1);
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter picks only a value the arrows chose; otherwise it acts as ever.
            if (m_list->currentRow() >= 0) {
                pick(m_list->currentRow());
                return true;
            }
            close();
            break;
        default:
            break; // typing goes on into the entry
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace autoentry
