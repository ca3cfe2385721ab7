/*
 * Runs the forms that store a movement and, where declared, edit its items on a second tab. OK,
 * the items tab and the item calls all store through complete(). For a document, an insert posts
 * the header and turns the form to change mode with m_headerStored set, after which items can be
 * called. A change goes through storeChange(), where a pending cancellation comes before an
 * ordinary change. A posting result of 0 means stored; other results leave the form open, try
 * again or close it.
 */
#include "documents/MovementForm.h"

#include "shell/AuditKeys.h"
#include "shell/CloseCommand.h"
#include "shell/ProcedureWindow.h"
#include "stock/StockGlobals.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDigits.h"
#include "platform/win/EnterKey.h"
#include "platform/win/FocusOrigin.h"
#include "platform/win/Message.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/DependentList.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/FormPanel.h"
#include "platform/win/browse/RecordToolbar.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <map>
#include <utility>

namespace documents {

using files::expr::Value;

namespace {

// These are also the codes given to win::call(), the numbers itemButton() knows, and toolbar
// events 2000 to 2002 less 1999.
constexpr int insertRequest = 1;
constexpr int changeRequest = 2;
constexpr int deleteRequest = 3;

// The keys on the item list that press its buttons.
class ItemListKeys : public QObject
{
public:
    ItemListKeys(MovementForm &form, QObject *parent) : QObject(parent), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        int request = 0;
        if (key->key() == Qt::Key_Insert)
            request = insertRequest;
        else if (key->key() == Qt::Key_Delete)
            request = deleteRequest;
        // With Enter as Tab these two do nothing on the list (Enter moves on from it).
        if (request && m_form.window()->enterIsTab())
            return true;
        // Tested after the Enter-as-Tab exit above, so Ctrl+Enter asks for a change in both
        // keyboard modes.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier))
            request = changeRequest;
        if (!request)
            return QObject::eventFilter(watched, event);
        // The key counts as taken even when the button is disabled or hidden, so the table does
        // not act on it either.
        if (QPushButton *button = m_form.itemButton(request);
            button && button->isEnabled() && button->isVisible())
            button->click();
        return true;
    }

private:
    MovementForm &m_form;
};

// A read error closes the form; a view that will not open only warns.
QCoro::Task<> itemListWarning(win::FormPanel *closing, int number, QString text)
{
    // The text is a parameter by value, so it lives in the coroutine's frame while the message
    // waits.
    co_await win::BrowseServices::instance().warning(number, text, QString());
    if (closing)
        closing->finishWith(2);
}

} // namespace

// The map goes from request to title: 1 inserts, 2 changes, 6 views, and a delete has none. The
// kinds differ only in capitals and accents, so merging them would change what some forms show.
std::map<int, QString> movementTitles(FormKind kind)
{
    switch (kind) {
    case FormKind::Document:
        return {{1, QStringLiteral("Registro será Incluido")},
                {2, QStringLiteral("Registro será Alterado")},
                {6, QStringLiteral("Visualiza Registro")}};
    case FormKind::Item:
        return {{1, QStringLiteral("Registro será incluido")},
                {2, QStringLiteral("Registro será alterado")},
                {6, QStringLiteral("Visualiza Registro")}};
    case FormKind::Delivery:
        break;
    }
    return {{1, QStringLiteral("Registro será incluído")},
            {2, QStringLiteral("Registro será alterado")},
            {6, QStringLiteral("Visualiza Registro")}};
}

QString screenRightNames()
{
    // Two names and 30 more bars make 31 bars, so splitting on them gives 32 parts, the last 30
    // empty.
    return QStringLiteral("Access|Tela") + QString(30, u'|');
}

MovementFormParts::MovementFormParts(const MovementFormDeclaration &declaration)
    : movement(declaration)
{
    // movement is this form's own copy, so filling in defaults does not touch the caller's
    // declaration. Titles, close check and tabs that the declaration sets are kept.
    if (movement.form.titles.empty())
        movement.form.titles = movementTitles(movement.kind);
    if (movement.form.closeCheck == win::CloseCheck::None)
        movement.form.closeCheck = win::CloseCheck::AskAbandon;
    movement.form.finalPassLookups = false;
    movement.form.historyPerContext = movement.repeatPerContext;
    // buildItems() adds the items page after this one. The code below counts on index 0 being the
    // header and index 1 the items.
    if (movement.items && movement.form.tabs.isEmpty())
        movement.form.tabs = {QStringLiteral("F9   &1-Cabeçalho")};
}

