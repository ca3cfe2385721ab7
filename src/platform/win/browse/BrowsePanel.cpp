#include "platform/win/browse/BrowsePanel.h"

#include "platform/files/DataFile.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/rt/Ini.h"
#include "platform/win/Frame.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/GroupedHeader.h"
#include "platform/win/browse/HelpKey.h"
#include "platform/win/browse/LetterStrip.h"
#include "platform/win/browse/ListFormat.h"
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

namespace {

const QString iniFile = QStringLiteral("GALVERO.INI");
const QString iniSection = QStringLiteral("Preferences");

// The incremental locator keeps at most this many characters.
constexpr int locatorLimit = 30;

// The numeric value of a locator text: its leading number, 0 when it starts otherwise.
files::expr::Value numericLocator(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed.at(end).isDigit() && trimmed.at(end).unicode() < 128)
        ++end;
    const auto number = rt::Decimal::parse(end == 0 ? QStringLiteral("0") : trimmed.left(end));
    return files::expr::Value::number(number.value_or(rt::Decimal()));
}

} // namespace

BrowsePanel::BrowsePanel(const BrowseDeclaration &declaration, int request, Window &host)
    : QWidget(&host), m_declaration(declaration), m_host(host), m_request(request),
      m_model(new BrowseModel(declaration, this))
{
    host.setWindowTitle(declaration.title);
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
        m_letters = createLetterStrip(m_declaration.letterSheet, this);
        layout->addWidget(m_letters);
    }

    auto *listRow = new QHBoxLayout;
    m_list = new QTableView(this);
    m_list->setObjectName(u'?' + m_declaration.listName);
    m_list->setModel(m_model);
    QStringList groups;
    for (const BrowseColumn &column : m_declaration.columns)
        groups << column.group;
    if (std::any_of(groups.cbegin(), groups.cend(), [](const QString &g) { return !g.isEmpty(); }))
        m_list->setHorizontalHeader(new GroupedHeader(groups, m_list));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setSectionsMovable(true);
    m_list->horizontalHeader()->setStretchLastSection(false);
    m_list->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    const int rowHeight = m_list->verticalHeader()->defaultSectionSize();
    m_list->setMinimumHeight(rowHeight * m_declaration.rows +
                             m_list->horizontalHeader()->sizeHint().height() + 4);
    int width = 4;
    for (size_t i = 0; i < m_declaration.columns.size(); ++i) {
        m_list->setColumnWidth(int(i), m_declaration.columns[i].width);
        width += m_declaration.columns[i].width;
    }
    m_list->setMinimumWidth(std::min(width, 900));
    listRow->addWidget(m_list, 1);
    m_thumb = new QScrollBar(Qt::Vertical, this);
    m_thumb->setObjectName(QStringLiteral("?BrowseThumb"));
    m_thumb->setRange(0, 100);
    m_thumb->setPageStep(10);
    listRow->addWidget(m_thumb);
    layout->addLayout(listRow);

    m_locator = new QLabel(this);
    m_locator->setObjectName(QStringLiteral("?Locator"));
    layout->addWidget(m_locator);
    buildDetail(layout);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const char *text, const char *tip) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_select = button("?Select", "&Este", "Seleciona o Item Iluminado");
    buttons->addStretch();
    if (m_declaration.copyButton)
        m_copy = button("?Copy", "&Copia", "Copia o Registro Iluminado");
    m_insert = button("?Insert", "F2 Inclui", "Inclui Informações");
    m_change = button("?Change", "F4 Altera", "Altera Informações");
    m_delete = button("?Delete", "F6 Exclui", "Exclui Informações");
    buttons->addStretch();
    m_close = button("?Close", "&Saída", "Fecha Esta Tela");
    if (!m_declaration.closeText.isEmpty())
        m_close->setText(m_declaration.closeText);
    m_help = button("?Help", "&Ajuda", "Ajuda desta Tela");
    m_help->setVisible(m_declaration.helpButton);
    layout->addLayout(buttons);
    setRequest(m_request);
    m_insert->setVisible(m_declaration.insertButton);
    m_change->setVisible(m_declaration.changeButton);
    m_delete->setVisible(m_declaration.deleteButton);

    m_host.on(m_insert, &QPushButton::clicked, [this]() { return press(1); });
    m_host.on(m_change, &QPushButton::clicked, [this]() { return press(2); });
    m_host.on(m_delete, &QPushButton::clicked, [this]() { return press(3); });
    m_host.on(m_select, &QPushButton::clicked, [this]() { return select(); });
    if (m_copy)
        m_host.on(m_copy, &QPushButton::clicked, [this]() { return copy(); });
    m_host.on(m_close, &QPushButton::clicked, [this]() { return closeBrowse(); });
    m_host.on(m_help, &QPushButton::clicked, [this]() {
        BrowseServices::instance().help(findChild<QWidget *>(QStringLiteral("?Help")),
                                        QStringLiteral("BUTTON"), QStringLiteral("?Help"),
                                        m_declaration.procedure);
    });

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        if (m_started && !m_synchronising)
            m_host.run([this, tab]() { selectTab(tab); });
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_synchronising && current.isValid())
                    m_host.run([this, row = current.row()]() { rowClicked(row); });
            });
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
    connect(m_thumb, &QScrollBar::sliderReleased, this, [this]() {
        m_host.run([this]() {
            m_model->dragThumb(m_thumb->sliderPosition());
            synchronise();
        });
    });
    connect(m_thumb, &QScrollBar::actionTriggered, this, [this](int action) {
        if (m_synchronising || action == QAbstractSlider::SliderMove)
            return;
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
    for (const auto &[key, unused] : moves) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, key = key]() { m_host.run([this, key]() { scroll(key); }); });
    }
    const std::pair<int, int> presses[] = {{Qt::Key_F2, 1}, {Qt::Key_F4, 2}, {Qt::Key_F6, 3}};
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
    if (m_declaration.escapeCloses) {
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, [this]() {
            if (!m_busy)
                m_host.close();
        });
    }
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("?BrowsePopup"));
}

