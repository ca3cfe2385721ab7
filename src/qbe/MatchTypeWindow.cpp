/*
 * Edits the criteria of one field in place on the shared QBEClass engine while a copy waits in
 * saveCriterion. The constructor takes that copy, ensures at least one row and lays out the radios
 * the field's kind offers. An edit first points the engine's field and criterion indexes at the
 * highlighted row, changes the criterion, then lets fillList rebuild the list from the engine.
 * Values and sets are asked for in coroutines, and the indexes are set again afterwards if the
 * window stays open. Leaving through finish keeps the edits, while a plain close makes closeEvent
 * restore the copy.
 */
#include "qbe/MatchTypeWindow.h"

#include "qbe/QBEClass.h"
#include "qbe/QbeCriteriaWindows.h"
#include "qbe/QbeIcons.h"
#include "qbe/QbeUnits.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace qbe {

namespace {

// Indexed by match type, so the order must follow the type numbers. The & marks a radio's keyboard
// shortcut.
const char *const matchTypeLabels[] = {
    "&Ignore este campo",  "I&gual",
    "&Diferente",          "Maior &que",
    "&Menor que",          "Mai&or que ou igual",
    "Me&nor que ou igual", "No limi&te",
    "&Fora do limite",     "&Começa com",
    "Finali&za com",       "&Contém",
    "Não co&ntém",         "Neste mês do &ano",
    "Neste &dia do mês",   "Ne&ste ano",
    "N&este mês + dia",    "Nes&te ano + mês",
};

// Same order as matchTypeLabels. A type added or moved has to change in both arrays and in
// typeCount.
const char *const matchTypeNames[] = {
    "IGNOREFIELD", "EQUALS",      "NOTEQUALS",    "MORETHAN",   "LESSTHAN", "MOREOREQUAL",
    "LESSOREQUAL", "INSIDERANGE", "OUTSIDERANGE", "BEGINSWITH", "ENDSWITH", "CONTAINS",
    "NOTCONTAINS", "EQMTH",       "EQDAY",        "EQYEAR",     "EQMTHDAY", "EQYRMTH",
};

// The shown radio rows stand one under the other, from the top of the box, in dialog
// units: rows a kind hides leave no gap, the rows after them move up.
constexpr double matchRowPitch = 11.5;
constexpr int matchRowsTop = 14;
constexpr int matchRadioLeft = 22;
constexpr int matchRowHeight = 10;
// Sizes before the shrink for hidden rows and the shift for label width. matchBoxRight is the box
// edge that shift is measured from.
constexpr int matchBaseHeight = 232;
constexpr int matchBaseWidth = 332;
constexpr int matchBoxRight = 114;
constexpr int matchListLeft = 120;
constexpr int matchButtonsLeft = 276;
constexpr int matchSaveBottom = 124;

// How much shorter the window gets for the rows a field kind hides.
int hiddenRowsHeight(int kind)
{
    // Fixed figures, not computed from offered(), so a change there needs one here too. A date
    // field hides 4 of the 18 rows: 4 * 11.5 = 46.
    switch (kind) {
    case StringKind:
        return 56;
    case NumberKind:
    case Number2Kind:
        return 102;
    case PictureKind:
        return 76;
    case DateKind:
        return 46;
    case TextKind:
        return 126;
    case CheckKind:
    case OptionKind:
        return 170;
    }
    return 0;
}

} // namespace

QString MatchTypeWindow::label(int type)
{
    return type >= 0 && type < typeCount ? QString::fromUtf8(matchTypeLabels[type]) : QString();
}

// The ranges rely on the numeric order of the types. A date field gets the comparisons and ranges
// plus the calendar types from SameMonth on; an unknown kind gets nothing.
bool MatchTypeWindow::offered(int kind, int type)
{
    switch (kind) {
    case StringKind:
        return type >= 0 && type <= NotContains;
    case NumberKind:
    case Number2Kind:
        return type >= 0 && type <= OutsideRange;
    case PictureKind:
        return type >= 0 && type <= EndsWith;
    case DateKind:
        return (type >= 0 && type <= OutsideRange) || (type >= SameMonth && type <= SameYearMonth);
    case TextKind:
        return (type >= 0 && type <= NotEquals) || (type >= BeginsWith && type <= NotContains);
    case CheckKind:
    case OptionKind:
        return type >= 0 && type <= NotEquals;
    }
    return false;
}