// MovementFormParts has to be constructed before StandardForm, which is given movement.form with
// its defaults filled in.
MovementForm::MovementForm(const MovementFormDeclaration &declaration)
    : MovementFormParts(declaration), shell::StandardForm(movement.form)
{
    movement.form.okPressed = [this](win::FormPanel &) { return okPressed(); };
    // completeHeader() calls the same complete(), so a header is stored in one way whether OK or
    // the items ask for it.
    movement.form.complete = [this](win::FormPanel &) { return complete(); };
    if (movement.items) {
        ItemListDeclaration &items = *movement.items;
        win::BrowseTab &tab = items.list.tabs.front();
        // A list without a range field of its own is limited by the first item field. With list
        // number 7 and header field X the name becomes "BRW7::Sort1:Reset:X", the same name
        // buildItems() gives to m_lists.
        if (tab.rangeField.isEmpty() && !items.itemFields.isEmpty()) {
            tab.rangeField = items.itemFields.front();
            tab.rangeName = QStringLiteral("BRW%1::Sort1:Reset:%2")
                                .arg(items.listNumber)
                                .arg(items.headerFields.front());
        }
        // Asked at each reading and not now, because m_itemList gets its value only in
        // buildItems().
        tab.rangeValue = [this] { return m_lists.resetValue(m_itemList, 0); };
        addFile(*items.list.file);
    }
}

MovementForm::~MovementForm() = default;

void MovementForm::createControls(shell::ProcedureWindow &window)
{
    // The base goes first: the panel used from here on comes from it.
    StandardForm::createControls(window);
    win::FormPanel *form = panel();
    if (movement.cancelButton) {
        m_cancelButton = new QPushButton(&window);
        m_cancelButton->setObjectName(movement.cancelButtonName);
        setButton(m_cancelButton, QStringLiteral("F12 Cancela"), movement.cancelButtonTip,
                  QStringLiteral("cancela.ico"));
        // Keeps the button from becoming a dialog's default when it gets the focus, so Enter does
        // not start a cancellation.
        m_cancelButton->setAutoDefault(false);
        form->addButton(m_cancelButton);
        // This flag concerns the click only; F12 is bound below whatever it says.
        if (movement.cancelButtonActs)
            window.on(m_cancelButton, &QPushButton::clicked, [this]() { return cancelKey(); });
    }
    if (movement.items)
        buildItems(window);
    const auto bind = [&window](const QKeySequence &keys) {
        auto *shortcut = new QShortcut(keys, &window);
        // The keys work while the focus is in this window or a child of it, so two open forms do
        // not answer the same key.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        return shortcut;
    };
    // An F-key is an action of the window: the entry being typed in is taken first.
    const auto bindAction = [this, &window, &bind](const QKeySequence &keys, int code) {
        window.on(bind(keys), &QShortcut::activated, [this, code]() { return key(code); });
    };
    bindAction(QKeySequence(Qt::Key_F12), Qt::Key_F12);
    if (!movement.closeBox) { // taken: does nothing, and takes no entry
        // Esc still passes through key(), so a declared keyPressed can act on it.
        QObject::connect(bind(QKeySequence(Qt::Key_Escape)), &QShortcut::activated, &window,
                         [this, &window] { window.run([this]() { return key(Qt::Key_Escape); }); });
    }
    if (movement.items) {
        for (int k : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F6, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11})
            bindAction(QKeySequence(k), k);
    }
}

