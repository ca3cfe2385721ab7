/*
 * Runs a browse window in which up to four lists follow one another: the grandparent's highlighted
 * record decides the parent's rows, the parent's decides the main list's, and the main list's
 * decides the detail's. The constructor binds each following list's range to a reset value held in
 * m_lists, createControls builds the lists and registers how each is read, and windowShown fills
 * them from the top down. After that, a new selection or a change of tab goes through
 * refreshLists. Lists pass keys to each other through their files' record buffers, so an emptied
 * list clears its buffer. m_ready and m_refreshing hold back refreshes during opening and nested
 * ones.
 */
#include "documents/RelatedBrowse.h"

#include "shell/ProcedureWindow.h"

#include "platform/files/DataFile.h"
#include "platform/rt/Context.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/DependentList.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/LetterStrip.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace documents {

using files::expr::Value;

namespace {

constexpr int parentNumber = 3;

// Builds one name per followed field, in the same order, since resetValue is asked for by
// position. List 5 with the field COM:CODIGOFILIAL gives "BRW5::Sort1:Reset:COM:CODIGOFILIAL". The
// constructor writes the same pattern into rangeName, so the two must change together.
QStringList resetNames(int list, const QStringList &fields)
{
    QStringList names;
    for (const QString &field : fields)
        names << QStringLiteral("BRW%1::Sort1:Reset:%2").arg(list).arg(field);
    return names;
}

// The followed file's key fields as its buffer holds them; none while the followed list
// has no rows (its buffer then holds no record of it, whatever was read last).
std::function<std::vector<Value>()> keyReader(files::DataFile *file, const QStringList &fields,
                                              std::function<bool()> followedHasRows)
{
    // Field positions are looked up once here; the returned function reads the buffer afresh at
    // each call. It keeps the raw file pointer, so the file must outlive it.
    std::vector<int> indexes;
    for (const QString &field : fields)
        indexes.push_back(file->fieldIndex(field));
    return [file, indexes, followedHasRows] {
        std::vector<Value> key;
        const bool none = !followedHasRows();
        for (int field : indexes) {
            Value value = win::FieldAccess::read(file->record(), field);
            // Blank, of the field's kind: the filters bound to it keep their kind.
            if (none)
                value = value.isString() ? Value::string(QString()) : Value::number(0);
            key.push_back(std::move(value));
        }
        // The extra element makes this key one longer than a record's key. With two followed
        // fields it has three values, so it differs even from a record whose two fields are blank.
        if (none) // never the key of a record, so rows that come later are read
            key.push_back(Value::string(QStringLiteral("\x01")));
        return key;
    };
}

bool hasRows(win::BrowseModel &model)
{
    return model.rowCount() > 0;
}

// The text is taken by value because the coroutine is suspended while the warning is shown, and a
// reference to the caller's string might not last. A null `closing` leaves the window open after
// the message.
QCoro::Task<> relatedListWarning(shell::WindowProcedure *closing, int number, QString text)
{
    co_await win::BrowseServices::instance().warning(number, text, QString());
    if (closing)
        closing->close();
}

} // namespace

// Holds a copy of the declaration as a base, because StandardBrowse is constructed from
// related.main and needs it to exist by then. The copy is also what the constructor below may
// change without touching the caller's declaration.
RelatedBrowseParts::RelatedBrowseParts(const RelatedBrowseDeclaration &declaration)
    : related(declaration)
{}