// Both references are kept, so the engine and the windows must outlive this one. The engine must
// already stand on an existing field, because field() throws on a bad index.
MatchTypeWindow::MatchTypeWindow(QBEClass &qbe, QbeCriteriaWindows &windows)
    : m_qbe(qbe), m_windows(windows), m_field(qbe.fieldIndex())
{
    setObjectName(QStringLiteral("QbeMatchType"));
    setWindowTitle(QStringLiteral("Especifique Tipo de Critério"));
    m_box = new QGroupBox(this);
    m_box->setObjectName(QStringLiteral("?MatchTypeBox"));
    m_group = new QButtonGroup(this);
    for (int type = 0; type < typeCount; ++type) {
        auto *icon = new QToolButton(this);
        icon->setObjectName(QStringLiteral("?MatchIcon:") + QbeIcons::code(type));
        icon->setIcon(QbeIcons::icon(type));
        icon->setAutoRaise(true);
        icon->setFocusPolicy(Qt::NoFocus);
        m_icons[size_t(type)] = icon;
        auto *radio = new QRadioButton(label(type), this);
        radio->setObjectName(QStringLiteral("?MATCHTYPE:") + QLatin1String(matchTypeNames[type]));
        m_group->addButton(radio, type);
        m_radios[size_t(type)] = radio;
        on(icon, &QToolButton::clicked, [this, type]() { chooseType(type); });
    }
    // idClicked fires for user clicks only, so the setChecked calls further down do not come back
    // here. The icon buttons are outside the group and call chooseType themselves.
    on(m_group, &QButtonGroup::idClicked, [this]() { chooseType(m_group->checkedId()); });
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("?CriteriaList"));
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->installEventFilter(this);
    const auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_ok = button("?OK", "OK");
    m_cancel = button("?Cancel", "Cancela");
    m_help = button("?Help", "Ajuda");
    m_insert = button("?Insert", "Inclui");
    m_change = button("?Change", "Altera");
    m_delete = button("?Delete", "Exclui");
    m_load = button("?Load", "Carrega");
    m_save = button("?Save", "Grava");
    m_ok->setDefault(true);
    m_help->setVisible(!m_qbe.helpIdCriteria.trimmed().isEmpty());
    on(m_list, &QTreeWidget::currentItemChanged, [this]() { showCriterionType(); });
    on(m_list, &QTreeWidget::itemDoubleClicked, [this]() { return change(); });
    on(m_ok, &QPushButton::clicked, [this]() { accept(); });
    on(m_cancel, &QPushButton::clicked, [this]() { close(); });
    on(m_insert, &QPushButton::clicked, [this]() { return insert(); });
    on(m_change, &QPushButton::clicked, [this]() { return change(); });
    on(m_delete, &QPushButton::clicked, [this]() { remove(); });
    on(m_load, &QPushButton::clicked, [this]() { return load(); });
    on(m_save, &QPushButton::clicked, [this]() { return save(); });

    // The copy is taken before the placeholder is added, so cancelling on a field without criteria
    // gives back an empty list.
    m_qbe.keepCriteria();
    if (m_qbe.field().criteria.empty())
        m_qbe.addCriterion(IgnoreField, QString(), QString());
    layOut();
    fillList(0);
    m_list->setFocus();
}