// Builds the items page, its buttons and its menu, then registers the list with m_lists, which
// ties its reading to the header's fields. createControls() calls it only when items are declared.
void MovementForm::buildItems(shell::ProcedureWindow &window)
{
    ItemListDeclaration &items = *movement.items;
    QTabWidget *sheet = panel()->sheet();
    m_itemsPage = new QWidget(sheet);
    auto *layout = new QVBoxLayout(m_itemsPage);
    m_items = new win::DependentList(items.list, items.keyColumn, window, m_itemsPage);
    layout->addWidget(m_items, 1);
    // These handlers are plain functions and cannot wait, so window.run() starts the warning as a
    // task. Passing the panel is what makes a read error close the form; the view error passes
    // nullptr.
    m_items->model().onReadError = [this, &window](int, const QString &) {
        const QString label = movement.items->list.file->label();
        win::FormPanel *form = panel();
        window.run([form, label]() { return itemListWarning(form, 35, label); });
    };
    m_items->model().onViewError = [&window](int, const QString &text) {
        window.run([text]() { return itemListWarning(nullptr, 36, text); });
    };
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto makeButton = [&](const char *name, const char *text, const char *tip,
                                const char *icon, int request) {
        auto *button = new QPushButton(m_itemsPage);
        button->setObjectName(QString::fromLatin1(name));
        // Text and tip hold accented letters and are read as UTF-8; the object and icon names are
        // plain ASCII.
        setButton(button, QString::fromUtf8(text), QString::fromUtf8(tip),
                  QString::fromLatin1(icon));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        window.on(button, &QPushButton::clicked, [this, request]() { return itemCall(request); });
        return button;
    };
    m_insertItem =
        makeButton("?Insert:2", "F2 Inclui", "Inclui Informações", "inclui.ico", insertRequest);
    m_changeItem =
        makeButton("?Change:2", "F4 Altera", "Altera Informações", "altera.ico", changeRequest);
    m_deleteItem =
        makeButton("?Delete:2", "F6 Exclui", "Exclui Informações", "exclui.ico", deleteRequest);
    layout->addLayout(buttons);
    sheet->addTab(m_itemsPage, QStringLiteral("F10   &2-Itens"));

    // The list's menu: the three buttons before its "&Clique Aqui".
    QMenu *popup = m_items->popup();
    // The first entry is the place to insert before. On an empty menu value(0) gives null, and Qt
    // then appends the actions.
    QAction *help = popup->actions().value(0);
    const QStringList texts = {QStringLiteral("F2-Inclui"), QStringLiteral("F4-Altera"),
                               items.deleteText};
    QList<QAction *> added;
    for (int i = 0; i < texts.size(); ++i) {
        QAction *action = new QAction(texts[i], popup);
        action->setObjectName(QStringLiteral("itemMenu%1").arg(i + 1));
        // Positions 0, 1 and 2 become requests 1, 2 and 3 and the names itemMenu1 to itemMenu3.
        // updateItemButtons() looks for the last two, so the order of the texts matters.
        const int request = i + 1;
        window.on(action, &QAction::triggered, [this, request]() -> QCoro::Task<> {
            // The button is asked, not the menu entry: updateItemButtons() does not switch the
            // insert entry, so a disabled insert button is caught here.
            if (QPushButton *button = itemButton(request); button && button->isEnabled())
                co_await itemCall(request);
        });
        added << action;
    }
    popup->insertActions(help, added);
    popup->insertSeparator(help);
    // The list is the filter's parent and deletes it. The filter refers to this form, so the form
    // must outlive the list.
    m_items->list()->installEventFilter(new ItemListKeys(*this, m_items->list()));
    win::setEnterMovesOn(m_items->list());
    QObject::connect(m_items->list(), &QTableView::doubleClicked, &window, [this, &window] {
        if (m_changeItem->isEnabled() && m_changeItem->isVisible())
            window.run([this]() { return itemCall(changeRequest); });
    });

    // The one related list of the form: the items of the header in the buffer.
    win::RelatedLists::List list;
    files::DataFile *header = movement.form.file;
    std::vector<int> fields;
    for (const QString &name : items.headerFields)
        fields.push_back(header->fieldIndex(name));
    // The field numbers are looked up once, but the values are read from the header's buffer at
    // each call, so the key follows what the buffer holds at that moment.
    list.parentKey = [header, fields] {
        std::vector<Value> key;
        for (int field : fields)
            key.push_back(win::FieldAccess::read(header->record(), field));
        return key;
    };
    list.visible = [this] { return panel()->sheet()->currentWidget() == m_itemsPage; };
    // Read from the opening on: OK and closing count the items of the header tab too.
    list.readsHidden = true;
    list.fromStart = [this] { m_items->refill(); };
    list.atBuffer = [this] { m_items->rebuildAround(0); };
    list.reget = [this] { m_items->regetHighlighted(); };
    // Name i belongs to headerFields[i], and itemCall() writes reset value i into itemFields[i].
    // Both declared lists must therefore keep the same order, and itemFields must not be the
    // longer one.
    QStringList names;
    for (const QString &field : items.headerFields)
        names << QStringLiteral("BRW%1::Sort1:Reset:%2").arg(items.listNumber).arg(field);
    rt::ContextScope scope(window.context());
    m_itemList = m_lists.add(list, names);

    // A click on the tab and F10 both arrive here, so the header is completed whichever way the
    // items are reached.
    QObject::connect(sheet, &QTabWidget::currentChanged, &window, [this, &window](int index) {
        if (index == 1)
            window.run([this]() { return itemsTabSelected(); });
    });
}

