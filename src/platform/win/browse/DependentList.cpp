/*
 * Shows a list whose records depend on a value held elsewhere: follow compares the first tab's
 * range value with the one last used and refills on a change. Keys, wheel, letters and the thumb
 * are handed to the host window to run, end in a call on the model, and synchronise then copies
 * the model's highlight and thumb back to the widgets. Reads happen under a KeptBuffer, so another
 * user of the same file buffer can find its record untouched, and m_synchronising keeps the
 * widgets' own signals from starting a second round.
 */
#include "platform/win/browse/DependentList.h"

#include "platform/files/DataFile.h"
#include "platform/win/Window.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/LetterStrip.h"
#include "platform/win/browse/ListColumns.h"
#include "platform/win/browse/ListFormat.h"
#include "platform/win/browse/ListWheel.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace win {

// The context's record buffer and position of the list's file, given back when a read
// of the list is done (only when the list keeps the buffer).
class DependentList::KeptBuffer
{
public:
    explicit KeptBuffer(DependentList &list) : m_scope(list.m_host.context())
    {
        // When the list does not keep the buffer, m_file stays null and nothing is restored, but
        // the context scope holds all the same.
        if (list.m_keepsBuffer) {
            m_file = list.m_declaration.file;
            m_state = m_file->saveState();
        }
    }
    ~KeptBuffer()
    {
        if (m_file)
            m_file->restoreState(*m_state);
    }
    KeptBuffer(const KeptBuffer &) = delete;
    KeptBuffer &operator=(const KeptBuffer &) = delete;

private:
    // Declared first: the context is entered before the constructor body saves the state and left
    // only after the destructor body has restored it.
    rt::ContextScope m_scope;
    files::DataFile *m_file = nullptr;
    std::optional<files::InstanceState> m_state;
};

DependentList::DependentList(const BrowseDeclaration &declaration, int keyColumn, Window &host,
                             QWidget *parent)
    : QWidget(parent), m_declaration(declaration), m_keyColumn(keyColumn), m_host(host),
      m_model(new BrowseModel(declaration, this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (declaration.alphabetTab >= 0) {
        m_letters = createLetterStrip(declaration.letterSheet, this, declaration.digitTabs);
        outer->addWidget(m_letters);
        connect(m_letters, &QTabBar::currentChanged, this, [this](int letter) {
            // A letter counts only once the list has been filled, and not while restoreLetter is
            // moving the strip.
            if (!m_synchronising && m_filled)
                m_host.run([this, letter] { selectLetter(letter); });
        });
    }
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    outer->addLayout(layout, 1);
    m_list = new QTableView(this);
    m_list->setObjectName(u'?' + declaration.listName);
    m_list->setToolTip(declaration.listTip);
    m_list->setStatusTip(declaration.listStatus);
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // As in the browse: a selected row's headings keep their weight and so their width.
    m_list->horizontalHeader()->setHighlightSections(false);
    // Rows as high as the browse's: the page holds the rows drawn, no more.
    sizeListColumns(m_list, declaration);
    const int rowHeight = m_list->verticalHeader()->defaultSectionSize();
    // With 10 rows of 20 pixels and a heading of 24, the list asks for at least 228 pixels.
    m_list->setMinimumHeight(rowHeight * declaration.rows +
                             m_list->horizontalHeader()->sizeHint().height() + 4);
    // A page is the rows shown: the arrows and the wheel read on past the last of them.
    m_model->setPageRows(declaration.rows);
    // Keys and size changes arrive at the table, the wheel and the context menu at its viewport,
    // so both are watched.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list, 1);
    m_thumb = new QScrollBar(Qt::Vertical, this);
    m_thumb->setObjectName(u'?' + declaration.listName + QStringLiteral("Thumb"));
    m_thumb->setRange(1, 100);
    layout->addWidget(m_thumb);
    m_popup = new QMenu(this);
    QAction *help = m_popup->addAction(QStringLiteral("&Clique Aqui"));
    connect(help, &QAction::triggered, this, [this] {
        BrowseServices::instance().help(m_list, QStringLiteral("LIST"),
                                        u'?' + m_declaration.listName, m_declaration.procedure);
    });

    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The flag separates a row picked by the user from one that synchronise selects.
                if (!m_synchronising && current.isValid()) {
                    KeptBuffer kept(*this);
                    m_model->setHighlighted(current.row());
                    synchronise();
                }
            });
    connect(m_thumb, &QScrollBar::actionTriggered, this, [this](int action) {
        if (m_synchronising)
            return;
        // A single step on the bar moves a whole page, just as a page step does.
        const bool down = action == QAbstractSlider::SliderSingleStepAdd ||
                          action == QAbstractSlider::SliderPageStepAdd ||
                          action == QAbstractSlider::SliderToMaximum;
        m_host.run([this, down] { scroll(down ? Qt::Key_PageDown : Qt::Key_PageUp); });
    });
    connect(m_thumb, &QScrollBar::sliderReleased, this, [this] {
        m_host.run([this] {
            KeptBuffer kept(*this);
            // Only the two ends count: a release at 100 passes 100, one at 60 passes 1.
            m_model->dragThumb(m_thumb->sliderPosition() >= 100 ? 100 : 1);
            synchronise();
        });
    });
}

