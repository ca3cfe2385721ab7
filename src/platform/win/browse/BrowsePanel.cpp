/*
 * Runs a list window over one file: keys, buttons, wheel, scroll bar, popup and toolbar become
 * moves, searches or update requests on a BrowseModel, and synchronise() then carries the model's
 * highlighted row back to the table, thumb, buttons, toolbar and detail controls. procedure()
 * gives the life of the window: take the file, build the panel, open the window, start(), wait for
 * the close, save the settings, release the file. Three flags keep the parts apart: m_started
 * holds events back until start() gets to the first fill, m_synchronising mutes signals caused by
 * the panel itself, and m_busy marks a form or search in progress, during which the view is closed
 * and the record buffer belongs to that action.
 */
#include "platform/win/browse/BrowsePanel.h"

#include "platform/files/DataFile.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/rt/Ini.h"
#include "platform/win/EnterKey.h"
#include "platform/win/Frame.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/WindowStack.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/FormControls.h"
#include "platform/win/browse/GroupedHeader.h"
#include "platform/win/browse/HelpKey.h"
#include "platform/win/browse/InPlaceRequest.h"
#include "platform/win/browse/LetterStrip.h"
#include "platform/win/browse/ListColumns.h"
#include "platform/win/browse/ListEditInPlace.h"
#include "platform/win/browse/ListFormat.h"
#include "platform/win/browse/ListWheel.h"
#include "platform/win/browse/PanelWindow.h"
#include "platform/win/browse/RecordToolbar.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace win {

using files::expr::Value;

namespace {

constexpr int locatorLimit = 30; // characters of an incremental locator string

// start() and saveSettings() share this file and section for the tab; if they differed, the stored
// tab would not be found again.
const QString iniFile = QStringLiteral("GALVERO.INI");
const QString iniSection = QStringLiteral("Preferences");

} // namespace

// The model is made in the initialiser list because build() hands it to the table. No page is read
// here: the first fill waits for start(), so the error callbacks can be set after build(). They go
// through m_host.run() because readError() and viewError() are coroutines that wait for a message,
// while the model calls them as plain functions.
BrowsePanel::BrowsePanel(const BrowseDeclaration &declaration, int request, Window &host)
    : QWidget(&host), m_declaration(declaration), m_host(host), m_request(request),
      m_model(new BrowseModel(declaration, this))
{
    host.setWindowTitle(declaration.title);
    RecordToolbar::drivenBy(&host);
    if (!declaration.accessName.isEmpty())
        m_rights = BrowseServices::instance().rights(declaration.accessName);
    build();
    m_model->onReadError = [this](int code, const QString &text) {
        m_host.run([this, code, text]() { return readError(code, text); });
    };
    m_model->onViewError = [this](int code, const QString &text) {
        m_host.run([this, code, text]() { return viewError(code, text); });
    };
}

BrowsePanel::~BrowsePanel() = default;