QCoro::Task<bool> MovementForm::prepare()
{
    // Refused before StandardForm::prepare() runs. The response 2 tells the caller that nothing
    // was done, where 1 stands for a stored record.
    if (request() == deleteRequest && movement.refusesDelete) {
        co_await win::BrowseServices::instance().warning(21, QString(), QString());
        setResponse(2);
        co_return false;
    }
    const bool open = co_await StandardForm::prepare();
    co_return open;
}

void MovementForm::opened()
{
    win::FocusOrigin::install();
    StandardForm::opened();
    // Read after the base has opened the form; becomeChange() and itemCall() put this title back
    // after they change the request.
    m_title = window()->windowTitle();
    refreshItems(false);
    // An insert later becomes a change in the same form; cancelKey() uses this to tell such a
    // record from one opened for change.
    m_openedAs = request();
    if (m_cancelButton)
        m_cancelButton->setEnabled(request() == changeRequest);
}

QCoro::Task<> MovementForm::windowShown()
{
    if (!movement.closeBox)
        shell::removeCloseCommand(window());
    co_await StandardForm::windowShown();
}

void MovementForm::gainedFocus()
{
    StandardForm::gainedFocus();
    // Back from a window of its own (the item form, a lookup, a message) the form stays
    // where it was; from another window it shows its first tab.
    // The opening's own activation finds the form on its first tab already.
    const bool back = std::exchange(m_focusGainedBefore, true);
    if (back && win::FocusOrigin::cameFrom(*window()) != &window()->context())
        panel()->sheet()->setCurrentIndex(0);
}

void MovementForm::refreshControls()
{
    StandardForm::refreshControls();
    // Before the opening the first load belongs to opened(). While the panel is accepting the list
    // is left alone, and completeInsert() or itemsShown() refreshes it afterwards.
    if (m_items && windowOpened() && !panel()->accepting())
        refreshItems(false);
}

void MovementForm::refreshItems(bool forced)
{
    if (!m_items)
        return;
    rt::ContextScope scope(window()->context());
    // The load count tells whether refresh() really read the list: if it goes from 3 to 4,
    // afterLoad runs; if it stays at 3, only the buttons are updated.
    const int before = m_lists.loads(m_itemList);
    m_lists.refresh(forced);
    if (m_lists.loads(m_itemList) != before && movement.items->afterLoad)
        movement.items->afterLoad(*this);
    updateItemButtons();
}

int MovementForm::itemCount() const
{
    return m_items ? m_items->model().rowCount() : 0;
}

bool MovementForm::itemKeyActs(const QPushButton *button) const
{
    // From either tab: the items tab need not be the one shown, only its button there
    // (a locked document hides it).
    return button && m_itemsPage && button->isEnabled() && button->isVisibleTo(m_itemsPage);
}

QPushButton *MovementForm::itemButton(int request) const
{
    switch (request) {
    case insertRequest:
        return m_insertItem;
    case changeRequest:
        return m_changeItem;
    case deleteRequest:
        return m_deleteItem;
    default:
        return nullptr;
    }
}

