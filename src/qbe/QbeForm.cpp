/*
 * Turns a form panel into a search by example: its controls collect criteria in the shared
 * QBEClass, and the search button applies them to a View that a QbeWalk steps through. beginQuery
 * must run first, since it sizes the per-control arrays and makes the icons. search then either
 * tags or untags the records found and closes the form with 13, or shows the first record and
 * starts the edit walk. endWalk leads back to criteria entry. QBEClass has one current field,
 * which findControlField selects, so that call comes before field() is read.
 */
#include "qbe/QbeForm.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "platform/win/browse/FormControls.h"
#include "ui/SaveWindowPlacement.h"

#include "platform/files/DataFile.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"
#include "platform/rt/Picture.h"
#include "platform/rt/Text.h"
#include "platform/win/EntryRefusal.h"
#include "platform/win/Message.h"
#include "platform/win/browse/FormPanel.h"
#include "qbe/QbeCriteriaWindows.h"
#include "qbe/QbeIcons.h"
#include "qbe/QbeProgress.h"
#include "qbe/QbeWalk.h"
#include "qbe/TagSetStore.h"
#include "ui/SaveWindowPlacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

TREV_COROUTINE_FRAMES_BEGIN

namespace qbe {

namespace {

// The match marker beside each field, and the room the fields leave for it.
constexpr int markerSize = 16;
constexpr int markerRoom = markerSize + 8;

// The kinds whose text passes through a picture on its way to and from the stored value.
bool isNumeric(int kind)
{
    return kind == NumberKind || kind == PictureKind || kind == DateKind || kind == Number2Kind;
}

// Index -1 leaves a combo box without a choice, so textOf then gives an empty text for it as for
// the other kinds.
void blank(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->clear();
    else if (auto *box = qobject_cast<QComboBox *>(w))
        box->setCurrentIndex(-1);
    else if (auto *block = qobject_cast<QPlainTextEdit *>(w))
        block->clear();
}

QString textOf(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentText();
    if (auto *block = qobject_cast<QPlainTextEdit *>(w))
        return block->toPlainText();
    return {};
}

// The widget that stands in the form's rows for a control: the control, or the row
// that holds it with its "..." button.
QWidget *rowWidget(QWidget *w)
{
    QWidget *parent = w->parentWidget();
    // A holder is recognised by two facts: its own layout is not a QFormLayout, but its parent's
    // is. A control placed directly in the form fails the first test and is returned itself.
    if (parent && !qobject_cast<QFormLayout *>(parent->layout()) && parent->parentWidget() &&
        qobject_cast<QFormLayout *>(parent->parentWidget()->layout()))
        return parent;
    return w;
}

} // namespace

QbeForm::QbeForm(QBEClass &qbe, win::FormPanel &panel, files::DataFile &file,
                 QbeCriteriaWindows &windows)
    : m_qbe(qbe), m_panel(panel), m_file(file), m_windows(windows)
{
    m_help = new QPushButton(QStringLiteral("&Tipo Procura"), &panel);
    m_help->setObjectName(QStringLiteral("?QbeHelp"));
    m_help->setToolTip(QStringLiteral("Ajuda na procura"));
    m_work = new QPushButton(QStringLiteral("&Início"), &panel);
    m_work->setObjectName(QStringLiteral("?QbeWork"));
    m_work->setToolTip(QStringLiteral("Inicia Procura"));
    for (auto *b : {m_help, m_work})
        b->setAutoDefault(false);
    win::Window &host = panel.host();
    host.on(m_help, &QPushButton::clicked, [this]() { return criteriaButton(); });
    host.on(m_work, &QPushButton::clicked, [this]() { return search(); });
    // Focus that moves to a button leaves m_currentControl alone, because mappedControlOf gives 0
    // there. That is how the criteria button still knows which field was meant.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == m_panel.window())
            if (const int c = mappedControlOf(now))
                m_currentControl = c;
    });
    if (auto *cancel = panel.findChild<QPushButton *>(QStringLiteral("?Cancel")))
        cancel->installEventFilter(this);
    // An application-wide filter sees a right click before the widget it hits. The destructor must
    // take it off again.
    qApp->installEventFilter(this);
}

QbeForm::~QbeForm()
{
    qApp->removeEventFilter(this);
    // Closing also deletes the window, as it carries WA_DeleteOnClose; the QPointer turns null
    // once that has happened.
    if (m_progress)
        m_progress->close();
}