// Makes the widgets once, in the order they appear on screen, and connects them afterwards, so
// that filling the tab bar does not yet call selectTab(). Optional widgets (letter strip, copy,
// search, filter, in-place editor) are made when the declaration asks for them, which is why the
// rest of the class tests those pointers before use.
void BrowsePanel::build()
{
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("?CurrentTab"));
    m_tabs->setFocusPolicy(Qt::NoFocus); // typing goes to the list's locator
    QStringList tabNames;
    for (const BrowseTab &tab : m_declaration.tabs) {
        m_tabs->addTab(tab.text);
        tabNames << tab.helpName;
    }
    HelpKey::setKind(m_tabs, QStringLiteral("SHEET"));
    HelpKey::setTabNames(m_tabs, tabNames);
    layout->addWidget(m_tabs);
    if (m_declaration.alphabetTab >= 0) {
        m_letters = createLetterStrip(m_declaration.letterSheet, this, m_declaration.digitTabs);
        layout->addWidget(m_letters);
    }
    // Both vectors run parallel to m_declaration.tabs and are indexed by tab number. A tab without
    // an entry line keeps a null slot, so the indexes stay aligned.
    m_locatorTexts.resize(m_declaration.tabs.size());
    m_entries.resize(m_declaration.tabs.size(), nullptr);
    auto *entryRow = new QHBoxLayout;
    for (size_t i = 0; i < m_declaration.tabs.size(); ++i) {
        const BrowseTab &tab = m_declaration.tabs[i];
        // An entry line is made for an Entry locator, and also for a tab of another kind that
        // names one: an Incremental order may have both its typed string and an entry.
        if (tab.locator != LocatorKind::Entry && tab.entry.name.isEmpty())
            continue;
        auto *entry = new QLineEdit(this);
        entry->setObjectName(tab.entry.name);
        entry->setToolTip(tab.entry.tip);
        entry->setStatusTip(tab.entry.status);
        entry->setMaximumWidth(160);
        // Entries and prompts start hidden; showEntry() reveals the pair of the current tab.
        entry->hide();
        if (!tab.entry.prompt.isEmpty()) {
            auto *prompt = new QLabel(tab.entry.prompt, this);
            prompt->setBuddy(entry);
            prompt->hide();
            entryRow->addWidget(prompt);
            m_entryPrompts[entry] = prompt;
        }
        entryRow->addWidget(entry);
        m_entries[i] = entry;
        // This signal comes on Enter and also when the entry loses the focus, so entryAccepted()
        // has to cope with being called for a tab that has just been left. The tab number is
        // captured by value to tell which entry it was.
        connect(entry, &QLineEdit::editingFinished, this,
                [this, i]() { m_host.run([this, i]() { entryAccepted(int(i)); }); });
    }
    entryRow->addStretch();
    layout->addLayout(entryRow);

    auto *listRow = new QHBoxLayout;
    m_list = new QTableView(this);
    m_list->setObjectName(u'?' + m_declaration.listName);
    m_list->setToolTip(m_declaration.listTip);
    m_list->setStatusTip(m_declaration.listStatus);
    m_list->setModel(m_model);
    QStringList groups;
    for (const BrowseColumn &column : m_declaration.columns)
        groups << column.group;
    // The header is replaced before it is configured: the settings below belong to the header
    // object, and a later replacement would lose them. One column with a group name is enough to
    // get the grouped header.
    if (std::any_of(groups.cbegin(), groups.cend(), [](const QString &g) { return !g.isEmpty(); }))
        m_list->setHorizontalHeader(new GroupedHeader(groups, m_list));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table's own editing stays off; rows are edited through m_editor, driven by updateCall().
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table's own bar could span just the rows of the loaded page. m_thumb, beside the list,
    // stands for the place in the whole order instead.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionsMovable(true);
    m_list->horizontalHeader()->setStretchLastSection(false);
    // The toolkit draws the headings of a selected row in bold, wider than the width each
    // column was given for its heading: "Preço de Custo:" would lose its last letters.
    m_list->horizontalHeader()->setHighlightSections(false);
    // A menu of its own: the window leaves the right button to it (see eventFilter).
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    if (m_declaration.enterMovesOn)
        setEnterMovesOn(m_list);
    // Two filters are needed because Qt delivers keys, resizes and font changes to the table
    // itself, but wheel and context menu events to its viewport.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // Never a column narrower than its heading: a cut "Ponto Crítico:" reads as another.
    const int width = 4 + sizeListColumns(m_list, m_declaration);
    // Room for the declared rows plus the heading: 10 rows of 30 pixels under a 25 pixel heading
    // give 10 * 30 + 25 + 4 = 329. The minimum width stops at 900, so a list whose columns need
    // 1200 can still be shown in a narrower window, while one that needs 400 asks for 400.
    const int rowHeight = m_list->verticalHeader()->defaultSectionSize();
    m_list->setMinimumHeight(rowHeight * m_declaration.rows +
                             m_list->horizontalHeader()->sizeHint().height() + 4);
    m_list->setMinimumWidth(std::min(width, 900));
    // Having an editor is what makes updateCall() edit the row in the list instead of calling the
    // declared form.
    if (!m_declaration.editColumns.empty())
        m_editor = new ListEditInPlace(m_list);
    listRow->addWidget(m_list, 1);
    m_thumb = new QScrollBar(Qt::Vertical, this);
    m_thumb->setObjectName(QStringLiteral("?BrowseThumb"));
    // The same 0 to 100 scale as BrowseModel::thumb() and dragThumb(), so values pass between the
    // two unconverted.
    m_thumb->setRange(0, 100);
    m_thumb->setPageStep(10);
    listRow->addWidget(m_thumb);
    layout->addLayout(listRow);

    m_locator = new QLabel(this);
    m_locator->setObjectName(QStringLiteral("?Locator"));
    layout->addWidget(m_locator);
    buildDetail(layout);

    auto *buttons = new QHBoxLayout;
    // Adds the button to the row as it makes it, so the order of the calls below is the order on
    // screen from left to right. The texts given here are starting values; several are replaced
    // straight away by those of the declaration.
    auto button = [&](const char *name, const char *text, const char *tip) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_select = button("?Select", "&Este", "Seleciona o Item Iluminado");
    m_select->setText(m_declaration.selectText);
    buttons->addStretch();
    if (m_declaration.search)
        m_search = button("?QBE", "&Procura", "Procura Imediata");
    if (m_declaration.tagFilter) {
        m_filter =
            button("?OptFilterButton", "&Filtrados", "Mostra \"Todos\" ou itens \"Localizados\" ?");
        showFilterState();
    }
    if (m_declaration.copyButton) {
        m_copy = button("?Copy", "&Copia", "Copia o Registro Iluminado");
        m_copy->setObjectName(m_declaration.copyName);
        m_copy->setText(m_declaration.copyText);
        m_copy->setToolTip(m_declaration.copyTip);
    }
    m_insert = button("?Insert", "F2 Inclui", "Inclui Informações");
    m_change = button("?Change", "F4 Altera", "Altera Informações");
    m_delete = button("?Delete", "F6 Exclui", "Exclui Informações");
    m_insert->setText(m_declaration.insertText);
    m_change->setText(m_declaration.changeText);
    m_delete->setText(m_declaration.deleteText);
    buttons->addStretch();
    m_close = button("?Close", "&Saída", "Fecha Esta Tela");
    if (!m_declaration.closeText.isEmpty())
        m_close->setText(m_declaration.closeText);
    m_help = button("?Help", "&Ajuda", "Ajuda desta Tela");
    m_help->setVisible(m_declaration.helpButton);
    layout->addLayout(buttons);
    // Needs m_select, made above. The Esc shortcut does not exist yet at this point, which is why
    // setRequest() tests for it and why its enabling is repeated where it is made.
    setRequest(m_request);
    m_insert->setVisible(m_declaration.insertButton && !m_declaration.insertChangeHidden);
    m_change->setVisible(m_declaration.changeButton && !m_declaration.insertChangeHidden);
    m_delete->setVisible(m_declaration.deleteButton);

    // Requests are numbered alike in the buttons, shortcuts, popup and updateCall(): 1 inserts, 2
    // changes, 3 deletes. The number 4 in m_request means the browse was opened to choose a
    // record.
    m_host.on(m_insert, &QPushButton::clicked, [this]() { return press(1); });
    m_host.on(m_change, &QPushButton::clicked, [this]() { return press(2); });
    m_host.on(m_delete, &QPushButton::clicked, [this]() { return press(3); });
    m_host.on(m_select, &QPushButton::clicked, [this]() { return select(); });
    if (m_copy)
        m_host.on(m_copy, &QPushButton::clicked, [this]() { return copy(); });
    if (m_search)
        m_host.on(m_search, &QPushButton::clicked, [this]() { return search(); });
    if (m_filter)
        m_host.on(m_filter, &QPushButton::clicked, [this]() { toggleFilter(); });
    m_host.on(m_close, &QPushButton::clicked, [this]() { return closeBrowse(); });
    m_host.on(m_help, &QPushButton::clicked, [this]() {
        BrowseServices::instance().help(findChild<QWidget *>(QStringLiteral("?Help")),
                                        QStringLiteral("BUTTON"), QStringLiteral("?Help"),
                                        m_declaration.procedure);
    });

    // Changes of tab made by start() are muted by m_synchronising; without that the restored tab
    // would be selected before the first fill has run.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        if (m_started && !m_synchronising)
            m_host.run([this, tab]() { selectTab(tab); });
    });
    // selectHighlighted() also changes the current row, so the flag is needed to stop a circle:
    // rowClicked() calls synchronise(), which sets the current row, which would arrive here again.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_synchronising && current.isValid())
                    m_host.run([this, row = current.row()]() { rowClicked(row); });
            });
    // The press that begins a double click has already moved the highlight through
    // currentRowChanged, so the action can work on the highlighted record without looking at the
    // index it is given.
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &) {
        if (m_model->rowCount() == 0)
            return;
        if (m_request == 4)
            m_host.run([this]() { return select(); });
        else
            m_host.run([this]() { return press(2); });
    });
    if (m_letters) {
        connect(m_letters, &QTabBar::currentChanged, this, [this](int letter) {
            if (m_started && !m_synchronising)
                m_host.run([this, letter]() { selectLetter(letter); });
        });
    }
    // A drag is carried out once, when the slider is let go, because a move to a new place means
    // reading a page. The handler below leaves SliderMove out for the same reason.
    connect(m_thumb, &QScrollBar::sliderReleased, this, [this]() {
        m_host.run([this]() {
            m_model->dragThumb(m_thumb->sliderPosition());
            synchronise();
        });
    });
    connect(m_thumb, &QScrollBar::actionTriggered, this, [this](int action) {
        if (m_synchronising || action == QAbstractSlider::SliderMove)
            return;
        // Steps of the bar are turned into the key with the same meaning, so the bar and the
        // keyboard share scroll(). A click in the trough below the slider, for instance, is a page
        // step and becomes Qt::Key_PageDown. Actions without a key give 0 and are dropped.
        const int key = action == QAbstractSlider::SliderSingleStepAdd   ? Qt::Key_Down
                        : action == QAbstractSlider::SliderSingleStepSub ? Qt::Key_Up
                        : action == QAbstractSlider::SliderPageStepAdd   ? Qt::Key_PageDown
                        : action == QAbstractSlider::SliderPageStepSub   ? Qt::Key_PageUp
                        : action == QAbstractSlider::SliderToMinimum     ? Qt::Key_Home
                        : action == QAbstractSlider::SliderToMaximum     ? Qt::Key_End
                                                                         : 0;
        if (key)
            m_host.run([this, key]() { scroll(key); });
    });

    // Keys that work wherever the focus is in the window.
    const std::pair<int, int> moves[] = {{Qt::Key_Down, 0},     {Qt::Key_Up, 0},
                                         {Qt::Key_PageDown, 0}, {Qt::Key_PageUp, 0},
                                         {Qt::Key_Home, 0},     {Qt::Key_End, 0}};
    // These keys go to scroll() rather than to the table's own cursor handling: the table knows
    // just the rows of the page, so past the last of them the model has to read on.
    for (const auto &[key, unused] : moves) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, key = key]() { m_host.run([this, key]() { scroll(key); }); });
    }
    const std::pair<int, int> presses[] = {{Qt::Key_F2, 1}, {Qt::Key_F4, 2}, {Qt::Key_F6, 3}};
    // The shortcuts ask for a visible and enabled button, so a key does nothing where its button
    // is not shown. press() checks again with offered() before acting.
    for (const auto &[key, request] : presses) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, request = request]() {
            QPushButton *b = request == 1 ? m_insert : request == 2 ? m_change : m_delete;
            if (b->isVisible() && b->isEnabled())
                m_host.run([this, request]() { return press(request); });
        });
    }
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this]() {
        if (m_select->isVisible() && m_select->isEnabled())
            m_host.run([this]() { return select(); });
    });
    // Esc closes a lookup with answer 2, as "&Saída" does there; outside select mode only
    // a browse that asks for it (otherwise the key stays with the controls).
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Closes the window directly, without the hook and the reread of closeBrowse(). It is ignored
    // while a form or search is waiting, since that coroutine still has to resume in this panel.
    connect(m_escape, &QShortcut::activated, this, [this]() {
        if (!m_busy)
            m_host.close();
    });
    m_escape->setEnabled(m_request == 4 || m_declaration.escapeCloses);
    // One menu for the life of the panel; showPopup() empties and refills it at each opening, so
    // its items match the page and the request of that moment.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("?BrowsePopup"));
}