void BrowsePanel::setRequest(int request)
{
    m_request = request;
    m_select->setVisible(m_declaration.selectButton && request == 4);
    m_select->setDefault(request == 4);
}

void BrowsePanel::start()
{
    rt::ContextScope scope(m_host.context());
    if (m_declaration.onOpen)
        m_declaration.onOpen(*this);
    // The list format the user left, unless the design has changed since.
    ListFormat(m_declaration, m_list->horizontalHeader()).restore();
    const int savedTab = rt::getIni(iniSection,
                                    QStringLiteral("ktSelectedTab%1_%2_CurrentTab")
                                        .arg(m_declaration.iniNumber)
                                        .arg(m_declaration.procedure),
                                    QStringLiteral("1"), iniFile)
                             .toInt();
    const int tab = savedTab >= 1 && savedTab <= int(m_declaration.tabs.size()) ? savedTab - 1 : 0;
    m_started = true;
    m_synchronising = true;
    m_tabs->setCurrentIndex(tab);
    m_synchronising = false;
    files::RecordBase &record = m_declaration.file->record();
    const QByteArray callers = record.image();
    selectTab(tab);
    if (m_request == 4 && m_model->locatorField() >= 0 &&
        m_declaration.tabs[size_t(tab)].locator != LocatorKind::Incremental) {
        // A lookup opens on the record the caller holds in the buffer; an order with an
        // incremental locator clears its key field first, so it opens at the start.
        const QByteArray first = record.image();
        record.setImage(callers);
        const files::expr::Value wanted = FieldAccess::read(record, m_model->locatorField());
        record.setImage(first);
        m_model->locate(wanted);
        synchronise();
    }
    if (m_letters) {
        // Restored as if chosen, after the order: the list moves to the letter.
        const int letter = storedTab(m_declaration, m_declaration.letterSheet);
        if (letter >= 1 && letter <= m_letters->count()) {
            m_synchronising = true;
            m_letters->setCurrentIndex(letter - 1);
            m_synchronising = false;
            selectLetter(letter - 1);
        }
    }
    m_list->setFocus();
}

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
    if (m_letters)
        storeTab(m_declaration, m_declaration.letterSheet, m_letters->currentIndex() + 1);
    ListFormat(m_declaration, m_list->horizontalHeader()).store();
}

void BrowsePanel::selectTab(int tab)
{
    m_locatorText.clear();
    m_locator->clear();
    m_model->setTab(tab);
    synchronise();
}

void BrowsePanel::refresh()
{
    if (m_busy || !m_started)
        return;
    rt::ContextScope scope(m_host.context());
    m_locatorText.clear();
    m_locator->clear();
    m_model->rebuild();
    synchronise();
}

void BrowsePanel::locateValue(const files::expr::Value &value)
{
    rt::ContextScope scope(m_host.context());
    m_model->locate(value);
    synchronise();
}