void MovementForm::updateItemButtons()
{
    if (!m_items)
        return;
    // Without rows there is nothing to change or delete. The insert button is left as it is, since
    // an empty list can still get its first item.
    const bool rows = itemCount() > 0;
    m_changeItem->setEnabled(rows);
    m_deleteItem->setEnabled(rows);
    const QList<QAction *> actions = m_items->popup()->actions();
    for (QAction *action : actions)
        if (action->objectName() == QLatin1String("itemMenu2") ||
            action->objectName() == QLatin1String("itemMenu3"))
            action->setEnabled(rows);
    // The toolbar is one object shared through instance(), so it is set from the list only while
    // the items tab is in front.
    if (panel()->sheet()->currentWidget() == m_itemsPage)
        listMode();
}

void MovementForm::listMode()
{
    auto &toolbar = win::RecordToolbar::instance();
    // The numbers are the events that posted() receives: 2004 to 2009 move the list and stay on
    // even when it is empty, while 2000 to 2002 follow the three item buttons.
    toolbar.set(2008, true, QStringLiteral("Ir para o próximo registro"));
    toolbar.set(2004, true, QStringLiteral("Ir para a última página"));
    toolbar.set(2005, true, QStringLiteral("Ir para a primeira página"));
    toolbar.set(2006, true, QStringLiteral("Ir para a próxima página"));
    toolbar.set(2007, true, QStringLiteral("Ir para a página anterior"));
    toolbar.set(2009, true, QStringLiteral("Ir para o registro anterior"));
    toolbar.set(2000, m_insertItem->isEnabled(), QStringLiteral("Incluir novo registro"));
    toolbar.setEnabled(2010, true);
    toolbar.setEnabled(2001, m_changeItem->isEnabled());
    toolbar.setEnabled(2002, m_deleteItem->isEnabled());
    toolbar.setEnabled(2011, false);
}

QCoro::Task<> MovementForm::posted(int event)
{
    // The shown tab decides who gets a toolbar event: the item list, which lets nothing through to
    // the base, or the header form below.
    const bool listShown = m_items && panel()->sheet()->currentWidget() == m_itemsPage;
    if (listShown) {
        // List mode: the toolbar moves the item list and presses its buttons.
        static const std::map<int, int> moves = {{2004, Qt::Key_End},      {2005, Qt::Key_Home},
                                                 {2006, Qt::Key_PageDown}, {2007, Qt::Key_PageUp},
                                                 {2008, Qt::Key_Down},     {2009, Qt::Key_Up}};
        if (const auto move = moves.find(event); move != moves.end()) {
            QKeyEvent press(QEvent::KeyPress, move->second, Qt::NoModifier);
            // The list gets the key as if typed, through its event filters too. sendEvent()
            // returns after the delivery, so an event on the stack is enough.
            QApplication::sendEvent(m_items->list(), &press);
            co_return;
        }
        if (event >= 2000 && event <= 2002) {
            // 2000 gives 1 for insert, 2001 gives 2 for change and 2002 gives 3 for delete.
            const int request = event - 1999;
            if (itemButton(request)->isEnabled())
                co_await itemCall(request);
            co_return;
        }
        co_return;
    }
    // A form that does not navigate drops 2000, 2004 to 2009 and 2012 here; other events go on to
    // the base.
    const bool save = event == 2000 || (event >= 2004 && event <= 2009);
    if (save && !movement.navigates)
        co_return; // no effect in these forms
    if (event == 2012 && !movement.navigates)
        co_return;
    co_await StandardForm::posted(event);
}

QCoro::Task<> MovementForm::key(int code)
{
    // The declaration sees the key first, and one it takes does not reach the switch.
    if (movement.keyPressed) {
        const bool taken = co_await movement.keyPressed(*this, code);
        if (taken)
            co_return;
    }
    switch (code) {
    case Qt::Key_F12:
        co_await cancelKey();
        break;
    case Qt::Key_F9:
        panel()->sheet()->setCurrentIndex(0);
        break;
    case Qt::Key_F10:
        panel()->sheet()->setCurrentIndex(1);
        break;
    case Qt::Key_F2:
        // Until the header is stored F2 only completes it. For a new document another F2 then
        // opens the item form, while a click on the insert button does both in one go.
        if (!m_headerStored) {
            co_await completeHeader(false);
        } else if (itemKeyActs(m_insertItem)) {
            co_await itemCall(insertRequest);
        }
        break;
    case Qt::Key_F4:
        if (itemKeyActs(m_changeItem))
            co_await itemCall(changeRequest);
        break;
    case Qt::Key_F6:
        if (itemKeyActs(m_deleteItem))
            co_await itemCall(deleteRequest);
        break;
    default:
        break; // Esc, F11: taken, nothing happens
    }
}