// Request 4 is select mode: Select becomes the default button and Esc closes. Its visibility does
// not depend on the request, just on the declaration. build() calls this with the request given to
// the constructor.
void BrowsePanel::setRequest(int request)
{
    m_request = request;
    if (m_escape)
        m_escape->setEnabled(request == 4 || m_declaration.escapeCloses);
    m_select->setVisible(m_declaration.selectButton);
    m_select->setDefault(request == 4);
    if (request != 4)
        m_select->setEnabled(false); // the rows and rights decide it in select mode
}

// The first fill. It must run once the window is open and the file taken, as procedure() does. The
// order matters: column format first, then the tab without its signal, then the first tab's page,
// then the tab used last, and the letter strip at the end because it searches in the order finally
// chosen.
void BrowsePanel::start()
{
    rt::ContextScope scope(m_host.context());
    if (m_declaration.onOpen)
        m_declaration.onOpen(*this);
    // The list format the user left, unless the design has changed since.
    ListFormat(m_declaration, m_list->horizontalHeader()).restore();
    // Stored from 1, used from 0. With four tabs, a stored 3 gives index 2; 0, 7 or a text that is
    // no number falls back to index 0, so an old setting cannot point past the declared tabs.
    const int savedTab = rt::getIni(iniSection,
                                    QStringLiteral("ktSelectedTab%1_%2_CurrentTab")
                                        .arg(m_declaration.iniNumber)
                                        .arg(m_declaration.procedure),
                                    QStringLiteral("1"), iniFile)
                             .toInt();
    const int tab = savedTab >= 1 && savedTab <= int(m_declaration.tabs.size()) ? savedTab - 1 : 0;
    // Set before the tab bar is touched, so m_synchronising alone is what keeps the signal of
    // setCurrentIndex() from running selectTab() here.
    m_started = true;
    m_synchronising = true;
    m_tabs->setCurrentIndex(tab);
    m_synchronising = false;
    // The first fill runs in the first tab's order: its top, or for a lookup the
    // record the caller holds in the buffer; the tab used last then shows that record.
    files::RecordBase &record = m_declaration.file->record();
    // A copy is taken first because filling the page loads other records into the same buffer,
    // which would wipe out the record the caller left there.
    const QByteArray callers = record.image();
    m_model->setTab(0);
    if (m_request == 4 && m_model->locatorField() >= 0) {
        // The locator field is known once the first tab is set, hence the exchange: keep what the
        // fill left in the buffer, put the caller's record in to read the field from it, then put
        // the fill's record back so the buffer agrees with the page again.
        const QByteArray first = record.image();
        record.setImage(callers);
        const Value wanted = FieldAccess::read(record, m_model->locatorField());
        record.setImage(first);
        m_model->locate(wanted);
    }
    // The position found in the first order is carried over, so the same record can be shown in
    // the order of the stored tab. Tab 0 is already on show and needs no second fill.
    if (tab != 0)
        m_model->setTab(tab, m_model->positionAt(m_model->highlighted()));
    showEntry();
    synchronise();
    if (m_letters) {
        // Restored as if chosen, after the order: the list moves to the letter.
        const int letter = storedTab(m_declaration, m_declaration.letterSheet);
        // Also stored from 1. A value of 0, or one past the end of the strip, leaves the list
        // where it is. The signal is muted and selectLetter() called directly so that the move
        // happens exactly once.
        if (letter >= 1 && letter <= m_letters->count()) {
            m_synchronising = true;
            m_letters->setCurrentIndex(letter - 1);
            m_synchronising = false;
            selectLetter(letter - 1);
            // Typing starts a string of its own.
            for (QString &typed : m_locatorTexts)
                typed.clear();
            m_locator->clear();
        }
    }
    m_list->setFocus();
}

// The ListFormat is made for the call from the declaration and the header as it stands, so the
// result reflects columns the user has just moved or resized. The next two methods work the same
// way.
QString BrowsePanel::formatKey() const
{
    return ListFormat(m_declaration, m_list->horizontalHeader()).key();
}

QString BrowsePanel::designedFormat() const
{
    return ListFormat(m_declaration, m_list->horizontalHeader()).designed();
}

QString BrowsePanel::currentFormat() const
{
    return ListFormat(m_declaration, m_list->horizontalHeader()).current();
}

// Writes once, and not before start() has restored the settings: until then the tab bar shows its
// initial tab, and saving that would overwrite the user's choice.
void BrowsePanel::saveSettings()
{
    if (m_settingsSaved || !m_started)
        return;
    m_settingsSaved = true;
    rt::putIni(iniSection,
               QStringLiteral("ktSelectedTab%1_%2_CurrentTab")
                   .arg(m_declaration.iniNumber)
                   .arg(m_declaration.procedure),
               QString::number(m_tabs->currentIndex() + 1), iniFile);
    // Stored from 1 like the tab; a strip with no current letter has index -1 and stores 0, which
    // start() skips.
    if (m_letters)
        storeTab(m_declaration, m_declaration.letterSheet, m_letters->currentIndex() + 1);
    ListFormat(m_declaration, m_list->horizontalHeader()).store();
}

// The position has to be taken before setTab() replaces the page. The strings of other tabs are
// kept; the one cleared belongs to the tab being entered.
void BrowsePanel::selectTab(int tab)
{
    // The highlighted record stays highlighted in the new order; that order's
    // locator starts empty.
    const qint64 at = m_model->positionAt(m_model->highlighted());
    if (tab >= 0 && tab < int(m_locatorTexts.size()))
        m_locatorTexts[size_t(tab)].clear();
    m_locator->clear();
    m_model->setTab(tab, at);
    showEntry();
    synchronise();
}

// Rereads the page around the highlighted record. It does nothing while m_busy is set, because the
// view is then closed and the buffer is in use by a form or search.
void BrowsePanel::refresh()
{
    if (m_busy || !m_started)
        return;
    rt::ContextScope scope(m_host.context());
    m_model->rebuild();
    synchronise();
}

// Brings in a record written while this browse was waiting. A list edited in place is left alone:
// its row is the form, and a refill would drop the blank row of an insert. An idle browse simply
// refreshes.
void BrowsePanel::showWrittenMeanwhile()
{
    if (!m_started || m_editor)
        return;
    if (!m_busy) {
        refresh();
        return;
    }
    files::DataFile &file = *m_declaration.file;
    rt::ContextScope scope(m_host.context());
    // The waiting form or search works with the file's current state, so that state is saved
    // before the view is opened and put back after it is closed. In between, the page is refilled
    // as usual. The end uses selectHighlighted() and not synchronise(), which would also run the
    // selection hook and redraw the detail from a buffer that now holds the form's record.
    const files::InstanceState kept = file.saveState();
    m_model->openView();
    m_model->rebuild();
    m_model->closeView();
    file.restoreState(kept);
    selectHighlighted();
}