DependentList::~DependentList() = default;

void DependentList::restoreFormat()
{
    rt::ContextScope scope(m_host.context());
    ListFormat(m_declaration, m_list->horizontalHeader()).restore();
}

void DependentList::storeFormat()
{
    rt::ContextScope scope(m_host.context());
    ListFormat(m_declaration, m_list->horizontalHeader()).store();
    // Stored counting from 1, so the strip's index 3 is stored as 4 and no current letter as 0.
    if (m_letters)
        storeTab(m_declaration, m_declaration.letterSheet, m_letters->currentIndex() + 1);
}

void DependentList::restoreLetter()
{
    if (!m_letters)
        return;
    rt::ContextScope scope(m_host.context());
    const int letter = storedTab(m_declaration, m_declaration.letterSheet);
    // A stored 0, or a number beyond a strip that now has fewer letters, leaves the list where it
    // is.
    if (letter < 1 || letter > m_letters->count())
        return;
    // The strip's signal is held back because selectLetter is called directly below. That call
    // does nothing on an empty list, so the list has to be filled before the letter is restored.
    m_synchronising = true;
    m_letters->setCurrentIndex(letter - 1);
    m_synchronising = false;
    selectLetter(letter - 1);
}

void DependentList::follow()
{
    const files::expr::Value value = m_declaration.tabs.front().rangeValue();
    // The first call fills whatever the value is. After that, following 7 and then 7 again reads
    // nothing, while 8 refills.
    if (m_filled && files::expr::Value::compare(value, m_followed) == 0)
        return;
    m_followed = value;
    refill();
}

void DependentList::refill()
{
    KeptBuffer kept(*this);
    // Taken again here because refill is also called without follow; with an old value kept, the
    // next follow would compare against the wrong one.
    m_followed = m_declaration.tabs.front().rangeValue();
    m_filled = true;
    ++m_fills;
    // The view reads the followed value when it opens.
    if (m_model->tab() < 0)
        m_model->setTab(0);
    else
        m_model->top();
    synchronise();
}

void DependentList::relocate()
{
    // Without a fill or a highlighted row there is no key to return to, so the list starts from
    // the top.
    const int row = m_model->highlighted();
    if (!m_filled || row < 0) {
        refill();
        return;
    }
    locate(m_model->keyAt(row));
}

void DependentList::rebuildAround(qint64 position)
{
    KeptBuffer kept(*this);
    if (!m_filled || m_model->tab() < 0) {
        // refill makes a KeptBuffer of its own inside this one. Nothing is read in between, so
        // both restore the same state.
        refill();
        return;
    }
    m_model->rebuild(position);
    synchronise();
}

bool DependentList::regetHighlighted()
{
    KeptBuffer kept(*this);
    // The result is worked out before the kept buffer is restored, so for a list that keeps the
    // buffer only the answer outlives the call, not the record read.
    return m_model->regetHighlighted();
}

void DependentList::empty()
{
    KeptBuffer kept(*this);
    // Counts as filled, so a follow with the value last followed leaves the list empty and a
    // different value fills it again.
    m_filled = true;
    ++m_fills;
    m_model->empty();
    synchronise();
}

void DependentList::locate(const files::expr::Value &value)
{
    KeptBuffer kept(*this);
    m_model->locate(value);
    synchronise();
}

void DependentList::selectLetter(int letter)
{
    // A negative index means that no letter is current.
    if (letter < 0 || m_model->rowCount() == 0)
        return;
    const QString text(stripCharacter(letter, m_declaration.digitTabs));
    locate(m_model->locatorIsText()
               ? files::expr::Value::string(text)
               : files::expr::Value::number(files::expr::Value::numberFromText(text)));
}