// Control numbers start at 1 and panel indexes at 0, so number 3 is controlAt(2). Number 0, used
// for no current control, gives null.
QWidget *QbeForm::controlWidget(int number) const
{
    return number >= 1 && number <= m_panel.controlCount() ? m_panel.controlAt(number - 1)
                                                           : nullptr;
}

int QbeForm::mappedControlOf(QWidget *widget) const
{
    // Climbs through the parents because the focus can sit on an inner part of a control, such as
    // the line edit of an editable combo box.
    for (QWidget *w = widget; w && w != &m_panel; w = w->parentWidget())
        for (const QbeControl &c : std::as_const(m_qbe.controls()))
            if (controlWidget(c.number) == w)
                return c.number;
    return 0;
}

QToolButton *QbeForm::iconButton(int control) const
{
    // flag stays 0 for a control whose icon has not been made, and such a control gives null.
    for (const QbeControl &c : std::as_const(m_qbe.controls()))
        if (c.number == control && c.flag != 0)
            return m_panel.findChild<QToolButton *>(QStringLiteral("?QbeIcon%1").arg(c.flag));
    return nullptr;
}

void QbeForm::beginQuery(const std::vector<int> &flags)
{
    m_flags = flags;
    // The caller may pass a shorter list; the controls it leaves out get 0 and stay visible.
    m_flags.resize(size_t(m_panel.controlCount()), 0);
    // Indexed by control number, hence one entry more than there are controls; entry 0 is unused.
    m_shown.assign(size_t(m_panel.controlCount()) + 1, QString());
    m_currentControl = 0;
    // The panel's own check of each entry takes the criterion (its number from 1).
    m_panel.setQueryMode([this](int field) { return accepted(field + 1); });
    for (int i = 0; i < m_panel.controlCount(); ++i) {
        QWidget *w = m_panel.controlAt(i);
        blank(w);
        QWidget *row = rowWidget(w);
        auto *form = qobject_cast<QFormLayout *>(row->parentWidget()->layout());
        QWidget *label = m_panel.promptAt(i);
        if (m_flags[size_t(i)] == 1) {
            w->hide();
            if (label)
                label->hide();
            continue;
        }
        // A pale background tells the criteria from the record's values.
        w->setStyleSheet(QStringLiteral("background-color: #fff8dc;"));
        if (form) {
            // Room for the marker before each control, on lines shared by several too.
            form->setHorizontalSpacing(std::max(form->horizontalSpacing(), markerRoom));
            for (QBoxLayout *line : form->findChildren<QBoxLayout *>(Qt::FindDirectChildrenOnly))
                line->setSpacing(std::max(line->spacing(), markerRoom));
        }
    }
    // The search button takes OK's place and its default mark.
    QPushButton *ok = m_panel.okButton();
    ok->setDefault(false);
    m_work->setDefault(true);
    m_panel.replaceButton(ok, m_work);
    m_panel.addButton(m_help);
    const int highest = m_panel.controlCount();
    for (QbeControl &c : m_qbe.controls()) {
        QWidget *w = controlWidget(c.number);
        if (!w)
            continue;
        // The flag becomes part of the icon's object name, by which iconButton finds it again.
        // With 12 controls, control 3 gets 3 + 12 + 1000 = 1015 and its icon is ?QbeIcon1015.
        c.flag = c.number + highest + 1000;
        // The icon is a sibling of the row and outside its layout, so the row's coordinates place
        // it directly, but placeIcon has to follow whenever the control moves.
        auto *icon = new QToolButton(rowWidget(w)->parentWidget());
        icon->setObjectName(QStringLiteral("?QbeIcon%1").arg(c.flag));
        icon->setAutoRaise(true);
        icon->setFocusPolicy(Qt::NoFocus);
        icon->setIconSize(QSize(markerSize, markerSize));
        // Copied for the lambda, since c is a reference into a list that dispose clears.
        const int number = c.number;
        m_panel.host().on(icon, &QToolButton::clicked, [this, number]() -> QCoro::Task<> {
            m_currentControl = number;
            co_await editFieldCriteria();
            if (QWidget *target = controlWidget(number))
                target->setFocus();
        });
        w->installEventFilter(this);
        icon->setVisible(m_flags[size_t(c.number - 1)] != 1);
        showIcon(c.number, IgnoreField);
        placeIcon(c.number);
    }
    // Reads the criteria back from m_qbe, so any it already holds are on show from the start.
    resetForm();
}