// Reaches the browses in the windows of the current context that list this very DataFile object;
// the comparison is by address.
void BrowsePanel::showWrittenMeanwhile(files::DataFile &file)
{
    for (Window *window : WindowStack::of(rt::Context::current()).windows())
        for (BrowsePanel *browse : window->findChildren<BrowsePanel *>())
            if (browse->m_declaration.file == &file)
                browse->showWrittenMeanwhile();
}

// Gives an empty string while the model has no tab yet (-1); locatorEntry() gives null in the same
// case.
QString BrowsePanel::locatorText() const
{
    const int tab = m_model->tab();
    return tab >= 0 && tab < int(m_locatorTexts.size()) ? m_locatorTexts[size_t(tab)] : QString();
}

QLineEdit *BrowsePanel::locatorEntry() const
{
    const int tab = m_model->tab();
    return tab >= 0 && tab < int(m_entries.size()) ? m_entries[size_t(tab)] : nullptr;
}

// Exactly one entry can match, or none when the current tab has no entry line. Prompts follow
// their entry; an entry without a prompt is not in the map and gives null.
void BrowsePanel::showEntry()
{
    QLineEdit *current = locatorEntry();
    for (QLineEdit *entry : m_entries) {
        if (!entry)
            continue;
        entry->setVisible(entry == current);
        if (QLabel *prompt = m_entryPrompts.value(entry))
            prompt->setVisible(entry == current);
    }
}

// Searches for what was typed in an entry line. A signal from an entry whose tab is no longer
// current finds no entry here and ends, as does one that arrives during a form, from a disabled
// entry, or in an order without a locator field.
void BrowsePanel::entryAccepted(int tab)
{
    QLineEdit *entry = tab == m_model->tab() ? m_entries[size_t(tab)] : nullptr;
    if (!entry || m_busy || !entry->isEnabled() || m_model->locatorField() < 0)
        return;
    const QString text = entry->text();
    Value value;
    if (m_model->locatorIsText()) {
        // Blank text moves nothing. This also matters after a successful search: synchronise()
        // empties the entry and the focus goes to the list, so a signal caused by that change of
        // focus finds blank text and does not search again.
        if (text.trimmed().isEmpty())
            return;
        value = Value::string(text);
    } else {
        const rt::Picture picture =
            rt::Picture::parse(m_declaration.tabs[size_t(tab)].entry.picture);
        // Stays unset when a number or date picture cannot read the text. Without a usable picture
        // of those two kinds the text is read as a plain number.
        std::optional<rt::Decimal> typed;
        if (picture.isValid() && picture.kind() == rt::Picture::Kind::Number) {
            typed = picture.deformatNumber(text);
        } else if (picture.isValid() && picture.kind() == rt::Picture::Kind::Date) {
            // A date locator takes the day number of the date typed.
            if (const auto day = picture.deformatDate(text))
                typed = rt::Decimal(*day);
        } else {
            typed = Value::numberFromText(text);
        }
        if (!typed || typed->isZero())
            return; // zero, or nothing a number reads from, leaves the list where it is
        value = Value::number(*typed);
    }
    // Typing "AB" in the entry and then "C" on the list therefore searches for "ABC". For other
    // locators the entry's text is not kept.
    if (m_declaration.tabs[size_t(tab)].locator == LocatorKind::Incremental) {
        // The located value goes on as the string typed on the list.
        m_locatorTexts[size_t(tab)] =
            value.isNumber() ? Value::textFromNumber(value.toNumber()) : value.toText();
        m_locator->setText(m_locatorTexts[size_t(tab)]);
    }
    m_host.act(); // a search that runs
    m_model->locate(value);
    synchronise();
    m_list->setFocus();
}

// The key is read before the switch, while the old page still exists. With the highlight on key
// "M" and the next passing record at "P", the filtered page starts at "P". Without a highlighted
// row no key is given and the page starts at the top.
void BrowsePanel::toggleFilter()
{
    if (m_busy || !m_filter)
        return;
    rt::ContextScope scope(m_host.context());
    std::optional<Value> key;
    if (m_model->highlighted() >= 0) {
        m_model->regetHighlighted();
        key = m_model->keyAt(m_model->highlighted());
    }
    m_model->setFiltered(!m_model->filtered(), key);
    showFilterState();
    synchronise();
    m_list->setFocus();
}

void BrowsePanel::showFilterState()
{
    const bool on = m_model->filtered();
    m_filter->setText(on ? QStringLiteral("&Todos") : QStringLiteral("&Filtrados"));
    if (m_declaration.tagFilterIcons)
        m_filter->setIcon(BrowseServices::instance().icon(on ? QStringLiteral("SHOWALL.ICO")
                                                             : QStringLiteral("SHOWTAGS.ICO")));
}

// Hands over to the declared search window and takes its answer. m_busy is set before the wait so
// that keys and buttons refuse meanwhile. The highlighted record is read again first, so the
// search starts with it in the buffer, and then the view is closed.
QCoro::Task<> BrowsePanel::search()
{
    if (m_busy || !m_declaration.search)
        co_return;
    m_busy = true;
    m_model->regetHighlighted();
    m_model->closeView();
    const int answer = co_await m_declaration.search();
    // Cleared before anything else because toggleFilter() refuses to run while it is set. If the
    // window was closed during the wait, the page is left alone.
    m_busy = false;
    if (m_host.isClosed())
        co_return;
    if (answer == 13 && m_filter && !m_model->filtered()) {
        toggleFilter(); // shows what was tagged
        co_return;
    }
    // Answer 1 means the file now stands on the record chosen, and the page is filled around its
    // pointer; any other answer fills it around the record highlighted before.
    m_model->openView();
    if (answer == 1)
        m_model->rebuild(m_declaration.file->pointer());
    else
        m_model->rebuild();
    synchronise();
    m_list->setFocus();
}

// Enters the browse's own context, so it can be called from code running in another one; the model
// reads into that context's buffer. locateValues() does the same for several leading fields.
void BrowsePanel::locateValue(const files::expr::Value &value)
{
    rt::ContextScope scope(m_host.context());
    m_model->locate(value);
    synchronise();
}

void BrowsePanel::locateValues(const std::vector<files::expr::Value> &values)
{
    rt::ContextScope scope(m_host.context());
    m_model->locateStart(values);
    synchronise();
}

// Moves the list to a letter of the strip. A negative index (no current letter), an empty page and
// an order without a locator field are passed over.
void BrowsePanel::selectLetter(int letter)
{
    if (letter < 0 || m_model->rowCount() == 0 || m_model->locatorField() < 0)
        return;
    // With digit tabs the strip works with the first tab only; in the others it does not move the
    // list.
    if (m_declaration.digitTabs && m_model->tab() != 0)
        return;
    const QString text(stripCharacter(letter, m_declaration.digitTabs));
    // An incremental order takes the letter as its string, to be typed on from.
    const bool incremental =
        m_declaration.tabs[size_t(m_model->tab())].locator == LocatorKind::Incremental;
    m_locatorTexts[size_t(m_model->tab())] = incremental ? text : QString();
    m_locator->setText(incremental ? text : QString());
    // A text key takes the letter, a numeric key the letter's value (0: the top).
    m_model->locate(m_model->locatorIsText() ? Value::string(text)
                                             : Value::number(Value::numberFromText(text)));
    synchronise();
    // Comes after synchronise(), which empties the entry; set earlier, the letter would vanish
    // again.
    if (QLineEdit *entry = locatorEntry())
        entry->setText(text);
}