QCoro::Task<> MovementForm::cancelKey()
{
    if (panel()->request() != changeRequest || !movement.askCancellation)
        co_return;
    if (m_openedAs != changeRequest && !movement.cancelsOnceStored)
        co_return; // a new record is cancelled from the browse, in change mode

    // Text in this field means the record is already cancelled, so no date is asked. A negative
    // field number turns the check off.
    if (movement.cancelledField >= 0 &&
        !win::FieldAccess::read(movement.form.file->record(), movement.cancelledField)
             .toText()
             .trimmed()
             .isEmpty())
        co_return;
    const CancellationChoice choice = co_await movement.askCancellation();
    // Nothing is posted yet: storeChange() uses the choice when the form is completed. Leaving the
    // date window with Cancel replaces an earlier confirmed choice with an unconfirmed one.
    m_pending = choice;
}

QCoro::Task<bool> MovementForm::okPressed()
{
    if (movement.okPressed)
        movement.okPressed(*this);
    if (m_items) {
        // An empty list stops OK only where the declaration gives a text for it.
        if (itemCount() == 0 && !movement.items->emptyOkText.isEmpty()) {
            co_await win::message(movement.items->emptyOkText, QStringLiteral("Aviso"),
                                  win::Icon::Warning, win::Button::Ok);
            co_return false;
        }
        // Lets OK close the form: with the flag still set, closeUnlessHeaderStored() would store
        // the change and stay open.
        m_headerStored = false;
        m_items->regetHighlighted();
    }
    co_return true;
}

// Accepts the entries and stores the header before its items are used; true means the items can be
// worked on. A change that does not come from the items tab leaves m_headerStored unset, so the
// answer is false even when the change was stored.
QCoro::Task<bool> MovementForm::completeHeader(bool itemsTab)
{
    win::FormPanel *form = panel();
    if (m_headerStored) {
        if (itemsTab)
            itemsShown();
        co_return true;
    }
    const int first = form->request();
    // Other requests, such as 6 for viewing, have no header to store.
    if (first != insertRequest && first != changeRequest)
        co_return false;
    if (m_items)
        m_items->regetHighlighted();
    // Set before complete(), so that a change stored on the way to the items tab does not close
    // the form.
    if (itemsTab && first == changeRequest)
        m_headerStored = true;
    const bool accepted = co_await form->acceptAll();
    if (!accepted) {
        // A new record with a refused entry goes back to the header tab, since there is no stored
        // header for items to belong to.
        if (itemsTab && first == insertRequest)
            form->sheet()->setCurrentIndex(0);
        co_return false;
    }
    co_await complete();
    // A failed insert posting leaves the flag unset and the header tab in front, so the toolbar
    // does not go over to the list.
    if (itemsTab && m_headerStored && form->sheet()->currentWidget() == m_itemsPage)
        itemsShown();
    co_return m_headerStored;
}

QCoro::Task<> MovementForm::itemsTabSelected()
{
    co_await completeHeader(true);
}

void MovementForm::itemsShown()
{
    refreshItems(false);
    listMode();
}

// Qt stacks override cursors, so each one set here needs its own restore, made once the posting
// has ended. The function is held by reference and must live until then; the callers pass members
// of movement.
QCoro::Task<int> MovementForm::postWithHourglass(const std::function<QCoro::Task<int>()> &posting)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = co_await posting();
    QApplication::restoreOverrideCursor();
    co_return result;
}

QCoro::Task<> MovementForm::complete()
{
    if (panel()->request() == insertRequest)
        co_await completeInsert();
    else
        co_await completeChange();
}