void QbeForm::placeIcon(int control)
{
    QWidget *w = controlWidget(control);
    QToolButton *icon = iconButton(control);
    if (!w || !icon)
        return;
    const QWidget *row = rowWidget(w);
    const int height = std::max(row->height(), markerSize + 2);
    // The icon starts 20 pixels left of the row (16 + 4) and is 18 wide, which fits the 24 pixels
    // of markerRoom. Its height follows the row's, kept between 18 and 24.
    icon->setGeometry(row->x() - markerSize - 4, row->y(), markerSize + 2, std::min(height, 24));
    icon->raise();
}

void QbeForm::showIcon(int control, int type)
{
    QToolButton *icon = iconButton(control);
    const QString code = QbeIcons::code(type);
    // A type without a code leaves the previous icon in place.
    if (!icon || code.isEmpty())
        return;
    icon->setIcon(QbeIcons::icon(type));
    icon->setToolTip(code);
    icon->setProperty("qbeIcon", code);
}

// Shows a stored value and notes the resulting text in m_shown, which lets accepted tell an
// untouched control from one the user changed.
void QbeForm::setControlText(int control, const QString &storedValue)
{
    QWidget *w = controlWidget(control);
    if (!w || !m_qbe.findControlField(control))
        return;
    const QbeField &f = m_qbe.field();
    QString text = storedValue;
    if (isNumeric(f.type)) {
        const rt::Picture picture = rt::Picture::parse(f.picture);
        // Without a valid picture the stored value is shown as it is.
        if (picture.isValid())
            text = picture.format(storedValue).trimmed();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto *box = qobject_cast<QComboBox *>(w))
        box->setCurrentIndex(box->findText(text));
    else if (auto *block = qobject_cast<QPlainTextEdit *>(w))
        block->setPlainText(text);
    // Read back from the widget, because a combo box whose list lacks the text ends up with no
    // choice and not with the text asked for.
    m_shown[size_t(control)] = textOf(w);
}

void QbeForm::showControl(int control)
{
    QWidget *w = controlWidget(control);
    if (!w || !m_qbe.findControlField(control))
        return;
    const QbeField &f = m_qbe.field();
    if (f.criteria.empty()) {
        blank(w);
        m_shown[size_t(control)] = textOf(w);
        showIcon(control, IgnoreField);
        return;
    }
    const QString value = f.criteria.front().value;
    // The control has room for the first value only; with two or more criteria the icon says so
    // through SeveralCriteria.
    const int type = f.criteria.size() == 1 ? f.criteria.front().type : int(SeveralCriteria);
    setControlText(control, value);
    showIcon(control, type);
}

void QbeForm::resetForm()
{
    // Every control is blanked first, since those without an entry in controls() may still show
    // values of a record from the walk and showControl never reaches them.
    for (int i = 0; i < m_panel.controlCount(); ++i) {
        blank(m_panel.controlAt(i));
        m_shown[size_t(i) + 1] = textOf(m_panel.controlAt(i));
    }
    for (const QbeControl &c : std::as_const(m_qbe.controls()))
        showControl(c.number);
    QWidget *focus = controlWidget(m_currentControl);
    if (focus && focus->isVisible())
        focus->setFocus();
    else
        m_panel.focusFirst();
}

// Gives the entry in the form a criterion stores. The control's field must be current already.
// fits turns false only when a valid picture cannot read the text; an empty numeric entry fits and
// gives an empty value.
QString QbeForm::typedValue(int control, bool &fits) const
{
    fits = true;
    const QString text = textOf(controlWidget(control));
    const QbeField &f = const_cast<QBEClass &>(m_qbe).field();
    if (!isNumeric(f.type))
        return rt::clip(text);
    if (text.trimmed().isEmpty())
        return {};
    const rt::Picture picture = rt::Picture::parse(f.picture);
    if (!picture.isValid())
        return text.trimmed();
    const auto stored = picture.deformatText(text);
    fits = stored.has_value();
    return stored.value_or(QString());
}