// Lays the detail controls out two to a line, with prompts in grid columns 0 and 2 and controls in
// 1 and 3. A field without options becomes a read-only line; one with options becomes a group of
// radio buttons showing which option the record holds.
void BrowsePanel::buildDetail(QBoxLayout *layout)
{
    if (m_declaration.detail.empty())
        return;
    auto *grid = new QGridLayout;
    int row = 0, column = 0;
    for (const BrowseDetail &d : m_declaration.detail) {
        QWidget *control = nullptr;
        const QString name = u'?' + m_declaration.file->fieldName(d.field);
        if (d.options.isEmpty()) {
            auto *edit = new QLineEdit(this);
            win::formcontrols::setReadOnly(edit, true);
            edit->setEnabled(!d.disabled);
            control = edit;
        } else {
            auto *group = new QGroupBox(this);
            auto *radios = new QHBoxLayout(group);
            radios->setContentsMargins(4, 0, 4, 0);
            for (const QString &option : d.options) {
                auto *radio = new QRadioButton(option, group);
                radio->setObjectName(name + u':' + option);
                radio->setEnabled(false); // shows the record, never filters
                radios->addWidget(radio);
            }
            // The group takes the focus, so the field inspection reaches it.
            group->setFocusPolicy(Qt::StrongFocus);
            control = group;
        }
        control->setObjectName(name);
        control->setToolTip(d.tip);
        if (!d.prompt.isEmpty())
            grid->addWidget(new QLabel(d.prompt, this), row, column);
        if (d.suffix.isEmpty()) {
            grid->addWidget(control, row, column + 1);
        } else {
            auto *cell = new QHBoxLayout;
            cell->addWidget(control, 1);
            auto *suffix = new QLabel(d.suffix, this);
            suffix->setObjectName(u'?' + d.suffix);
            cell->addWidget(suffix);
            grid->addLayout(cell, row, column + 1);
        }
        // Pushed in the order of the declaration, one control per detail, because showDetail()
        // pairs the two lists by index.
        m_detail.push_back(control);
        column = column == 0 ? 2 : 0;
        if (column == 0)
            ++row;
    }
    layout->addLayout(grid);
}

// Takes the values from the record buffer, not from the page's row, so the buffer has to hold the
// highlighted record; synchronise() sees to that by rereading it first. With an empty page the
// controls are blanked.
void BrowsePanel::showDetail()
{
    if (m_detail.empty())
        return;
    const bool rows = m_model->rowCount() > 0;
    files::RecordBase &record = m_declaration.file->record();
    for (size_t i = 0; i < m_detail.size(); ++i) {
        const BrowseDetail &d = m_declaration.detail[i];
        const QString value = rows ? FieldAccess::read(record, d.field).toText() : QString();
        if (auto *edit = qobject_cast<QLineEdit *>(m_detail[i])) {
            const rt::Picture picture = rt::Picture::parse(d.picture);
            edit->setText(picture.isValid() ? picture.format(value) : value.trimmed());
            // Shows the beginning of a long text, since setText() leaves the cursor, and so the
            // visible part, at the end.
            edit->setCursorPosition(0);
            continue;
        }
        for (auto *radio : m_detail[i]->findChildren<QRadioButton *>()) {
            // Qt does not let the checked button of an exclusive group be switched off by itself.
            // With options "S" and "N", going from a record with "S" to one with a blank would
            // otherwise leave "S" marked.
            radio->setAutoExclusive(false);
            radio->setChecked(radio->text() == value.trimmed());
            radio->setAutoExclusive(true);
        }
    }
}

// The buttons are reconsidered at once, so a change of rights takes effect without moving the
// highlight. Without an access name the rights are left as they were.
void BrowsePanel::reloadRights()
{
    if (!m_declaration.accessName.isEmpty())
        m_rights = BrowseServices::instance().rights(m_declaration.accessName);
    refreshButtons();
}

// Copies the highlight from the model to the table, the opposite way of rowClicked(). The flag is
// up throughout so that the table's signal is not taken for a click.
void BrowsePanel::selectHighlighted()
{
    m_synchronising = true;
    const int row = m_model->highlighted();
    if (row >= 0) {
        m_list->setCurrentIndex(m_model->index(row, 0));
        m_list->selectRow(row);
    } else {
        m_list->clearSelection();
    }
    m_thumb->setValue(m_model->thumb());
    // The bar is hidden when the rows do not fill the page: with 15 rows to a page, 9 rows hide it
    // and 15 show it.
    m_thumb->setVisible(m_model->rowCount() >= m_model->pageRows());
    m_synchronising = false;
}

// To be called after each change of page or highlight. The order counts: the reread fills the
// buffer that showDetail() uses, and refreshToolbar() copies the state that refreshButtons() has
// just set. The hook comes last and so sees the finished window.
void BrowsePanel::synchronise()
{
    selectHighlighted();
    const int row = m_model->highlighted();
    if (QLineEdit *entry = locatorEntry()) {
        // Empty for the next search; nothing to search on an empty list, unless the
        // order says otherwise.
        entry->clear();
        entry->setEnabled(row >= 0 ||
                          m_declaration.tabs[size_t(m_model->tab())].entryEnabledOnEmpty);
    }
    // The highlighted record in full, watched: the detail panel and the hooks see it.
    if (row >= 0 && !m_busy)
        m_model->regetHighlighted();
    refreshButtons();
    refreshToolbar();
    showDetail();
    if (m_declaration.onNewSelection)
        m_declaration.onNewSelection(*this);
}

// Combines three conditions: a row to work on, the right, and for Select the request. Insert needs
// no row, so an empty list can still get its first record.
void BrowsePanel::refreshButtons()
{
    const bool rows = m_model->rowCount() > 0;
    if (m_copy) // a copy adds a record
        m_copy->setEnabled(rows && allowed(m_declaration.copyRight ? m_declaration.copyRight
                                                                   : m_declaration.insertRight));
    m_insert->setEnabled(allowed(m_declaration.insertRight));
    m_change->setEnabled(rows && allowed(m_declaration.changeRight));
    m_delete->setEnabled(rows && allowed(m_declaration.deleteRight));
    m_select->setEnabled(m_request == 4 && (rows || m_declaration.selectEmpty) &&
                         allowed(m_declaration.selectRight));
    m_close->setEnabled(allowed(m_declaration.closeRight));
    m_help->setEnabled(allowed(m_declaration.helpRight));
}

// The toolbar is one object shared by the windows, so just the top window of its context may set
// it; a browse refreshed in the background would otherwise replace the state of the window in
// front.
void BrowsePanel::refreshToolbar()
{
    if (Window::topOf(m_host.context()) != &m_host)
        return;
    auto &t = RecordToolbar::instance();
    // offered() is used for insert and change because their buttons may be hidden on purpose while
    // the toolbar still offers them; delete and select go by the visible button. The codes are the
    // ones toolbar() receives back.
    if (m_declaration.setsUpdateToolbar) {
        t.set(2000, offered(m_insert) && m_insert->isEnabled(),
              QStringLiteral("Incluir novo registro"));
        t.setEnabled(2001, offered(m_change) && m_change->isEnabled());
        t.setEnabled(2002, m_delete->isVisible() && m_delete->isEnabled());
        t.setEnabled(2003, m_select->isVisible() && m_select->isEnabled());
    }
    t.set(2004, true, QStringLiteral("Ir para a última página"));
    t.set(2005, true, QStringLiteral("Ir para a primeira página"));
    t.set(2006, true, QStringLiteral("Ir para a próxima página"));
    t.set(2007, true, QStringLiteral("Ir para a página anterior"));
    t.set(2008, true, QStringLiteral("Ir para o próximo registro"));
    t.set(2009, true, QStringLiteral("Ir para o registro anterior"));
    t.setEnabled(2010, true);
    t.setEnabled(2011, false);
    t.setEnabled(2012, true);
}