void BrowsePanel::selectLetter(int letter)
{
    if (letter < 0 || m_model->tab() < 0 || m_model->rowCount() == 0)
        return;
    if (m_declaration.tabs[size_t(m_model->tab())].locator == LocatorKind::Incremental) {
        // The letter becomes the order's locator text, located as if typed.
        m_locatorText = QString(QChar(u'A' + letter));
        locateOnText();
        return;
    }
    if (m_model->tab() != m_declaration.alphabetTab)
        return;
    m_locatorText.clear();
    m_locator->clear();
    m_model->locate(files::expr::Value::string(QString(QChar(u'A' + letter))));
    synchronise();
}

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
            edit->setReadOnly(true);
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
            control = group;
        }
        control->setObjectName(name);
        control->setToolTip(d.tip);
        if (!d.prompt.isEmpty())
            grid->addWidget(new QLabel(d.prompt, this), row, column);
        grid->addWidget(control, row, column + 1);
        m_detail.push_back(control);
        column = column == 0 ? 2 : 0;
        if (column == 0)
            ++row;
    }
    layout->addLayout(grid);
}

void BrowsePanel::showDetail()
{
    if (m_detail.empty())
        return;
    const bool rows = m_model->rowCount() > 0;
    if (rows && !m_busy)
        m_model->regetHighlighted(); // the panel shows fields the row does not carry
    files::RecordBase &record = m_declaration.file->record();
    for (size_t i = 0; i < m_detail.size(); ++i) {
        const BrowseDetail &d = m_declaration.detail[i];
        const QString value = rows ? FieldAccess::read(record, d.field).toText() : QString();
        if (auto *edit = qobject_cast<QLineEdit *>(m_detail[i])) {
            const rt::Picture picture = rt::Picture::parse(d.picture);
            edit->setText(picture.isValid() ? picture.format(value) : value.trimmed());
            edit->setCursorPosition(0);
            continue;
        }
        for (auto *radio : m_detail[i]->findChildren<QRadioButton *>()) {
            radio->setAutoExclusive(false);
            radio->setChecked(radio->text() == value.trimmed());
            radio->setAutoExclusive(true);
        }
    }
}

void BrowsePanel::reloadRights()
{
    if (!m_declaration.accessName.isEmpty())
        m_rights = BrowseServices::instance().rights(m_declaration.accessName);
    refreshButtons();
}

void BrowsePanel::synchronise()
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
    m_synchronising = false;
    refreshButtons();
    refreshToolbar();
    showDetail();
    if (m_declaration.onNewSelection)
        m_declaration.onNewSelection(*this);
}

void BrowsePanel::refreshButtons()
{
    const bool rows = m_model->rowCount() > 0;
    if (m_copy) // a copy adds a record
        m_copy->setEnabled(rows && allowed(m_declaration.insertRight));
    m_insert->setEnabled(allowed(m_declaration.insertRight));
    m_change->setEnabled(rows && allowed(m_declaration.changeRight));
    m_delete->setEnabled(rows && allowed(m_declaration.deleteRight));
    m_select->setEnabled(rows);
}