// The panel's check of one entry: true lets it stand, false follows a refusal. A changed text goes
// into the field's first criterion, or into a new one of the default match type.
QCoro::Task<bool> QbeForm::accepted(int control)
{
    QWidget *w = controlWidget(control);
    // During the edit walk the controls hold a record's values, which must not turn into criteria.
    if (!w || m_editWalk || !m_qbe.findControlField(control))
        co_return true;
    // Without this test, merely passing through an empty field would add a criterion with an empty
    // value.
    if (textOf(w) == m_shown[size_t(control)])
        co_return true;
    bool fits = true;
    const QString value = typedValue(control, fits);
    if (!fits) {
        // The lambda shows what the field's criteria hold, in place of the refused text.
        win::refuseEntry(w, [this, control] { showControl(control); });
        co_return false;
    }
    QbeField &f = m_qbe.field();
    if (!f.criteria.empty()) {
        // The control displays the first criterion, so typing changes that one, and it has to be
        // made current before the put.
        m_qbe.setCriterionIndex(0);
        m_qbe.putCriterion(std::nullopt, value, std::nullopt);
    } else {
        const int type = m_qbe.defaultMatch(f.type);
        // A kind that has no default match takes no typed criterion, so the text is wiped again.
        if (type == IgnoreField) {
            blank(w);
            m_shown[size_t(control)] = textOf(w);
            co_return true;
        }
        m_qbe.addCriterion(type, value, QString());
        showIcon(control, type);
    }
    m_shown[size_t(control)] = textOf(w);
    co_return true;
}

QCoro::Task<> QbeForm::criteriaButton()
{
    if (m_editWalk) {
        co_await editWalkButton(true);
        co_return;
    }
    if (m_currentControl == 0) {
        co_await win::message(
            QStringLiteral("Você deve selecionar um campo antes de pressionar este botão.||Como "
                           "alternativa, você pode clicar o botão direito do mouse quando o "
                           "cursor estiver posicionado sobre o campo."),
            QStringLiteral("Selecione o campo primeiro"), win::Icon::Information);
        co_return;
    }
    co_await editFieldCriteria();
}

QCoro::Task<> QbeForm::editFieldCriteria()
{
    const int control = m_currentControl;
    if (!m_qbe.findControlField(control))
        co_return;
    const int result = co_await m_windows.askMatchType(m_qbe);
    // A loaded set can touch any field, so the whole form is redrawn; the other results concern
    // this control alone.
    if (result == -2) {
        resetForm();
    } else if (result == 0) {
        blank(controlWidget(control));
        m_shown[size_t(control)] = textOf(controlWidget(control));
        showIcon(control, IgnoreField);
    } else if (result == -1) {
        showControl(control);
    } else if (m_qbe.findControlField(control) && !m_qbe.field().criteria.empty()) {
        // The condition looked the field up again, since the window works on the same QBEClass and
        // may have left another field current. Here result is itself the icon type: 1 to 17 for a
        // single criterion, 100 for several.
        setControlText(control, m_qbe.field().criteria.front().value);
        showIcon(control, result);
    }
}

bool QbeForm::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        watched->isWidgetType()) {
        if (const int c = mappedControlOf(static_cast<QWidget *>(watched)))
            if (controlWidget(c) == watched)
                placeIcon(c);
        // Only the icon is moved; the widget still has to handle the event itself.
        return false;
    }
    // Cancel during the edit walk goes back to criteria entry, not out of the form.
    if (m_editWalk && watched->objectName() == u"?Cancel" &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress)) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Only the keys that press a button count as Cancel; Tab and the rest go on to it as
            // usual.
            if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
                return false;
        }
        m_panel.host().run([this]() { endWalk(); });
        // Swallowing the event keeps the button from emitting clicked.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && !m_editWalk) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::RightButton && widget->window() == m_panel.window() &&
            !m_panel.host().isWaiting()) {
            // Copied out now, because the event does not outlive this call while the coroutine
            // may.
            const QPoint global = mouse->globalPosition().toPoint();
            m_panel.host().run([this, global]() { return rightClick(global); });
            return true;
        }
    }
    return false;
}

QCoro::Task<> QbeForm::rightClick(QPoint global)
{
    for (const QbeControl &c : std::as_const(m_qbe.controls())) {
        QWidget *w = controlWidget(c.number);
        if (!w || !w->isVisible())
            continue; // hidden, or on a tab not shown
        // Tested by position and not by the widget hit, so inner parts of a control count as the
        // control.
        const bool onControl = w->rect().contains(w->mapFromGlobal(global));
        QToolButton *icon = iconButton(c.number);
        const bool onIcon = icon && icon->rect().contains(icon->mapFromGlobal(global));
        if (onControl || onIcon) {
            m_currentControl = c.number;
            co_await editFieldCriteria();
            co_return;
        }
    }
}

void QbeForm::lockFields()
{
    setLocked(true);
}

void QbeForm::unlockFields()
{
    setLocked(false);
}