// The common path of movement keys, scroll bar, wheel and toolbar. A key the model does not know
// as a move ends it with nothing changed.
void BrowsePanel::scroll(int key)
{
    // A move posted while the window opens finds no page and no order yet.
    if (m_busy || !m_started)
        return;
    rt::ContextScope scope(m_host.context()); // the view reads this context's buffers
    if (!m_model->move(key))
        return;
    const int tab = m_model->tab();
    // After typing "AB" and moving down, a typed "C" then searches for "C"; in an order without
    // this setting it continues the old string as "ABC".
    if (m_declaration.tabs[size_t(tab)].scrollClearsLocator) {
        m_locatorTexts[size_t(tab)].clear();
        m_locator->clear();
    }
    synchronise();
}

// synchronise() afterwards disables the buttons that need a row and blanks the detail.
void BrowsePanel::empty()
{
    if (m_busy || !m_started)
        return;
    rt::ContextScope scope(m_host.context());
    m_model->empty();
    synchronise();
}

// The table has already moved its selection, so the model is made to follow; synchronise() then
// rereads the record in full.
void BrowsePanel::rowClicked(int row)
{
    m_model->setHighlighted(row);
    synchronise();
}

// Takes a character typed on the list, or a backspace, according to the locator of the current
// order. A Step locator uses a single character and ignores backspace; an Incremental one collects
// a string and searches for the whole of it after each key, so "1" and then "2" on a numeric key
// search for 1 and then for 12. Other kinds ignore the key here.
void BrowsePanel::locatorKey(const QString &text, bool backspace)
{
    const int t = m_model->tab();
    if (t < 0 || m_model->locatorField() < 0)
        return;
    const BrowseTab &tab = m_declaration.tabs[size_t(t)];
    if (tab.locator == LocatorKind::Step) {
        if (!backspace && !text.isEmpty())
            stepKey(text.left(1));
        return;
    }
    if (tab.locator != LocatorKind::Incremental)
        return;
    QString &typed = m_locatorTexts[size_t(t)];
    if (backspace) {
        if (typed.isEmpty())
            return;
        typed.chop(1);
    } else {
        if (typed.size() >= locatorLimit)
            return; // further keys are ignored
        // The text of one key event can be longer than one character, so just what still fits is
        // added: with 28 characters present and 5 arriving, 2 are taken.
        typed += text.left(locatorLimit - typed.size());
    }
    m_locator->setText(typed);
    m_model->locate(m_model->locatorIsText() ? Value::string(typed)
                                             : Value::number(Value::numberFromText(typed)));
    synchronise();
}

// Goes to the records that begin with one character and steps through them when it is repeated.
// From "Santos", an "S" moves down to "Silva" and stops there; from the last name in "S" the step
// lands on another letter, so the search below returns to the first.
void BrowsePanel::stepKey(const QString &typed)
{
    const int t = m_model->tab();
    m_locatorTexts[size_t(t)] = typed;
    m_locator->setText(typed);
    const bool text = m_model->locatorIsText();
    // A case-sensitive text key compares as typed; the others in upper case.
    const bool upper = !text || m_model->locatorNoCase();
    const QString wanted = upper ? typed.toUpper() : typed;
    // Compares the first character only, reading a number through its text form. No highlighted
    // row counts as no match.
    auto begins = [&](int row) {
        if (row < 0)
            return false;
        const Value key = m_model->keyAt(row);
        const QString shown = key.isNumber() ? Value::textFromNumber(key.toNumber()) : key.toText();
        return (upper ? shown.left(1).toUpper() : shown.left(1)) == wanted;
    };
    const int row = m_model->highlighted();
    if (begins(row)) {
        // The same key again: the next record that begins with it, else the first.
        const qint64 before = m_model->positionAt(row);
        m_model->rowDown();
        const int next = m_model->highlighted();
        // At the end of the order the step down leaves the same record highlighted; the position
        // shows this, and the search from the first one takes over. A step that moved but left the
        // letter is also undone by that search.
        if (m_model->positionAt(next) != before && begins(next)) {
            synchronise();
            return;
        }
    }
    m_model->locate(text ? Value::string(wanted) : Value::number(Value::numberFromText(typed)));
    synchronise();
}

// Handles the list's keys, wheel, right button and changes of size before the table does.
// Returning true keeps the event from the table; events that are not consumed go on to it through
// the base class.
bool BrowsePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool rows = m_model->rowCount() > 0;
        switch (key->key()) {
        // With Enter as Tab these two do nothing on the list.
        case Qt::Key_Insert:
            if (!m_host.enterIsTab() && offered(m_insert) && m_insert->isEnabled())
                m_host.run([this]() { return press(1); });
            return true;
        case Qt::Key_Delete:
            if (!m_host.enterIsTab() && rows && m_delete->isVisible() && m_delete->isEnabled())
                m_host.run([this]() { return press(3); });
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Ctrl+Enter asks for a change even in select mode, where plain Enter chooses the
            // record. Outside select mode plain Enter changes it if the declaration says so, and
            // is swallowed otherwise.
            if (key->modifiers() & Qt::ControlModifier) {
                if (rows && m_change->isEnabled())
                    m_host.run([this]() { return press(2); });
                return true;
            }
            if (m_request == 4 && rows)
                m_host.run([this]() { return select(); });
            else if (m_declaration.enterChanges && rows && m_change->isEnabled())
                m_host.run([this]() { return press(2); });
            return true;
        case Qt::Key_Menu:
            // There is no mouse position with this key, so the menu opens near the top left corner
            // of the rows.
            showPopup(m_list->viewport()->mapToGlobal(QPoint(10, 10)));
            return true;
        case Qt::Key_Backspace:
            m_host.run([this]() { locatorKey(QString(), true); });
            return true;
        default:
            break;
        }
        const QString text = key->text();
        // Just printable text without Ctrl or Alt counts as typing, which leaves key combinations
        // to the shortcuts and the table. The declaration's hook is asked first and may take the
        // key for itself.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (m_declaration.onTypedKey && m_declaration.onTypedKey(*this, text))
                return true;
            // Typing goes to the entry of an entry locator; an incremental order with
            // an entry of its own keeps the keys for its string.
            QLineEdit *entry = locatorEntry();
            if (entry && m_declaration.tabs[size_t(m_model->tab())].locator != LocatorKind::Entry)
                entry = nullptr;
            if (entry && entry->isEnabled()) {
                if (!entry->hasFocus())
                    entry->clear();                    // a new search
                entry->setFocus(Qt::OtherFocusReason); // the entry takes the key and those after it
                entry->insert(text);
                return true;
            }
            m_host.run([this, text]() { locatorKey(text, false); });
            return true;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::Wheel) {
        // The page holds only the rows shown: the wheel reads on as the arrows do.
        if (const int key = wheelKey(static_cast<QWheelEvent *>(event)))
            m_host.run([this, key] { scroll(key); });
        return true;
    }
    if (watched == m_list->viewport() && event->type() == QEvent::ContextMenu) {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        const QModelIndex under = m_list->indexAt(menu->pos());
        // The row under the pointer becomes current first, and through currentRowChanged the
        // highlighted one, so the menu's items act on the row that was clicked.
        if (under.isValid() && under.row() != m_model->highlighted())
            m_list->setCurrentIndex(under);
        showPopup(menu->globalPos());
        return true;
    }
    // The page holds the rows drawn: a new height, or rows grown with a chosen font
    // (measured once the font's sizes are set), refill it.
    if (watched == m_list && m_started &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        m_host.run([this]() {
            const int rows = shownRows(m_list);
            // Many resizes do not change the number of whole rows, and those cause no reading.
            // While a form or search runs the view is closed, so the page cannot be refilled.
            if (rows == m_model->pageRows() || m_busy)
                return;
            m_model->setPageRows(rows);
            m_model->rebuild();
            synchronise();
        });
    }
    return QWidget::eventFilter(watched, event);
}