void BrowsePanel::refreshToolbar()
{
    if (Window::topOf(m_host.context()) != &m_host)
        return;
    auto &t = RecordToolbar::instance();
    t.setEnabled(2000, m_insert->isVisible() && m_insert->isEnabled());
    t.setEnabled(2001, m_change->isVisible() && m_change->isEnabled());
    t.setEnabled(2002, m_delete->isVisible() && m_delete->isEnabled());
    t.setEnabled(2003, m_select->isVisible() && m_select->isEnabled());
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

void BrowsePanel::scroll(int key)
{
    if (m_busy)
        return;
    rt::ContextScope scope(m_host.context()); // the view reads this context's buffers
    if (!m_model->move(key))
        return;
    synchronise();
}

void BrowsePanel::rowClicked(int row)
{
    m_model->setHighlighted(row);
    synchronise();
}

void BrowsePanel::locatorKey(const QString &text, bool backspace)
{
    if (m_model->tab() < 0)
        return;
    const BrowseTab &tab = m_declaration.tabs[size_t(m_model->tab())];
    if (tab.locator == LocatorKind::None || m_model->locatorField() < 0)
        return;
    if (tab.locator == LocatorKind::Step) {
        if (backspace || text.isEmpty())
            return;
        m_locatorText = text.left(1);
        locateStep();
        return;
    }
    if (m_model->rowCount() == 0)
        return; // an empty list keeps no locator text
    if (backspace) {
        if (m_locatorText.isEmpty())
            return;
        m_locatorText.chop(1);
    } else {
        m_locatorText = (m_locatorText + text).left(locatorLimit);
    }
    locateOnText();
}

void BrowsePanel::locateStep()
{
    m_locator->setText(m_locatorText);
    using files::expr::Value;
    Value value;
    if (m_model->locatorIsText()) {
        value = Value::string(m_locatorText);
    } else {
        const auto number = rt::Decimal::parse(m_locatorText.trimmed());
        if (!number)
            return; // a letter in a numeric order locates nothing
        value = Value::number(*number);
    }
    m_model->locate(value);
    synchronise();
}

void BrowsePanel::locateOnText()
{
    m_locator->setText(m_locatorText);
    // The key field takes the text (cut to the field) or its numeric value, and the
    // list goes to the first record at or after it.
    const files::expr::Value value =
        m_model->locatorIsText()
            ? files::expr::Value::string(m_locatorText.left(m_model->locatorWidth()))
            : numericLocator(m_locatorText);
    m_model->locate(value);
    synchronise();
}

bool BrowsePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool rows = m_model->rowCount() > 0;
        switch (key->key()) {
        case Qt::Key_Insert:
            if (m_insert->isVisible() && m_insert->isEnabled())
                m_host.run([this]() { return press(1); });
            return true;
        case Qt::Key_Delete:
            if (rows && m_delete->isVisible() && m_delete->isEnabled())
                m_host.run([this]() { return press(3); });
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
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
            showPopup(m_list->viewport()->mapToGlobal(QPoint(10, 10)));
            return true;
        case Qt::Key_Backspace:
            m_host.run([this]() { locatorKey(QString(), true); });
            return true;
        default:
            break;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (m_declaration.onTypedKey && m_declaration.onTypedKey(*this, text))
                return true;
            m_host.run([this, text]() { locatorKey(text, false); });
            return true;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::ContextMenu) {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        const QModelIndex under = m_list->indexAt(menu->pos());
        if (under.isValid() && under.row() != m_model->highlighted())
            m_list->setCurrentIndex(under);
        showPopup(menu->globalPos());
        return true;
    }
    if (watched == m_list && event->type() == QEvent::Resize && m_started) {
        const int rowHeight = m_list->verticalHeader()->defaultSectionSize();
        const int rows = std::max(1, (m_list->viewport()->height()) / std::max(rowHeight, 1));
        if (rows != m_model->pageRows() && !m_busy) {
            m_host.run([this, rows]() {
                m_model->setPageRows(rows);
                m_model->rebuild();
                synchronise();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString BrowsePanel::popupText() const
{
    if (!m_declaration.insertButton && !m_declaration.changeButton && !m_declaration.deleteButton)
        return QStringLiteral("&Clique Aqui");
    const bool rows = m_model->rowCount() > 0;
    const QString change = rows && m_change->isEnabled() ? QString() : QStringLiteral("~");
    const QString remove = rows && m_delete->isEnabled() ? QString() : QStringLiteral("~");
    const QString insert = m_insert->isEnabled() ? QString() : QStringLiteral("~");
    QString text = insert + QStringLiteral("F2 Inclui|") + change + QStringLiteral("F4 Altera|") +
                   remove + QStringLiteral("F6 Exclui|-|");
    if (!m_declaration.menuItems.empty()) {
        QStringList own;
        for (BrowseMenuItem item : m_declaration.menuItems) {
            if (item == BrowseMenuItem::Copy)
                own << (rows ? QString() : QStringLiteral("~")) + QStringLiteral("Copia");
            else
                own << (rows && m_request == 4 ? QString() : QStringLiteral("~")) +
                           QStringLiteral("F5 Este");
        }
        text += own.join(u'|') + QStringLiteral("|-|");
    }
    return text + QStringLiteral("&Clique Aqui");
}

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
        ++number;
        const bool disabled = item.startsWith(u'~');
        QAction *action = m_popup->addAction(disabled ? item.mid(1) : item);
        action->setEnabled(!disabled);
        const int choice = number;
        const bool updates = items.size() > 1; // else the only entry is the help
        const int own = choice - 4;
        connect(action, &QAction::triggered, this, [this, choice, own, updates]() {
            if (updates && choice <= 3)
                m_host.run([this, choice]() { return press(choice); });
            else if (updates && own < int(m_declaration.menuItems.size()) &&
                     m_declaration.menuItems[size_t(own)] == BrowseMenuItem::Copy)
                m_host.run([this]() { return copy(); });
            else if (updates && own < int(m_declaration.menuItems.size()))
                m_host.run([this]() { return select(); });
            else
                BrowseServices::instance().help(m_list, QStringLiteral("LIST"),
                                                u'?' + m_declaration.listName,
                                                m_declaration.procedure);
        });
    }
    m_popup->popup(where);
}

QCoro::Task<> BrowsePanel::press(int request)
{
    if (m_busy)
        co_return;
    QPushButton *b = request == 1 ? m_insert : request == 2 ? m_change : m_delete;
    if (!b->isVisible() || !b->isEnabled() || !m_declaration.form)
        co_return;
    otherListsReread();
    co_await updateCall(request, false);
}

void BrowsePanel::otherListsReread()
{
    if (m_declaration.beforeAction) {
        rt::ContextScope scope(m_host.context());
        m_declaration.beforeAction(*this);
    }
}

QCoro::Task<> BrowsePanel::copy()
{
    if (m_busy || !m_copy || !m_copy->isEnabled() || !m_declaration.form)
        co_return;
    otherListsReread();
    co_await updateCall(1, true);
}

QCoro::Task<> BrowsePanel::updateCall(int request)
{
    co_await updateCall(request, false);
}

QCoro::Task<> BrowsePanel::updateCall(int request, bool primed)
{
    files::DataFile &file = *m_declaration.file;
    rt::Context &ctx = m_host.context();
    m_busy = true;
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
    for (;;) {
        ctx.solicitacaoVCR = 0;
        answer = co_await call(request, m_declaration.form);
        int vcr = ctx.solicitacaoVCR;
        if (vcr == 0 || m_host.isClosed())
            break;
        if (vcr == 2000) {
            if (request == 2)
                request = 1;
            vcr = 2008;
        }
        if (vcr == 2008 && request == 1) {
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
            m_busy = false;
            scroll(key);
            m_busy = true;
            const bool read = m_model->regetHighlighted();
            m_model->closeView();
            if (!read)
                break;
        }
    }
    ctx.solicitacaoVCR = 0;
    m_busy = false;
    if (m_host.isClosed())
        co_return;
    m_model->openView();
    if ((request == 1 || request == 2) && answer == 1) {
        m_model->rebuild(file.pointer());
    } else {
        if (request == 3 && answer == 1)
            m_model->removeHighlighted();
        m_model->rebuild();
    }
    synchronise();
    m_list->setFocus();
}

QCoro::Task<> BrowsePanel::select()
{
    if (m_busy || m_request != 4 || m_model->rowCount() == 0)
        co_return;
    otherListsReread();
    if (!m_model->regetHighlighted()) {
        co_await readError(35, m_declaration.file->label());
        co_return;
    }
    m_response = 1;
    m_host.close();
}

QCoro::Task<> BrowsePanel::closeBrowse()
{
    if (m_busy)
        co_return;
    otherListsReread();
    m_model->regetHighlighted();
    m_response = m_request == 4 ? 2 : 1;
    m_host.close();
}

QCoro::Task<> BrowsePanel::toolbar(int button)
{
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
        if (m_select->isVisible())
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

QCoro::Task<> BrowsePanel::readError(int code, QString text)
{
    co_await BrowseServices::instance().warning(35, m_declaration.file->label(), text);
    m_host.close();
}

QCoro::Task<> BrowsePanel::viewError(int code, QString text)
{
    co_await BrowseServices::instance().warning(36, text, QString());
}

QCoro::Task<> BrowsePanel::procedure(const BrowseDeclaration &declaration)
{
    ProcedureScope scope(declaration.procedure);
    files::expr::BindScope names;
    auto &services = BrowseServices::instance();
    const bool taken = co_await services.take(*declaration.file);
    if (!taken)
        co_return;
    {
        PanelWindow window;
        window.setObjectName(declaration.procedure);
        BrowsePanel panel(declaration, scope.request(), window);
        (new QVBoxLayout(&window))->addWidget(&panel);
        QObject::connect(&window, &Window::posted, &window, [&window, &panel](int event) {
            if (event >= RecordToolbar::first && event <= RecordToolbar::last)
                window.run([&panel, event]() { return panel.toolbar(event); });
        });
        openAsChild(window);
        scope.enqueue();
        panel.start();
        co_await window.closed();
        panel.saveSettings();
        scope.response = panel.response();
    }
    services.release(*declaration.file);
}

} // namespace win