QCoro::Task<> MovementForm::completeInsert()
{
    win::FormPanel *form = panel();
    // A form without a post function counts as posted, with result 0.
    const int result = movement.post ? co_await postWithHourglass(movement.post) : 0;
    if (result != 0) {
        // Only result 1 is undone. Every result other than 0 keeps the form open in insert mode,
        // so OK can be tried again.
        if (result == 1 && movement.undoPosting)
            movement.undoPosting(*this);
        stayAfterFailure();
        if (m_items)
            form->sheet()->setCurrentIndex(0);
        co_return;
    }
    form->setResponse(1);
    // Item and delivery forms are done once their record is stored; only a document stays open.
    if (movement.kind != FormKind::Document) {
        form->finishWith(1);
        co_return;
    }
    // The header is stored: the form goes on with its items, in change mode.
    m_headerStored = true;
    becomeChange();
    // The stored values become the ones changes are measured against, so a header left alone from
    // here on is not posted again.
    form->takeCopy();
    if (movement.headerStored)
        movement.headerStored(*this);
    refreshItems(false);
}

QCoro::Task<> MovementForm::completeChange()
{
    win::FormPanel *form = panel();
    const ChangeOutcome outcome = co_await storeChange();
    switch (outcome) {
    case ChangeOutcome::Stored:
        form->setResponse(1);
        closeUnlessHeaderStored();
        break;
    case ChangeOutcome::Unchanged:
        // Nothing stored on the way to another record: the browse has nothing to show.
        form->setResponse(form->host().context().solicitacaoVCR != 0 ? 2 : 1);
        closeUnlessHeaderStored();
        break;
    // Reached by answering No to the warning about a failed posting; the response 2 says that
    // nothing was stored.
    case ChangeOutcome::Closing:
        form->finishWith(2);
        break;
    case ChangeOutcome::Staying:
        stayAfterFailure();
        break;
    }
}

QCoro::Task<MovementForm::ChangeOutcome> MovementForm::storeChange()
{
    win::FormPanel *form = panel();
    auto &services = win::BrowseServices::instance();
    // A confirmed cancellation is posted even when no header field was changed, and it takes the
    // place of the ordinary change.
    const bool cancelling = m_pending.confirmed && movement.postCancellation;
    // Without a cancellation, a form that has no postChange or no changed field posts nothing.
    if (!cancelling && !(movement.postChange && form->changed()))
        co_return ChangeOutcome::Unchanged;
    for (;;) {
        int result = 0;
        if (cancelling) {
            // The date goes where the postings read it with no wait in between, so a
            // form on another context cannot have replaced it.
            stock::setDataMov(rt::dayToDigits(m_pending.day));
            stock::confirmaCancelamento = 1;
            result = co_await postWithHourglass(movement.postCancellation);
            // Lowered whatever the result, so a later ordinary posting does not find it raised. A
            // further try raises it again.
            stock::confirmaCancelamento = 0;
        } else {
            result = co_await postWithHourglass(movement.postChange);
        }
        if (result == 0) {
            // Forgets the choice, so the next OK does not cancel a second time. After a failure it
            // is kept, and another OK tries the cancellation again.
            m_pending = {};
            form->takeCopy();
            co_return ChangeOutcome::Stored;
        }
        // Only result 1 asks: always for a cancellation, else where changeFailureAsks is set. Yes
        // posts again, No closes the form, and another answer or another result leaves it open.
        if (result == 1 && (cancelling || movement.changeFailureAsks)) {
            const int answer =
                co_await services.warning(16, movement.form.file->label(), QString());
            if (answer == win::Button::Yes)
                continue;
            if (answer == win::Button::No)
                co_return ChangeOutcome::Closing;
        }
        co_return ChangeOutcome::Staying;
    }
}

void MovementForm::stayAfterFailure()
{
    win::FormPanel *form = panel();
    form->redisplay();
    form->focusFirst();
    // Drops a waiting move to another record, since the present one was not stored.
    form->host().context().solicitacaoVCR = 0;
}