// Describes the popup as items divided by "|", where a leading "~" greys an item and "-" alone is
// a separator; showPopup() reads this form. With an empty page, update texts I, C and D and no
// further items, the result is "I|~C|~D|-|&Clique Aqui".
QString BrowsePanel::popupText() const
{
    // A list edited in place keeps its update keys off the popup.
    if ((!m_declaration.insertButton && !m_declaration.changeButton &&
         !m_declaration.deleteButton) ||
        m_declaration.insertChangeHidden)
        return QStringLiteral("&Clique Aqui");
    // Only an empty page greys items: the rights are the buttons' to check when pressed.
    const bool rows = m_model->rowCount() > 0;
    const QString change = rows ? QString() : QStringLiteral("~");
    const QString remove = change;
    // Copy needs a row; Select needs a row and select mode as well.
    const auto itemText = [&](BrowseMenuItem item) {
        if (item == BrowseMenuItem::Copy)
            return (rows ? QString() : QStringLiteral("~")) + m_declaration.copyMenuText;
        return (rows && m_request == 4 ? QString() : QStringLiteral("~")) +
               m_declaration.selectMenuText;
    };
    QString text;
    for (BrowseMenuItem item : m_declaration.leadingMenuItems)
        text += itemText(item) + u'|';
    text += m_declaration.insertMenuText + u'|' + change + m_declaration.changeMenuText + u'|' +
            remove + m_declaration.deleteMenuText + QStringLiteral("|-|");
    if (!m_declaration.menuItems.empty()) {
        QStringList own;
        for (BrowseMenuItem item : m_declaration.menuItems)
            own << itemText(item);
        text += own.join(u'|') + QStringLiteral("|-|");
    }
    return text + QStringLiteral("&Clique Aqui");
}

// Builds the menu from popupText() and gives each item a number, from which the action is worked
// out when it is chosen. The numbering relies on the order of that text: leading items, the three
// update requests, the declaration's own items, help.
void BrowsePanel::showPopup(const QPoint &where)
{
    m_popup->clear();
    const QStringList items = popupText().split(u'|');
    int number = 0;
    for (const QString &item : items) {
        if (item == u'-') {
            m_popup->addSeparator();
            continue;
        }
        // Separators are passed over before this, so they take no number.
        ++number;
        const bool disabled = item.startsWith(u'~');
        QAction *action = m_popup->addAction(disabled ? item.mid(1) : item);
        action->setEnabled(!disabled);
        const int choice = number;
        const bool updates = items.size() > 1; // else the only entry is the help
        const int leading = int(m_declaration.leadingMenuItems.size());
        // With one leading item and one own item, choices 1 to 6 are: leading, insert (2 - 1 = 1),
        // change, delete, own (5 - 4 - 1 = 0, the first of menuItems) and help, whose own is 1 and
        // so lies past the end of that list.
        const int own = choice - 4 - leading;
        connect(action, &QAction::triggered, this, [this, choice, own, leading, updates]() {
            const auto runItem = [this](BrowseMenuItem item) {
                if (item == BrowseMenuItem::Copy)
                    m_host.run([this]() { return copy(); });
                else
                    m_host.run([this]() { return select(); });
            };
            if (updates && choice <= leading)
                runItem(m_declaration.leadingMenuItems[size_t(choice - 1)]);
            else if (updates && choice - leading <= 3) {
                const int request = choice - leading;
                m_host.run([this, request]() { return press(request); });
            } else if (updates && own < int(m_declaration.menuItems.size()))
                runItem(m_declaration.menuItems[size_t(own)]);
            else
                BrowseServices::instance().help(m_list, QStringLiteral("LIST"),
                                                u'?' + m_declaration.listName,
                                                m_declaration.procedure);
        });
    }
    // Returns at once, and the choice comes later through the event loop; that is why the actions
    // keep their numbers by value.
    m_popup->popup(where);
}

// The gate for update requests from buttons, keys, popup and toolbar. The popup greys by rows
// alone, so the right to insert, change or delete is enforced here through the state of the
// button. Without a form or an editor there is nothing to run.
QCoro::Task<> BrowsePanel::press(int request)
{
    if (m_busy)
        co_return;
    QPushButton *b = request == 1 ? m_insert : request == 2 ? m_change : m_delete;
    if (!offered(b) || !b->isEnabled() || (!m_declaration.form && !m_editor))
        co_return;
    otherListsReread();
    co_await updateCall(request, false);
}

// Tells whether an action is available although its button may not be on screen: with
// insertChangeHidden, insert and change are left to the other ways in, and the hidden buttons
// still carry the enabled state.
bool BrowsePanel::offered(const QPushButton *button) const
{
    if (m_declaration.insertChangeHidden && (button == m_insert || button == m_change))
        return true;
    return button->isVisible();
}

// Runs the declaration's hook in this browse's context. Its callers run it before they read the
// highlighted record, so whatever the hook leaves in the buffers is replaced by that read.
void BrowsePanel::otherListsReread()
{
    if (m_declaration.beforeAction) {
        rt::ContextScope scope(m_host.context());
        m_declaration.beforeAction(*this);
    }
}

// An insert whose record is already filled: the highlighted record stays in the buffer and is not
// cleared.
QCoro::Task<> BrowsePanel::copy()
{
    if (m_busy || !m_copy || !m_copy->isEnabled() || (!m_declaration.form && !m_editor))
        co_return;
    otherListsReread();
    co_await updateCall(1, true);
}

// Goes straight to the update, without the button check and the hook that press() puts before it.
QCoro::Task<> BrowsePanel::updateCall(int request)
{
    co_await updateCall(request, false);
}