void DependentList::synchronise()
{
    // selectRow raises currentRowChanged; without the flag its handler would set the highlight and
    // call this method again.
    m_synchronising = true;
    const int row = m_model->highlighted();
    if (row >= 0) {
        m_list->selectRow(row);
        m_list->scrollTo(m_model->index(row, 0));
    } else {
        m_list->clearSelection();
    }
    // The bar rests at one of its ends: a model thumb of 50 shows as 1.
    m_thumb->setValue(m_model->thumb() >= 100 ? 100 : 1);
    m_synchronising = false;
}

void DependentList::scroll(int key)
{
    KeptBuffer kept(*this);
    // When the model reports no move, the selection and the thumb are left alone.
    if (!m_model->move(key))
        return;
    synchronise();
}

void DependentList::typed(const QString &text)
{
    const BrowseTab &tab = m_declaration.tabs.front();
    const Qt::CaseSensitivity cs = tab.stepCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Looks up the highlighted row at each call, so after a scroll it tests the new row. Leading
    // spaces in the cell are ignored.
    const auto begins = [&] {
        const int row = m_model->highlighted();
        return row >= 0 && m_model->textAt(row, m_keyColumn).trimmed().startsWith(text, cs);
    };
    // With other locators, a key that matches the highlighted row goes down one and any other key
    // refills the list.
    if (tab.locator != LocatorKind::Step) {
        if (begins())
            scroll(Qt::Key_Down);
        else
            refill();
        return;
    }
    // The step locator: down one row while the rows begin with the character, else
    // to the first row at or after it.
    if (m_model->rowCount() == 0 || text.trimmed().isEmpty())
        return;
    // With rows Alda, Ana and Bia and the highlight on Alda, "a" moves to Ana. Another "a" moves
    // to Bia, which does not match, so the locate below returns to Alda.
    if (begins()) {
        scroll(Qt::Key_Down);
        if (begins())
            return;
    }
    locate(files::expr::Value::string(text));
}

namespace {

bool movesTheHighlight(int key)
{
    return key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown ||
           key == Qt::Key_PageUp || key == Qt::Key_Home || key == Qt::Key_End;
}

} // namespace

bool DependentList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && m_takesOwnArrows && event->type() == QEvent::ShortcutOverride) {
        // The list with the keyboard takes its own arrows, before the window's keys that
        // move the main list: every record of it can be reached.
        auto *key = static_cast<QKeyEvent *>(event);
        if (movesTheHighlight(key->key()) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // An accepted override makes Qt deliver the key as a normal key press instead of
            // firing a shortcut, and the next branch then scrolls.
            event->accept();
            return true;
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_takesOwnArrows && movesTheHighlight(key->key())) {
            // The key code is copied, so the lambda does not depend on the event still existing.
            m_host.run([this, k = key->key()] { scroll(k); });
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Menu:
            m_popup->popup(m_list->viewport()->mapToGlobal(QPoint(10, 10)));
            return true;
        default:
            break;
        }
        const QString text = key->text();
        // Control and Alt combinations pass on to the base class; Shift is let through, as
        // capitals need it.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            m_host.run([this, text] { typed(text); });
            return true;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::Wheel) {
        // A key of 0 scrolls nothing, but the wheel event is consumed either way so that the table
        // does not scroll by itself.
        if (const int key = wheelKey(static_cast<QWheelEvent *>(event)))
            m_host.run([this, key] { scroll(key); });
        return true;
    }
    if (watched == m_list &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        // The event is not consumed, so the table still lays itself out. A change too small to
        // alter the number of rows shown reads nothing.
        m_host.run([this] {
            const int rows = shownRows(m_list);
            if (rows == m_model->pageRows())
                return;
            KeptBuffer kept(*this);
            m_model->setPageRows(rows);
            // Before the first fill only the page size is noted; there are no rows to read again.
            if (m_filled && m_model->tab() >= 0)
                m_model->rebuild();
            synchronise();
        });
    }
    if (watched == m_list->viewport() && event->type() == QEvent::ContextMenu) {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        const QModelIndex under = m_list->indexAt(menu->pos());
        // Selecting the row raises currentRowChanged, so the record under the mouse is highlighted
        // before the menu opens. A click below the last row keeps the highlight.
        if (under.isValid())
            m_list->selectRow(under.row());
        m_popup->popup(menu->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace win