RelatedBrowse::RelatedBrowse(const RelatedBrowseDeclaration &declaration)
    : RelatedBrowseParts(declaration), shell::StandardBrowse(related.main)
{
    // Each list's range is its first followed field, held to the value last read.
    const auto follow = [](win::BrowseTab &tab, const QString &ownField, int number,
                           const QString &followed, std::function<Value()> value) {
        if (tab.rangeField.isEmpty())
            tab.rangeField = ownField;
        // The range value stays a function, so each read of the list takes the reset value of that
        // moment, not the one at construction.
        tab.rangeName = QStringLiteral("BRW%1::Sort1:Reset:%2").arg(number).arg(followed);
        tab.rangeValue = std::move(value);
    };
    // front() needs at least one followed field, hence the test for an empty list. The lambda
    // reads m_mainList only when called, because the index is assigned later, in createControls.
    if (related.parent && !related.mainFollows.isEmpty()) {
        // Each tab of the main list gets the range, while the other lists have it set on their
        // first tab only.
        for (win::BrowseTab &tab : related.main.tabs)
            follow(tab, tab.rangeField, related.mainNumber, related.mainFollows.front(),
                   [this] { return m_lists.resetValue(m_mainList, 0); });
        addFile(*related.parent->list.file);
    }
    if (related.detail && !related.detailFollows.isEmpty()) {
        win::BrowseTab &tab = related.detail->list.tabs.front();
        follow(tab, tab.rangeField, related.detailNumber, related.detailFollows.front(),
               [this] { return m_lists.resetValue(m_detailList, 0); });
        addFile(*related.detail->list.file);
    }
    if (related.parent && related.grandparent && !related.parentFollows.isEmpty()) {
        win::BrowseTab &tab = related.parent->list.tabs.front();
        follow(tab, tab.rangeField, related.parentNumber, related.parentFollows.front(),
               [this] { return m_lists.resetValue(m_parentList, 0); });
        addFile(*related.grandparent->list.file);
    }
    for (auto *top : {&related.parent, &related.grandparent}) {
        // Picks the one list at the top: the grandparent when there is one, otherwise the parent.
        // With both declared, the parent is skipped here because it has a list above it.
        if (!*top || (top == &related.parent && related.grandparent))
            continue;
        // The top list follows nothing: one range for all its records.
        win::BrowseTab &tab = (*top)->list.tabs.front();
        if (!tab.rangeValue)
            tab.rangeValue = [] { return Value(); };
    }
    // Refreshing can itself move the highlight, so selections made while m_refreshing is set are
    // ignored. Those made before m_ready would read lists that are not all filled yet.
    related.main.onNewSelection = [this](win::BrowsePanel &) {
        if (m_ready && !m_refreshing)
            refreshLists(false);
    };
    related.main.beforeAction = [this](win::BrowsePanel &) {
        // The other lists' records are read again, watched, before a form is called.
        if (m_detail)
            m_detail->regetHighlighted();
        if (m_parent)
            m_parent->regetHighlighted();
        if (m_grandparent)
            m_grandparent->regetHighlighted();
    };
}

RelatedBrowse::~RelatedBrowse() = default;

// Builds a tab sheet with the list on its first page and returns the list; `sheet` is set for the
// caller, which later asks it whether the list is visible.
win::DependentList *RelatedBrowse::addList(const RelatedListDeclaration &declaration,
                                           shell::ProcedureWindow &window, QTabWidget *&sheet)
{
    win::BrowsePanel *browse = panel();
    sheet = new QTabWidget(browse);
    sheet->setObjectName(u'?' + declaration.sheet);
    sheet->tabBar()->setFocusPolicy(Qt::NoFocus);
    auto *page = new QWidget(sheet);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    auto *list = new win::DependentList(declaration.list, declaration.keyColumn, window, page);
    list->setTakesOwnArrows(!related.arrowsMoveMainList);
    // A read error closes the window once the warning is answered; a view error, below, only
    // warns.
    list->model().onReadError = [this, &window](int, const QString &text) {
        window.run([this, text]() { return relatedListWarning(this, 35, text); });
    };
    list->model().onViewError = [&window](int, const QString &text) {
        window.run([text]() { return relatedListWarning(nullptr, 36, text); });
    };
    pageLayout->addWidget(list);
    // Without declared tabs the sheet gets a single one named "Tab". Tabs after the first are
    // empty pages: choosing one hides the list, which then counts as not visible.
    const QStringList tabs = declaration.sheetTabs.isEmpty() ? QStringList{QStringLiteral("Tab")}
                                                             : declaration.sheetTabs;
    sheet->addTab(page, tabs.front());
    for (qsizetype i = 1; i < tabs.size(); ++i)
        sheet->addTab(new QWidget(sheet), tabs[i]);
    auto *layout = static_cast<QVBoxLayout *>(browse->layout());
    // Inserts before the layout's last item, which stays at the bottom. The calls in
    // createControls therefore stack the sheets as detail, grandparent, parent from top to bottom.
    layout->insertWidget(layout->count() - 1, sheet, 1);
    // Connected after the tabs are added, so adding them starts no refresh. The window is the
    // context object, which ends the connection when it is destroyed.
    QObject::connect(sheet, &QTabWidget::currentChanged, &window, [this] {
        if (m_ready)
            refreshLists(false); // a list shown now is read now
    });
    // A row chosen by the user: the lists that follow it are read again.
    QObject::connect(list->list()->selectionModel(), &QItemSelectionModel::currentRowChanged,
                     &window, [this] {
                         if (m_ready && !m_refreshing)
                             refreshLists(false);
                     });
    return list;
}