// Runs a form, or the in-place editor, for one request and goes on for as long as it ends with a
// toolbar code in ctx.solicitacaoVCR. primed says that an insert starts from the highlighted
// record instead of a blank one. The view is closed whenever the form has control and is opened
// just to move or refill the page.
QCoro::Task<> BrowsePanel::updateCall(int request, bool primed)
{
    files::DataFile &file = *m_declaration.file;
    rt::Context &ctx = m_host.context();
    m_busy = true;
    // Change, delete and copy start from a fresh read, not from the values kept in the page. If
    // the record cannot be read, the user is warned and the browse closes. A plain insert needs no
    // record and so works on an empty list.
    if ((request != 1 || primed) && !m_model->regetHighlighted()) {
        m_busy = false;
        co_await readError(35, file.label());
        co_return;
    }
    m_model->closeView();
    if (request == 1 && !primed) {
        file.getPosition(0);
        file.record().clear();
    }
    int answer = 2;
    // One round per record. For a change that ends with 2008: the page is refilled, the highlight
    // goes down one row, that record is read, and the form is called again on it. A round without
    // a code, or a closed window, ends the loop.
    for (;;) {
        ctx.solicitacaoVCR = 0;
        if (m_editor) {
            // The row itself is the form; an insert edits a new blank row.
            const int row = request == 1 ? m_model->insertBlankRow(m_model->highlighted() + 1)
                                         : m_model->highlighted();
            m_synchronising = true; // the buffer holds the record being edited
            m_list->setCurrentIndex(m_model->index(row, 0));
            m_list->selectRow(row);
            m_synchronising = false;
            answer = co_await runInPlaceRequest(m_declaration, *m_editor, row, request);
        } else {
            answer = co_await call(request, m_declaration.form);
        }
        int vcr = ctx.solicitacaoVCR;
        if (vcr == 0 || m_host.isClosed())
            break;
        // Asking for a new record during a change turns the request into an insert and the code
        // into 2008, so the branch below blanks the buffer and calls the form for the new record.
        if (vcr == 2000) {
            if (request == 2)
                request = 1;
            vcr = 2008;
        }
        if (vcr == 2008 && request == 1) {
            if (m_editor && answer == 1) {
                // The row just added shows before the next one is typed.
                m_model->openView();
                m_model->rebuild(file.pointer());
                m_model->closeView();
            }
            // Further inserts start blank, including those that follow a copy: only the first
            // round keeps the copied values.
            file.getPosition(0);
            file.record().clear();
            continue;
        }
        const int key = vcr == 2008   ? Qt::Key_Down
                        : vcr == 2009 ? Qt::Key_Up
                        : vcr == 2004 ? Qt::Key_End
                        : vcr == 2005 ? Qt::Key_Home
                        : vcr == 2006 ? Qt::Key_PageDown
                        : vcr == 2007 ? Qt::Key_PageUp
                                      : 0;
        if (key) {
            // A record the form just wrote shows as written when the page moves.
            m_model->openView();
            m_model->rebuild();
            // scroll() refuses to work while m_busy is set, so the flag is lowered for that one
            // call, with the view open around it. The reread afterwards loads the record for the
            // next round and has to come before the view closes; if it fails, the loop ends.
            m_busy = false;
            scroll(key);
            m_busy = true;
            const bool read = m_model->regetHighlighted();
            m_model->closeView();
            if (!read)
                break;
        }
    }
    // Leaves no button code behind in the context once the loop is over.
    ctx.solicitacaoVCR = 0;
    m_busy = false;
    if (m_host.isClosed())
        co_return;
    m_model->openView();
    // After a written insert or change the page is filled around the file's pointer, which stands
    // on that record and may lie well away from the old page. In the remaining cases the
    // highlighted record is the centre.
    if ((request == 1 || request == 2) && answer == 1) {
        m_model->rebuild(file.pointer());
    } else {
        // The deleted row leaves the page first, so that rebuild() does not centre on a record
        // that is gone.
        if (request == 3 && answer == 1)
            m_model->removeHighlighted();
        m_model->rebuild();
    }
    synchronise();
    m_list->setFocus();
}

// Chooses the highlighted record for the caller. The result is the record buffer plus response 1,
// so the record is read again in full before the window closes, after the hook has run.
QCoro::Task<> BrowsePanel::select()
{
    // A browse without Select (the audit windows) chooses nothing, whatever the request.
    if (m_busy || m_request != 4 || !m_declaration.selectButton ||
        !allowed(m_declaration.selectRight))
        co_return;
    if (m_model->rowCount() == 0) {
        // Where the declaration allows choosing from an empty list, the choice is a cleared record
        // and still counts as response 1.
        if (!m_declaration.selectEmpty)
            co_return;
        m_declaration.file->record().clear();
        m_response = 1;
        m_host.close();
        co_return;
    }
    otherListsReread();
    if (!m_model->regetHighlighted()) {
        co_await readError(35, m_declaration.file->label());
        co_return;
    }
    m_response = 1;
    m_host.close();
}

// Leaves with 2 in select mode, meaning nothing was chosen, and 1 otherwise. The outcome of the
// reread is not looked at: the window closes even when the record is gone. The response is set
// before the close because procedure() reads it once the wait ends.
QCoro::Task<> BrowsePanel::closeBrowse()
{
    if (m_busy)
        co_return;
    otherListsReread();
    m_model->regetHighlighted();
    m_response = m_request == 4 ? 2 : 1;
    m_host.close();
}

// Carries out a toolbar code posted to the window, through the same methods as the buttons and
// keys.
QCoro::Task<> BrowsePanel::toolbar(int button)
{
    // While a row is being edited the code ends the edit with answer 1 instead of acting on the
    // list. Insert and next (2000 and 2008) are accepted in any case, the other moves just when
    // the editor allows them; the remaining codes are ignored until the edit is over.
    if (m_editor && m_editor->editing()) {
        // Save and move, as a form would take them.
        if (button == 2000 || button == 2008 ||
            (m_editor->movesBack() && button >= 2004 && button <= 2009))
            m_editor->finish(1, button);
        co_return;
    }
    switch (button) {
    case 2000:
        co_await press(1);
        break;
    case 2001:
        co_await press(2);
        break;
    case 2002:
        co_await press(3);
        break;
    case 2003:
        // Checked here because select() goes by the request and the rights and does not look at
        // the button.
        if (m_select->isVisible() && m_select->isEnabled())
            co_await select();
        break;
    case 2004:
        scroll(Qt::Key_End);
        break;
    case 2005:
        scroll(Qt::Key_Home);
        break;
    case 2006:
        scroll(Qt::Key_PageDown);
        break;
    case 2007:
        scroll(Qt::Key_PageUp);
        break;
    case 2008:
        scroll(Qt::Key_Down);
        break;
    case 2009:
        scroll(Qt::Key_Up);
        break;
    case 2010:
        m_list->setFocus();
        break;
    case 2012:
        BrowseServices::instance().help(findChild<QWidget *>(QStringLiteral("?Help")),
                                        QStringLiteral("BUTTON"), QStringLiteral("?Help"),
                                        m_declaration.procedure);
        break;
    default:
        break;
    }
    refreshToolbar();
}

// Warns and then closes the window. The text is taken by value because a coroutine can outlive its
// caller's string once it has been suspended; viewError() does so too.
QCoro::Task<> BrowsePanel::readError(int code, QString text)
{
    co_await BrowseServices::instance().warning(35, m_declaration.file->label(), text);
    m_host.close();
}

// Unlike readError() this leaves the window open, with the page empty.
QCoro::Task<> BrowsePanel::viewError(int code, QString text)
{
    co_await BrowseServices::instance().warning(36, text, QString());
}

// Runs a whole browse and returns when its window has closed. The response goes back through the
// ProcedureScope, which also brought the request in. If the file cannot be taken, no window is
// made and there is nothing to release.
QCoro::Task<> BrowsePanel::procedure(const BrowseDeclaration &declaration)
{
    ProcedureScope scope(declaration.procedure);
    files::expr::BindScope names;
    auto &services = BrowseServices::instance();
    const bool taken = co_await services.take(*declaration.file);
    if (!taken)
        co_return;
    {
        // The inner block makes sure that window, panel and model, with their view of the file,
        // are destroyed before the file is released.
        PanelWindow window;
        window.setObjectName(declaration.procedure);
        // The panel is a child of the window and yet a local variable. Declared after the window,
        // it is destroyed before it and leaves its list of children, so Qt does not delete it a
        // second time.
        BrowsePanel panel(declaration, scope.request(), window);
        (new QVBoxLayout(&window))->addWidget(&panel);
        // Toolbar presses arrive as posted events; codes outside the toolbar's range are left to
        // others. Connected before the window opens, so that none is missed.
        QObject::connect(&window, &Window::posted, &window, [&window, &panel](int event) {
            if (event >= RecordToolbar::first && event <= RecordToolbar::last)
                window.run([&panel, event]() { return panel.toolbar(event); });
        });
        openAsChild(window);
        scope.enqueue();
        // Comes after the opening, when the table has its real size, and before the wait, during
        // which the user works with the list.
        panel.start();
        co_await window.closed();
        // Has to run while the panel still exists, since it reads the tab, the letter and the
        // columns from the widgets.
        panel.saveSettings();
        scope.response = panel.response();
    }
    services.release(*declaration.file);
}

} // namespace win