void MatchTypeWindow::layOut()
{
    const QbeUnits u(*this);
    const int kind = m_qbe.field().type;
    int widest = 0;
    int row = 0;
    for (int type = 0; type < typeCount; ++type) {
        const bool shown = offered(kind, type);
        // Only shown rows advance the counter; the third one shown gets 14 + 11.5 * 2 = 37.
        const double y = matchRowsTop + matchRowPitch * (shown ? row++ : 0);
        QRadioButton *radio = m_radios[size_t(type)];
        radio->setVisible(shown);
        m_icons[size_t(type)]->setVisible(shown);
        m_icons[size_t(type)]->setGeometry(u.rect(8, y, 12, matchRowHeight));
        radio->setGeometry(u.across(matchRadioLeft), u.down(y), radio->sizeHint().width(),
                           u.down(matchRowHeight));
        if (shown)
            widest = std::max(widest, radio->sizeHint().width());
    }
    const int shrink = hiddenRowsHeight(kind);
    // The button column needs its room even with few radios: a check field gives 232 - 170 = 62,
    // so the floor of 124 + 5 = 129 wins.
    const int height = std::max(matchBaseHeight - shrink, matchSaveBottom + 5);
    // The box ends 4 units past the widest radio shown; what stands right of it follows.
    const int boxRight = u.across(matchRadioLeft) + widest + u.across(4);
    // Negative when the labels are narrow; the list, the buttons and the window's right edge then
    // move left by the same amount.
    const int moved = boxRight - u.across(matchBoxRight);
    m_box->setGeometry(u.across(4), u.down(4), boxRight - u.across(4),
                       u.down(matchBaseHeight - 8 - shrink));
    // The box is a sibling of the radios and icons, not their parent, so it has to lie behind
    // them.
    m_box->lower();
    m_list->setGeometry(u.across(matchListLeft) + moved, u.down(8), u.across(150),
                        u.down(height - 16));
    m_list->setColumnWidth(0, u.across(14));
    const std::pair<QPushButton *, int> buttons[] = {
        {m_ok, 6},      {m_cancel, 20}, {m_help, 34}, {m_insert, 52},
        {m_change, 66}, {m_delete, 80}, {m_load, 98}, {m_save, matchSaveBottom - 12},
    };
    for (const auto &[b, y] : buttons)
        b->setGeometry(u.across(matchButtonsLeft) + moved, u.down(y), u.across(50), u.down(12));
    setFixedSize(u.across(matchBaseWidth) + moved, u.down(height));
    centreOnScreen(*this);
}

// Rebuilds the rows so that a row's number equals its criterion's index, which highlighted() and
// currentToField rely on.
void MatchTypeWindow::fillList(int select)
{
    m_qbe.setFieldIndex(m_field);
    const auto &criteria = m_qbe.field().criteria;
    // Without the block, currentItemChanged would move the engine's criterion index during the
    // rebuild. showCriterionType is called by hand once the selection stands.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const QbeCriterion &c : criteria) {
        auto *item = new QTreeWidgetItem(m_list);
        if (c.type != IgnoreField)
            item->setIcon(0, QbeIcons::icon(c.type));
        item->setText(1, c.display);
    }
    if (!criteria.empty()) {
        // A select of -1 becomes 0, and after the last of three rows is deleted, 2 becomes 1.
        select = std::clamp(select, 0, int(criteria.size()) - 1);
        m_list->setCurrentItem(m_list->topLevelItem(select));
    }
    showCriterionType();
    enableButtons();
}

int MatchTypeWindow::highlighted() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
}

// With no row highlighted, only the field is set and the criterion index stays as it was.
void MatchTypeWindow::currentToField()
{
    m_qbe.setFieldIndex(m_field);
    const int row = highlighted();
    if (row >= 0)
        m_qbe.setCriterionIndex(row);
}

// Besides checking the radio, this moves the engine to the highlighted criterion, so simply
// walking the list changes the engine's position.
void MatchTypeWindow::showCriterionType()
{
    currentToField();
    const int row = highlighted();
    if (row < 0)
        return;
    const int type = m_qbe.criterion().type;
    if (type >= 0 && type < typeCount)
        m_radios[size_t(type)]->setChecked(true);
}

void MatchTypeWindow::enableButtons()
{
    const bool rows = m_list->topLevelItemCount() > 0;
    m_change->setEnabled(rows);
    m_delete->setEnabled(rows);
}

// Keeps the stored value and limit, though putCriterion turns an empty value of a numeric field
// into 0. The display text may change with the type, hence the refill.
void MatchTypeWindow::chooseType(int type)
{
    const int row = highlighted();
    if (row < 0 || type < 0 || type >= typeCount)
        return;
    currentToField();
    m_qbe.putCriterion(type, std::nullopt, std::nullopt);
    m_radios[size_t(type)]->setChecked(true);
    fillList(row);
}