void RelatedBrowse::createControls(shell::ProcedureWindow &window)
{
    // The base class comes first: the panel used below, and the layout the sheets are inserted
    // into, must already exist.
    StandardBrowse::createControls(window);
    rt::ContextScope scope(window.context());
    win::BrowsePanel *browse = panel();

    win::RelatedLists::List main;
    // m_parent is still null here, as the parent list is built further down. The lambda looks at
    // it on each call and treats a list not yet built as having rows.
    if (related.parent)
        main.parentKey = keyReader(related.parent->list.file, related.mainFollows,
                                   [this] { return !m_parent || hasRows(m_parent->model()); });
    // The first tab counts as sort 1 and any other tab as sort 2, so a third tab gives the same
    // number as the second.
    main.sort = [browse] { return browse->model().tab() == 0 ? 1 : 2; };
    // No parent record: none of its records either, or those of the blank key.
    const auto noParent = [this] {
        // True when the parent list exists but is empty, unless the declaration wants the records
        // of the blank key listed in that case.
        return m_parent && !hasRows(m_parent->model()) && !related.noParentListsBlankKey;
    };
    main.fromStart = [this, browse, noParent] {
        if (browse->model().tab() < 0)
            return;
        if (noParent())
            browse->empty();
        else
            browse->scroll(Qt::Key_Home);
        // An empty list leaves no record in the buffer for the lists that follow it.
        if (!hasRows(browse->model()))
            related.main.file->record().clear();
    };
    main.atBuffer = [browse, noParent] {
        if (noParent())
            browse->empty();
        else
            browse->refresh();
    };
    main.putBack = [browse] {
        if (browse->model().highlighted() >= 0)
            browse->model().copyToBuffer(browse->model().highlighted());
    };
    main.reget = [browse] { browse->model().regetHighlighted(); };
    // The returned index is kept, since resetValue and markLoaded find the list by it.
    m_mainList = m_lists.add(main, resetNames(related.mainNumber, related.mainFollows));

    // `followed`: the list whose highlighted record this one follows (none for the top).
    const auto related_ = [](win::DependentList *list, QTabWidget *sheet,
                             const RelatedListDeclaration &d,
                             std::function<bool()> followedHasRows) {
        win::RelatedLists::List l;
        // The list sits on the first page, so any other page in front means it is hidden.
        l.visible = [sheet] { return sheet->currentIndex() == 0; };
        l.readsHidden = d.readsHidden;
        // An empty list leaves no record in the buffer: what was read last belongs to
        // another parent, and a form primed from it would take it.
        const auto noneLeft = [list, file = d.list.file] {
            if (list->model().rowCount() == 0)
                file->record().clear();
        };
        // An empty followedHasRows function marks a top list, which is always refilled. A
        // following list is emptied instead when the list above it has no rows.
        l.fromStart = [list, followedHasRows, noneLeft] {
            if (followedHasRows && !followedHasRows())
                list->empty();
            else
                list->refill();
            noneLeft();
        };
        l.atBuffer = [list, followedHasRows, noneLeft] {
            if (followedHasRows && !followedHasRows())
                list->empty();
            else
                list->relocate();
            noneLeft();
        };
        // Puts the highlighted row's record back into the file buffer, where the key readers look.
        // A negative index means no row is highlighted, and the buffer is left alone.
        l.putBack = [list] {
            if (list->model().highlighted() >= 0)
                list->model().copyToBuffer(list->model().highlighted());
        };
        l.reget = [list] { list->regetHighlighted(); };
        return l;
    };
    if (related.detail) {
        m_detail = addList(*related.detail, window, m_detailSheet);
        const auto mainHasRows = [browse] { return hasRows(browse->model()); };
        win::RelatedLists::List detail =
            related_(m_detail, m_detailSheet, *related.detail, mainHasRows);
        detail.parentKey = keyReader(related.main.file, related.detailFollows, mainHasRows);
        m_detailList = m_lists.add(detail, resetNames(related.detailNumber, related.detailFollows));
    }
    if (related.grandparent) {
        m_grandparent = addList(*related.grandparent, window, m_grandparentSheet);
        // Registered without a parent key or reset names, because it follows no other list.
        m_grandparentList =
            m_lists.add(related_(m_grandparent, m_grandparentSheet, *related.grandparent, {}));
    }
    if (related.parent) {
        m_parent = addList(*related.parent, window, m_parentSheet);
        // Stays empty when there is no grandparent, which makes the parent a top list. The
        // grandparent must be built before this point for the test on m_grandparent to hold.
        std::function<bool()> grandparentHasRows;
        if (m_grandparent)
            grandparentHasRows = [this] { return hasRows(m_grandparent->model()); };
        win::RelatedLists::List parent =
            related_(m_parent, m_parentSheet, *related.parent, grandparentHasRows);
        QStringList names;
        if (related.grandparent) {
            parent.parentKey = keyReader(related.grandparent->list.file, related.parentFollows,
                                         grandparentHasRows);
            names = resetNames(related.parentNumber, related.parentFollows);
        }
        m_parentList = m_lists.add(parent, names);
    }
    window.resize(720, 640);
}