void QbeForm::setLocked(bool locked)
{
    for (int i = 0; i < m_panel.controlCount(); ++i) {
        // A control with any nonzero flag is left as it is, both when locking and when unlocking.
        if (m_flags[size_t(i)] != 0)
            continue;
        QWidget *w = m_panel.controlAt(i);
        // Unlocking must not open a field the form itself declares read-only, so the declaration
        // is consulted here too.
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            win::formcontrols::setReadOnly(
                edit, locked || m_panel.declaration().fields[size_t(i)].readOnly);
        else
            w->setEnabled(!locked);
    }
}

// Moves the walk on by one record. With ownProgress the window lasts for this step only; otherwise
// the step reports to the window already open, if there is one.
QCoro::Task<bool> QbeForm::findNext(bool ownProgress)
{
    if (ownProgress) {
        m_progress = new QbeProgress;
        m_progress->setAttribute(Qt::WA_DeleteOnClose);
        m_progress->open();
    }
    if (m_progress)
        m_progress->setFound(m_walk->found());
    const bool found = co_await m_walk->next();
    // Tested again after the wait, as the window may have been closed and deleted in the meantime.
    if (m_progress)
        m_progress->setFound(m_walk->found());
    if (ownProgress && m_progress)
        m_progress->close();
    co_return found;
}

// Also clears up after a filter that did not open or a search that found nothing, when the buttons
// were never changed and m_walk may not exist yet.
void QbeForm::endWalk()
{
    if (m_editWalk) {
        // The texts the form gave its buttons come back.
        m_help->setText(m_helpText);
        m_work->setText(m_workText);
        unlockFields();
        m_editWalk = false;
    }
    if (m_view)
        m_qbe.closeView(*m_view);
    // The order matters: the walk refers to the view and the view to the table, so each goes
    // before what it refers to.
    m_walk.reset();
    m_view.reset();
    m_table.reset();
    if (m_progress)
        m_progress->close();
    m_state = BackToCriteria;
    m_panel.focusFirst();
    resetForm();
}

void QbeForm::finish(int response)
{
    m_panel.setResponse(response);
    m_panel.host().close();
}

QCoro::Task<> QbeForm::search()
{
    // This comes before m_busy is taken, because editWalkButton takes the same flag itself and
    // would otherwise return at once.
    if (m_editWalk) {
        co_await editWalkButton(false);
        co_return;
    }
    // A second press while a search or one of its windows is still waiting does nothing.
    if (m_busy)
        co_return;
    m_busy = true;
    // Lives in the coroutine frame across the waits and clears the flag on every way out, an early
    // co_return or an exception included.
    struct Busy
    {
        bool &flag;
        ~Busy() { flag = false; }
    } busy{m_busy};
    if (!m_qbe.hasCriteria()) {
        co_await win::message(
            QStringLiteral("Você deve especificar no mínimo um campo a pesquisar!"), QString(),
            win::Icon::Information);
        co_return;
    }
    auto &store = TagSetStore::instance();
    const QString label = m_file.label();
    const bool tagsPresent = store.firstTag(1, label) != 0;
    const int action = co_await m_windows.askAction(m_qbe, true, tagsPresent);
    // 0 is cancel; nothing has been opened yet, so there is no walk to end.
    if (action < 1 || action > 3) {
        m_state = BackToCriteria;
        co_return;
    }
    if (action == 2 && tagsPresent) {
        const int answer = co_await win::message(
            QStringLiteral("Limpa Primeiro as Seleções Anteriores?"), QString(), win::Icon::Warning,
            win::Button::Yes | win::Button::No, win::Button::No);
        // On No the new tags join the earlier ones.
        if (answer == win::Button::Yes)
            store.clearSet(1, label);
    }
    // Members and not locals, since the edit walk goes on using table, view and walk after this
    // coroutine has returned.
    m_table = std::make_unique<files::DataFileViewTable>(m_file);
    m_view = std::make_unique<files::View>(*m_table);
    const bool opened = co_await m_qbe.applyFilter(*m_view);
    if (!opened) {
        endWalk();
        co_return;
    }
    // The lambda reaches m_walk through this, so it can be made before the walk exists. Without a
    // progress window it answers true.
    QbeWalk::Poll poll = [this]() -> QCoro::Task<bool> {
        if (!m_progress)
            co_return true;
        m_progress->setFound(m_walk->found());
        QCoro::Task<bool> polled = m_progress->poll();
        const bool goOn = co_await std::move(polled);
        co_return goOn;
    };
    m_walk = std::make_unique<QbeWalk>(*m_view, std::move(poll));
    // Tagging keeps one progress window from the first record to the end of tagAll; an edit search
    // gets a new one for each step from findNext.
    if (action != 1) {
        m_progress = new QbeProgress;
        m_progress->setAttribute(Qt::WA_DeleteOnClose);
        m_progress->open();
    }
    const bool first = co_await findNext(action == 1);
    if (!first) {
        // Done before the message, so the form is back at its criteria while the user reads it.
        endWalk();
        co_await win::message(QStringLiteral("Não existem registros para o critério informado!"),
                              QString(), win::Icon::Information);
        co_return;
    }
    if (action == 1) {
        m_panel.redisplay(); // the record found
        lockFields();
        m_helpText = m_help->text();
        m_workText = m_work->text();
        m_help->setText(QStringLiteral("&Edita Este"));
        m_work->setText(QStringLiteral("&Próximo"));
        // Set once the record is shown and the fields are locked; from here the buttons, Cancel
        // and accepted follow the rules of the walk.
        m_editWalk = true;
        co_return;
    }
    const bool tag = action == 2;
    // findNext has already moved to the first record, so that one is handled here before tagAll
    // takes over the walk.
    if (tag)
        store.tag(1, label, m_view->position());
    else
        store.untag(1, label, m_view->position());
    co_await m_walk->tagAll(label, tag);
    m_state = WalkOn;
    m_qbe.closeView(*m_view);
    if (m_progress)
        m_progress->close();
    // QbeBrowse::procura turns 13 into ShowFiltered, after untagging as well as after tagging.
    finish(13);
}