void MovementForm::closeUnlessHeaderStored()
{
    // With the header stored and items on the form, the work goes on here; okPressed() clears the
    // flag when the form is to close.
    if (m_items && m_headerStored) {
        panel()->redisplay();
        return;
    }
    // Uses the response completeChange() has just set, so that must happen before this call.
    panel()->finishWith(panel()->response());
}

void MovementForm::becomeChange()
{
    // The title stays the action message the form opened with.
    panel()->setRequest(changeRequest);
    window()->setWindowTitle(m_title);
    // With this flag a record just inserted can be cancelled in the same form; cancelKey() tests
    // the same flag.
    if (m_cancelButton && movement.cancelsOnceStored)
        m_cancelButton->setEnabled(true);
}

QCoro::Task<> MovementForm::itemCall(int request)
{
    if (!m_items)
        co_return;
    // An item needs a stored header. After storing it only an insert goes on; a change or delete
    // asked for at this point ends here.
    if (!m_headerStored) {
        const bool stored = co_await completeHeader(false);
        if (!stored || request != insertRequest)
            co_return;
    }
    ItemListDeclaration &items = *movement.items;
    files::DataFile &file = *items.list.file;
    rt::Context &context = window()->context();
    if (request == insertRequest) {
        file.getPosition(0);
        // A new item starts empty and gets its link to the header from the list's key: reset value
        // 0 goes into itemFields[0], value 1 into itemFields[1], and so on.
        file.record().clear();
        for (int i = 0; i < items.itemFields.size(); ++i)
            win::FieldAccess::write(file.record(), file.fieldIndex(items.itemFields[i]),
                                    m_lists.resetValue(m_itemList, i));
    } else {
        // The item form works on the record in the buffer, so a change or delete needs the
        // highlighted row read back first; without one the call ends.
        if (itemCount() == 0 || !m_items->regetHighlighted())
            co_return;
    }
    context.solicitacaoVCR = 0;
    const int answer = co_await win::call(request, items.itemForm);
    if (!window()->isOpen())
        co_return; // the form is closing with its context
    // Cleared before and after the call, so that a move to another record asked for in one form is
    // not carried out by the other.
    context.solicitacaoVCR = 0;
    // Taken before the list is rebuilt, which reads the same file. After an insert or change it
    // names the record to come back to; a delete or an answer other than 1 gives 0.
    const qint64 stored = (answer == 1 && request != deleteRequest) ? file.pointer() : 0;
    {
        rt::ContextScope scope(context);
        m_items->rebuildAround(stored);
    }
    if (answer == 1)
        panel()->takeCopy(); // the item's posting stored the header as the buffer holds it
    if (items.afterLoad)
        items.afterLoad(*this);
    updateItemButtons();
    panel()->setRequest(changeRequest);
    window()->setWindowTitle(m_title);
    // An item call leaves the response at 2; completeChange() sets it anew when OK completes the
    // form.
    panel()->setResponse(2);
    m_items->list()->setFocus();
}

QCoro::Task<bool> MovementForm::queryClose()
{
    // A stored header without items holds the form open where a text is declared. This comes
    // before the base's own closing check, and OK has already cleared m_headerStored when it
    // closes the form.
    if (m_items && m_headerStored && itemCount() == 0 &&
        !movement.items->emptyCloseText.isEmpty()) {
        co_await win::message(movement.items->emptyCloseText, QStringLiteral("Aviso"),
                              win::Icon::Warning, win::Button::Ok);
        co_return false;
    }
    const bool ok = co_await StandardForm::queryClose();
    co_return ok;
}

QCoro::Task<> MovementForm::auditKey(int keyCode)
{
    // Ctrl+Shift+R is taken and does nothing here.
    if (keyCode != shell::AuditKeys::inspectFields || !movement.fieldAudit)
        co_return;
    const int field = panel()->focusedControl();
    // A negative number means that no field has the focus, so there is nothing to inspect.
    if (field < 0)
        co_return;
    co_await movement.fieldAudit(*this, field);
    panel()->redisplay();
}

QCoro::Task<> runMovementForm(const MovementFormDeclaration &declaration)
{
    // The form copies the declaration and lives in this coroutine's frame until run() has ended.
    MovementForm form(declaration);
    co_await form.run();
}

} // namespace documents