// Fills the lists in the order grandparent, parent, main, then lets refreshLists bring on what is
// left, such as the detail.
QCoro::Task<> RelatedBrowse::windowShown()
{
    // The parents first: each list's first fill takes its parent's highlighted key.
    if (m_grandparent) {
        m_grandparent->restoreFormat();
        rt::ContextScope scope(window()->context());
        m_grandparent->refill();
        // Marked as loaded because it was filled directly and not through m_lists.
        m_lists.markLoaded(m_grandparentList);
    }
    if (m_parent) {
        m_parent->restoreFormat();
        rt::ContextScope scope(window()->context());
        m_parent->refill();
        m_lists.markLoaded(m_parentList);
    }
    if (m_detail)
        m_detail->restoreFormat();
    co_await StandardBrowse::windowShown();
    // A new scope is opened after the wait; the earlier ones ended with their blocks, so none is
    // held while the coroutine is suspended.
    rt::ContextScope scope(window()->context());
    m_lists.markLoaded(m_mainList);
    // Set only once the upper lists and the main list are filled; from here on selections and tab
    // changes refresh the lists.
    m_ready = true;
    refreshLists(false);
    // The letter chosen last in each strip is chosen again, top list first.
    for (win::DependentList *list : {m_grandparent, m_parent, m_detail})
        if (list)
            list->restoreLetter();
}

// Does nothing before the first fill is complete or while the panel is busy.
void RelatedBrowse::rereadLists()
{
    if (!m_ready || panel()->busy())
        return;
    // Every shown list is read again.
    refreshLists(true);
}

// Reads again the lists whose parent key has changed, or the shown ones regardless when forced. A
// call made during a refresh returns at once, and so does one made without a window.
void RelatedBrowse::refreshLists(bool forced)
{
    if (m_refreshing || !window())
        return;
    m_refreshing = true;
    rt::ContextScope scope(window()->context());
    m_lists.refresh(forced);
    // A list read before the parent it follows was read: a second pass brings it on.
    if (m_grandparent)
        m_lists.refresh(false);
    // Called while m_refreshing is still set, so a selection changed by this hook starts no
    // further refresh.
    listsRefreshed();
    m_refreshing = false;
}

// Stores each list's format and each sheet's chosen tab before the base class closes. Tabs are
// stored counting from 1, so the first page, index 0, is stored as 1.
void RelatedBrowse::closing()
{
    if (m_detail)
        m_detail->storeFormat();
    if (m_parent)
        m_parent->storeFormat();
    if (m_grandparent)
        m_grandparent->storeFormat();
    if (m_grandparentSheet)
        win::storeTab(related.main, related.grandparent->sheet,
                      m_grandparentSheet->currentIndex() + 1);
    if (m_detailSheet)
        win::storeTab(related.main, related.detail->sheet, m_detailSheet->currentIndex() + 1);
    if (m_parentSheet)
        win::storeTab(related.main, related.parent->sheet, m_parentSheet->currentIndex() + 1);
    StandardBrowse::closing();
}

QCoro::Task<> runRelatedBrowse(const RelatedBrowseDeclaration &declaration)
{
    // The browse lives in the coroutine's frame, so it lasts until run() has finished.
    RelatedBrowse browse(declaration);
    co_await browse.run();
}

} // namespace documents