QCoro::Task<> QbeForm::editWalkButton(bool editThis)
{
    // Without a view there is no record to edit and nothing to step through.
    if (m_busy || !m_view)
        co_return;
    m_busy = true;
    struct Busy
    {
        bool &flag;
        ~Busy() { flag = false; }
    } busy{m_busy};
    if (editThis) {
        m_state = EditFound;
        const qint64 position = m_view->position();
        // Fetched once more by its position while the view is still open, because the form is to
        // run again on this record.
        m_view->reget(position);
        m_qbe.closeView(*m_view);
        // Inside an MDI area it is the subwindow that has a place on screen; otherwise it is the
        // window itself.
        QWidget *placed = m_panel.host().subWindow()
                              ? static_cast<QWidget *>(m_panel.host().subWindow())
                              : &m_panel.host();
        // Used only when setPositionGlobals gave both pointers. initForm picks the values up when
        // the form opens again with request 2.
        if (m_savedX && m_savedY) {
            *m_savedX = placed->x();
            *m_savedY = placed->y();
        }
        // The search window keeps its placement only when it hands a record on.
        ui::SaveWindowPlacement(QStringLiteral("GALVERO.INI"), m_qbe.source(), placed);
        // QbeBrowse::procura answers 11 by running the form a second time.
        finish(11);
        co_return;
    }
    m_state = WalkOn;
    const bool found = co_await findNext(true);
    if (found) {
        m_panel.redisplay();
        co_return;
    }
    // Past the last record the walk is over: the buttons get their texts back, the fields are
    // unlocked and the criteria return.
    endWalk();
    co_await win::message(QStringLiteral("Não existem mais registros para o critério informado!"),
                          QString(), win::Icon::Information);
}

void QbeForm::initForm(win::FormPanel &panel, int request, int &savedX, int &savedY)
{
    // 0 and 0 together mean that no position was left; 0 and 40 would still move the window.
    if (request == 2 && (savedX != 0 || savedY != 0)) {
        win::Window &host = panel.host();
        QWidget *placed = host.subWindow() ? static_cast<QWidget *>(host.subWindow()) : &host;
        placed->move(savedX, savedY);
    }
    // Cleared whatever the request is, so a position serves one opening at most.
    savedX = 0;
    savedY = 0;
}

QCoro::Task<> QbeForm::dispose(QBEClass &qbe, QbeCriteriaWindows &windows, int response)
{
    qbe.controls().clear();
    // The save has to come before clearAllCriteria, which would leave it nothing to write.
    if (response != 2)
        co_await windows.saveCriteria(qbe, false);
    qbe.clearAllCriteria();
    qbe.saveCriterion.clear();
}

} // namespace qbe

TREV_COROUTINE_FRAMES_END