QCoro::Task<> MatchTypeWindow::insert()
{
    const int before = highlighted();
    m_qbe.setFieldIndex(m_field);
    auto &criteria = m_qbe.field().criteria;
    // A leading IgnoreField criterion is the placeholder of an empty field. It is reused, so no
    // blank row stays ahead of the new one.
    const bool usedFirst = !criteria.empty() && criteria.front().type == IgnoreField;
    if (usedFirst)
        m_qbe.setCriterionIndex(0);
    else
        m_qbe.addCriterion(IgnoreField, QString(), QString());
    const int used = m_qbe.criterionIndex();
    m_qbe.setDefaultMatch();
    fillList(used);
    const bool confirmed = co_await m_windows.askValue(m_qbe);
    // The indexes are shared engine state and may have moved while the value window was open.
    m_qbe.setFieldIndex(m_field);
    m_qbe.setCriterionIndex(used);
    if (confirmed) {
        fillList(used);
    } else {
        // Undoes the insert the way it was made: a reused row turns back into IgnoreField, an
        // added one is deleted at the index just set.
        if (usedFirst)
            m_qbe.putCriterion(IgnoreField, std::nullopt, std::nullopt);
        else
            m_qbe.deleteCriterion();
        fillList(before);
    }
    m_list->setFocus();
}

QCoro::Task<> MatchTypeWindow::change()
{
    const int row = highlighted();
    if (row < 0)
        co_return;
    currentToField();
    // The answer is not examined; the list is rebuilt from whatever the criterion then holds.
    co_await m_windows.askValue(m_qbe);
    fillList(row);
    m_list->setFocus();
}

void MatchTypeWindow::remove()
{
    const int row = highlighted();
    if (row < 0)
        return;
    currentToField();
    m_qbe.deleteCriterion();
    // Keeps at least one row to work on, as the constructor does.
    if (m_qbe.field().criteria.empty())
        m_qbe.addCriterion(IgnoreField, QString(), QString());
    fillList(row);
    m_list->setFocus();
}

QCoro::Task<> MatchTypeWindow::load()
{
    const int row = highlighted();
    const bool loaded = co_await m_windows.loadCriteria(m_qbe, true);
    if (loaded) {
        // The loaded criteria stand, so the copy is dropped; finish keeps closeEvent from
        // restoring.
        m_qbe.saveCriterion.clear();
        finish(-2);
        co_return;
    }
    fillList(row);
}

QCoro::Task<> MatchTypeWindow::save()
{
    const int row = highlighted();
    const bool saved = co_await m_windows.saveCriteria(m_qbe, true);
    m_qbe.setFieldIndex(m_field);
    // The result equals that of a cancel, but the edited criteria stay in the field.
    if (saved) {
        m_qbe.saveCriterion.clear();
        finish(-1);
        co_return;
    }
    fillList(row);
}

void MatchTypeWindow::accept()
{
    m_qbe.setFieldIndex(m_field);
    m_qbe.dropIgnored();
    const auto &criteria = m_qbe.field().criteria;
    m_qbe.saveCriterion.clear();
    // An IgnoreField and an Equals leave one criterion after dropIgnored, so the result is the
    // Equals type; two real criteria give SeveralCriteria.
    finish(criteria.empty()       ? 0
           : criteria.size() == 1 ? criteria.front().type
                                  : int(SeveralCriteria));
}

void MatchTypeWindow::finish(int result)
{
    // Set before close(), which delivers closeEvent at once and would otherwise put the old
    // criteria back.
    m_finished = true;
    m_result = result;
    close();
}

void MatchTypeWindow::closeEvent(QCloseEvent *event)
{
    // The flag also stops a second close event from restoring again, when saveCriterion is already
    // empty and would wipe the field's criteria.
    if (!m_finished) {
        m_finished = true;
        m_qbe.setFieldIndex(m_field);
        m_qbe.restoreCriteria();
        m_result = -1;
    }
    win::Window::closeEvent(event);
}

bool MatchTypeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // While isWaiting() holds, the keys go on to the base class and start no second edit.
    // Returning true keeps a handled key from the tree.
    if (watched == m_list && event->type() == QEvent::KeyPress && !isWaiting()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert) {
            run([this]() { return insert(); });
            return true;
        }
        if (key == Qt::Key_Delete) {
            run([this]() { remove(); });
            return true;
        }
    }
    return win::Window::eventFilter(watched, event);
}

} // namespace qbe
