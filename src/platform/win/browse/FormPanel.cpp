/*
 * Runs a record form from its declaration, from taking the files to answering the caller. The
 * file's record buffer holds the values; each control remembers the text last shown, and a
 * difference from it marks typed input that acceptField converts, checks and stores. OK and the
 * record buttons pass through acceptAll to complete, which writes and closes. A copy of the
 * buffer, taken again whenever the form itself sets a new starting point, tells whether there is
 * anything to save. The handlers are coroutines, so flags such as m_accepting keep one check from
 * starting inside another.
 */
#include "platform/win/browse/FormPanel.h"

#include "platform/win/browse/FormControls.h"
#include "platform/win/browse/FormSettings.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Key.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/DayDigits.h"
#include "platform/win/EntryEntering.h"
#include "platform/win/EntryRefusal.h"
#include "platform/win/Frame.h"
#include "platform/win/Message.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/TabStops.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/HeldRecord.h"
#include "platform/win/browse/HistoryRecords.h"
#include "platform/win/browse/PanelWindow.h"
#include "platform/win/browse/RecordToolbar.h"
#include "platform/win/browse/RecordWrites.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace win {

using files::expr::Value;

namespace {

// Cuts the fill blanks at the end and keeps leading ones, so " AB  " shows as " AB".
QString formTrimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

QString requiredText(const QString &prompt)
{
    return QStringLiteral("Preencha o campo obrigatório \"%1\".").arg(prompt);
}

// Turns a prompt into the name used in messages: "&Nome:" becomes "Nome".
QString withoutAmpersand(QString text)
{
    text.remove(u'&');
    if (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

} // namespace

// Building creates the controls without reading the record buffer. They get their values when
// prepare calls redisplay, after the initial values and the number of an insert are in place.
FormPanel::FormPanel(const FormDeclaration &declaration, int request, Window &host)
    : QWidget(&host), m_declaration(declaration), m_host(host), m_request(request)
{
    RecordToolbar::drivenBy(&host);
    build();
    setTitle();
}

FormPanel::~FormPanel() = default;

// Puts the control and a new "..." button on a line of their own, in the place the control had.
// The control must already be in its page's layout, or the line gets no place there.
QPushButton *FormPanel::addButtonBeside(QWidget *control, const QString &name)
{
    QWidget *page = control->parentWidget();
    auto *line = new QWidget(page);
    auto *lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    // The control's place, on its row or on a line it shares, goes to the new line.
    if (QLayout *layout = page->layout())
        delete layout->replaceWidget(control, line);
    // The replaced layout item belongs to the caller once it is returned, which is why it was
    // deleted above. Giving a widget a new parent hides it, hence the show call before the return.
    control->setParent(line);
    lineLayout->addWidget(control, 1);
    auto *button = new QPushButton(QStringLiteral("..."), line);
    button->setObjectName(name);
    button->setFixedWidth(28);
    button->setAutoDefault(false);
    lineLayout->addWidget(button);
    control->show();
    return button;
}

// Climbs from the control to the nearest ancestor with a form layout, which may be a group frame
// or the page, and adds the row at its end. A null control, or one outside any form layout,
// changes nothing.
void FormPanel::addFullRow(QWidget *control, QWidget *row)
{
    for (QWidget *at = control ? control->parentWidget() : nullptr; at; at = at->parentWidget())
        if (auto *form = qobject_cast<QFormLayout *>(at->layout())) {
            row->setParent(at);
            form->addRow(row);
            return;
        }
}

// Without a focus policy the button leaves the keyboard in the entry when it is clicked, and
// setLookupOf ties the two together for the window.
void FormPanel::setLookupButton(QPushButton *button, QWidget *entry)
{
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    Window::setLookupOf(button, entry);
}

// Creates the sheet, one control per declared field, the message line and the buttons. Handlers
// capture the field's index instead of a pointer to its Control, because m_controls is a vector
// that still grows here and may move its elements.
void FormPanel::build()
{
    auto *layout = new QVBoxLayout(this);
    m_sheet = new QTabWidget(this);
    m_sheet->setObjectName(QStringLiteral("?CurrentTab"));
    m_sheet->tabBar()->setFocusPolicy(Qt::NoFocus); // the first control is the first entry
    layout->addWidget(m_sheet);
    const QStringList tabs =
        m_declaration.tabs.isEmpty() ? QStringList{QStringLiteral("Geral")} : m_declaration.tabs;
    std::vector<QFormLayout *> pages;
    for (const QString &text : tabs) {
        auto *page = new QWidget(m_sheet);
        pages.push_back(new QFormLayout(page));
        m_sheet->addTab(page, text);
    }
    QFormLayout *group = nullptr;
    QHBoxLayout *line = nullptr; // the row that fields declared beside the previous join
    QFormLayout *linePage = nullptr;
    for (size_t i = 0; i < m_declaration.fields.size(); ++i) {
        const FormField &f = m_declaration.fields[i];
        Control control;
        control.picture = f.picture.isEmpty() ? rt::Picture() : rt::Picture::parse(f.picture);
        // A tab number outside the sheet is brought to the nearest page: with two tabs, 5 becomes
        // 1. The focus methods clamp in the same way and have to agree with this.
        QFormLayout *page = pages[size_t(std::clamp(f.tab, 0, int(pages.size()) - 1))];
        if (f.group.isEmpty()) {
            group = nullptr;
        } else {
            // The frame continues only while the page and the title stay the same. A field without
            // a group ends it, so a later field with the same title opens a second frame. The
            // parent of the group's layout is the box, and the parent of the box is the page.
            const bool same = group &&
                              group->parentWidget()->parentWidget() == page->parentWidget() &&
                              static_cast<QGroupBox *>(group->parentWidget())->title() == f.group;
            if (!same) {
                auto *box = new QGroupBox(f.group, page->parentWidget());
                group = new QFormLayout(box);
                page->addRow(box);
            }
            page = group;
        }
        QWidget *holder = page->parentWidget();
        // create gives null for a plain entry and a drop list, which the branches below build. The
        // first callback serves radios and spin boxes, the second a choice from a pick list.
        if (QWidget *own = formcontrols::create(
                f, control.picture.isValid() ? control.picture.places() : 0, holder,
                [this, i] {
                    m_host.run([this, i]() -> QCoro::Task<> { co_await edited(int(i)); });
                },
                [this, i] { m_host.run([this, i]() { return picked(int(i)); }); })) {
            control.widget = own;
            // Text blocks, pick lists and spin boxes can hold typed text that no click or step
            // reports, so they are checked when the keyboard leaves them.
            if (formcontrols::typedInto(own))
                m_host.onLeaving(own, [this, i]() { return edited(int(i)); });
        } else if (f.kind == ControlKind::DropList) {
            auto *box = new QComboBox(holder);
            // An optional list starts with an empty item, so the clerk can take a choice back.
            if (!f.required)
                box->addItem(QString());
            box->addItems(f.dropList);
            formcontrols::keepListColours(box);
            control.widget = box;
            // activated comes from a choice by the user and not from setCurrentIndex, so show can
            // select an item without starting a check.
            connect(box, &QComboBox::activated, this, [this, i](int) {
                m_host.run([this, i]() -> QCoro::Task<> { co_await edited(int(i)); });
            });
        } else {
            auto *edit = new QLineEdit(holder);
            formcontrols::setReadOnly(edit, f.readOnly);
            if (control.picture.width() > 0) {
                // A text takes what its field holds, no more (it would be stored cut).
                // Numbers and dates are never cut while typed ("15 dez 2026", a sign, a
                // four-digit year, digits typed before a zero fill): what does not read
                // as one value is refused when the entry is left.
                if (control.picture.kind() == rt::Picture::Kind::String)
                    edit->setMaxLength(control.picture.width());
                // Wide enough for what the picture shows (long texts scroll).
                edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() *
                                          std::min(control.picture.width() + 2, 42) +
                                      8);
            }
            control.widget = edit;
            m_host.onLeaving(edit, [this, i]() { return edited(int(i)); });
        }
        // The watch needs the finished widget, whichever branch made it, and is set only for
        // fields that declare a step to run on entering.
        if (f.entered)
            EntryEntering::watch(m_host, control.widget, [this, i] { entered(int(i)); });
        control.widget->setObjectName(f.name);
        control.widget->setToolTip(f.tip);
        control.widget->setStatusTip(f.status.isEmpty() ? f.tip : f.status);
        control.widget->setProperty("autoEntry", f.autoEntry);
        control.widget->setProperty("picture", f.picture); // for whoever drives the window
        if (f.autoEntryValues > 0)
            control.widget->setProperty("autoEntryValues", f.autoEntryValues);
        auto *label = new QLabel(f.prompt, holder);
        label->setBuddy(control.widget);
        control.prompt = label;
        // A field joins the line only when the one before it opened or continued that line in the
        // same layout. A change of page or frame makes it start a row of its own, even if it is
        // declared beside the previous one.
        if (f.besidePrevious && line && linePage == page) {
            line->addWidget(label);
            line->addWidget(control.widget);
        } else if (i + 1 < m_declaration.fields.size() &&
                   m_declaration.fields[i + 1].besidePrevious) {
            // A row that the next fields join: the first control takes the room left.
            line = new QHBoxLayout;
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(control.widget, 1);
            linePage = page;
            page->addRow(label, line);
        } else {
            page->addRow(label, control.widget);
        }
        // This has to follow the placing of the control: addButtonBeside takes over the place the
        // control already has in its row or line.
        if (f.lookup && !f.lookup->button.isEmpty()) {
            QPushButton *button = addButtonBeside(control.widget, f.lookup->button);
            setLookupButton(button, control.widget);
            m_host.on(button, &QPushButton::clicked, [this, i]() { return lookupButton(int(i)); });
        }
        // Added once per field in declaration order, so m_controls[i] belongs to fields[i]. The
        // methods below use one index for both.
        m_controls.push_back(std::move(control));
    }
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("?FormMessage"));
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    m_buttons = buttons;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok = ok;
    ok->setObjectName(QStringLiteral("?OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancela"), this);
    cancel->setObjectName(QStringLiteral("?Cancel"));
    auto *help = new QPushButton(QStringLiteral("&Ajuda"), this);
    help->setObjectName(QStringLiteral("?Help"));
    if (m_declaration.buttonTips) {
        ok->setToolTip(QStringLiteral("Grava e Fecha a Tela"));
        cancel->setToolTip(QStringLiteral("Cancela Esta Operação"));
        help->setToolTip(QStringLiteral("Ajuda desta Tela"));
    }
    for (auto *b : {ok, cancel, help}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    m_host.on(ok, &QPushButton::clicked, [this]() { return pressOk(); });
    // Cancel sets answer 2 and drops a pending move to another record before it asks the window to
    // close. queryClose can still keep the form open when there are changes.
    m_host.on(cancel, &QPushButton::clicked, [this]() {
        m_response = 2;
        m_host.context().solicitacaoVCR = 0;
        m_host.close();
    });
    m_host.on(help, &QPushButton::clicked, [this]() {
        BrowseServices::instance().help(findChild<QWidget *>(QStringLiteral("?Help")),
                                        QStringLiteral("BUTTON"), QStringLiteral("?Help"),
                                        m_declaration.procedure);
    });
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Apostrophe),
                                     QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this]() { m_host.run([this]() { history(); }); });
    }
    // Connected after the pages were added, so adding the first page does not run it while the
    // controls are still being made. Coming back to the first tab sets the record buttons again.
    connect(m_sheet, &QTabWidget::currentChanged, this, [this](int index) {
        keyboardToShownTab();
        if (index == 0)
            setUpToolbar();
    });
}

// Runs the field's entering step, which may put defaults into the record or into variables, and
// then shows them. It applies to inserts and changes the user may edit, not to a search or a view.
void FormPanel::entered(int field)
{
    if (m_queryMode || !m_mayEdit || (m_request != 1 && m_request != 2) || m_host.isClosed())
        return;
    const FormField &f = m_declaration.fields[size_t(field)];
    // Typed into before its window was active: nothing to start, and the typed text stays.
    if (f.readOnly || textOf(field) != m_controls[size_t(field)].shown)
        return;
    // Kept to tell afterwards whether the step changed this entry's own text. If it did, the caret
    // goes to the end and the next key adds to the default; if not, the selection stays.
    const QString before = textOf(field);
    f.entered();
    // The defaults may fill other fields: those not being typed into show them.
    for (size_t j = 0; j < m_controls.size(); ++j)
        if (int(j) == field || textOf(int(j)) == m_controls[j].shown)
            show(int(j));
    // A start put into the entry itself is typed on, not over.
    auto *edit = qobject_cast<QLineEdit *>(m_controls[size_t(field)].widget);
    if (edit && edit->text() != before) {
        edit->deselect();
        edit->end(false);
    }
}

// Changes what later OK, navigation and closing do, and the title with it. The record buttons keep
// their state until setUpToolbar runs.
void FormPanel::setRequest(int request)
{
    m_request = request;
    setTitle();
}

// Takes the declaration's title for the request first, then the standard one, and the procedure's
// name when neither exists, as for a delete without a title of its own.
void FormPanel::setTitle()
{
    static const std::map<int, QString> standard = {{1, QStringLiteral("Incluindo Registro")},
                                                    {2, QStringLiteral("Alterando Registro")},
                                                    {6, QStringLiteral("Visualiza Registro")}};
    QString title = m_declaration.procedure;
    if (const auto own = m_declaration.titles.find(m_request); own != m_declaration.titles.end())
        title = own->second;
    else if (const auto plain = standard.find(m_request); plain != standard.end())
        title = plain->second;
    m_host.setWindowTitle(title);
}

// Switches the whole range of buttons off and then on again those that this request can use. The
// numbers enabled for an insert and a change are the ones navigate accepts, so a change to either
// list belongs in both.
void FormPanel::setUpToolbar()
{
    if (Window::topOf(m_host.context()) != &m_host)
        return; // a lookup or inspection over the form holds the buttons
    auto &toolbar = RecordToolbar::instance();
    for (int b = RecordToolbar::first; b <= RecordToolbar::last; ++b)
        toolbar.setEnabled(b, false);
    toolbar.setEnabled(2011, m_request != 6);
    if (m_request == 1) {
        toolbar.set(2000, true, QStringLiteral("Grava registro e inclui outro"));
        toolbar.set(2008, true, QStringLiteral("Grava registro e inclui outro"));
    } else if (m_request == 2) {
        toolbar.set(2000, true, QStringLiteral("Grava este registro e inclui um novo"));
        toolbar.set(2004, true, QStringLiteral("Grava alterações e vai para o último registro"));
        toolbar.set(2005, true, QStringLiteral("Grava alterações e vai para o primeiro registro"));
        toolbar.set(2006, true, QStringLiteral("Grava alterações e avança uma página"));
        toolbar.set(2007, true, QStringLiteral("Grava alerações e recua uma página"));
        toolbar.set(2008, true, QStringLiteral("Grava alterações e vai para o próximo registro"));
        toolbar.set(2009, true, QStringLiteral("Grava alterações e vai para o registro anterior"));
    }
}

// Looks among the declared fields first and then among the panel's other children, so names such
// as "?Cancel" work too. The result is null when nothing has the name.
QWidget *FormPanel::control(const QString &name) const
{
    for (const Control &c : m_controls)
        if (c.widget->objectName() == name)
            return c.widget;
    return findChild<QWidget *>(name);
}

// Reads the stored value, not what is being typed: a text the entry has not handed over yet does
// not appear here. A field bound to neither a file field nor a getter gives an empty value.
Value FormPanel::valueOf(int field) const
{
    const FormField &f = m_declaration.fields[size_t(field)];
    if (f.field >= 0)
        return FieldAccess::read(m_declaration.file->record(), f.field);
    return f.get ? f.get() : Value();
}

// Writes to the record buffer without checking whether the value fits; acceptField does that
// before calling it. Nothing reaches the file until complete. A field with neither an index nor a
// setter takes nothing.
void FormPanel::setValue(int field, const Value &value)
{
    const FormField &f = m_declaration.fields[size_t(field)];
    if (f.field >= 0)
        FieldAccess::write(m_declaration.file->record(), f.field, value);
    else if (f.set)
        f.set(value);
}

// Without a picture a number is written plainly and text loses its trailing blanks. With one, the
// picture's kind decides which format is used and which blanks are removed, since a pattern's own
// blanks are places to type in and have to stay.
QString FormPanel::displayOf(int field) const
{
    const Value value = valueOf(field);
    const rt::Picture &picture = m_controls[size_t(field)].picture;
    if (!picture.isValid())
        return value.isNumber() ? Value::textFromNumber(value.toNumber())
                                : formTrimmedRight(value.toText());
    if (picture.kind() == rt::Picture::Kind::String)
        return formTrimmedRight(picture.format(value.toText()));
    const QString text =
        value.isNumber() ? picture.format(value.toNumber()) : picture.format(value.toText());
    // No blanks to type among: a number's fill, an empty date or time.
    const bool trimmed = picture.kind() == rt::Picture::Kind::Number ||
                         picture.kind() == rt::Picture::Kind::Date ||
                         picture.kind() == rt::Picture::Kind::Time;
    return trimmed ? text.trimmed() : text;
}

// Radios, spin boxes and text blocks answer through formcontrols, and both kinds of combo box give
// their current text. What remains is a line edit made by build, which is what the unchecked cast
// at the end relies on.
QString FormPanel::textOf(int field) const
{
    QWidget *w = m_controls[size_t(field)].widget;
    if (QString own; formcontrols::text(w, own))
        return own;
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentText();
    return static_cast<QLineEdit *>(w)->text();
}

// Puts the stored value in the control and records the text as shown. That record is what later
// comparisons use to tell typed input from a value left alone, so a control set by other means
// would count as typed into.
void FormPanel::show(int field)
{
    Control &c = m_controls[size_t(field)];
    c.shown = displayOf(field);
    if (formcontrols::display(c.widget, c.shown)) {
        // The control may not repeat the text it was given. A radio group given "7" without a
        // button for 7 reads back empty; keeping "7" as the shown text would make the group look
        // edited.
        textOf(field).swap(c.shown); // as the control reads it back
    } else if (auto *box = qobject_cast<QComboBox *>(c.widget)) {
        // A stored value missing from the list selects the first item. The shown text follows the
        // list, so the field does not count as edited and the buffer keeps its value.
        int index = box->findText(c.shown.trimmed());
        box->setCurrentIndex(index >= 0 ? index : 0);
        c.shown = box->currentText();
    } else if (auto *edit = static_cast<QLineEdit *>(c.widget); edit->text() != c.shown) {
        // Only a change: the same text set again drops the selection and the caret, which
        // the edit menu acts on after the entry's value is taken on the way to the menu.
        edit->setText(c.shown);
    }
}

// Shows the buffer in every control, so text typed but not yet taken is replaced. Callers that
// must spare such text compare with the shown text first or use refreshUnfocused.
void FormPanel::redisplay()
{
    rt::ContextScope scope(m_host.context()); // a refresh may come from outside a handler
    for (size_t i = 0; i < m_controls.size(); ++i)
        show(int(i));
}

// An index outside the fields does nothing, which lets a caller pass the -1 that focusedField
// gives.
void FormPanel::redisplayControl(int index)
{
    if (index < 0 || index >= int(m_controls.size()))
        return;
    rt::ContextScope scope(m_host.context());
    show(index);
}

// Leaves the control with the keyboard alone, so a value being typed survives a refresh. With the
// focus outside the fields, focusedField gives -1 and every control is shown again.
void FormPanel::refreshUnfocused()
{
    rt::ContextScope scope(m_host.context());
    const int focused = focusedField();
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (int(i) != focused)
            show(int(i));
}

// The tab is chosen first because a control on a hidden page cannot take the keyboard. Changing
// the tab also runs keyboardToShownTab, which may put the focus elsewhere; the focus set
// afterwards is the one that stays.
void FormPanel::focusField(int field, bool entering)
{
    QWidget *w = m_controls[size_t(field)].widget;
    const int tab = std::clamp(m_declaration.fields[size_t(field)].tab, 0, m_sheet->count() - 1);
    m_sheet->setCurrentIndex(tab);
    if (entering)
        EntryEntering::enter(w); // its step acts, as when the clerk moves there
    else
        w->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
}

// Tells whether the keyboard may stop at this field when the form moves it. A radio group passes
// its focus to its first button, so the policy is read from that proxy. Without the right to edit
// the sheet is disabled, and no field takes input.
bool FormPanel::takesInput(int field) const
{
    QWidget *w = m_controls[size_t(field)].widget;
    // A control on a tab not shown yet counts as hidden too: only a hide() passes it.
    const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
    return !m_declaration.fields[size_t(field)].readOnly && !formcontrols::isReadOnly(w) &&
           w->isEnabled() && !hidden &&
           ((w->focusProxy() ? w->focusProxy() : w)->focusPolicy() & Qt::TabFocus);
}

void FormPanel::focusFirst()
{
    // A field made read-only as the form opened is passed too.
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (takesInput(int(i))) {
            focusField(int(i), true);
            return;
        }
}

// Goes on from a field after a choice in its lookup. Fields that take no input are passed, and
// after the last one the focus goes to OK if it can be seen and used.
void FormPanel::focusAfter(int field)
{
    for (size_t i = size_t(field) + 1; i < m_controls.size(); ++i)
        if (takesInput(int(i))) {
            focusField(int(i), true);
            return;
        }
    if (m_ok && m_ok->isVisible() && m_ok->isEnabled())
        m_ok->setFocus(Qt::TabFocusReason);
}

// Looks for an entry on the current tab in declaration order and leaves the other tabs alone,
// unlike focusFirst, which may change the tab.
void FormPanel::focusOnShownTab()
{
    const int tab = m_sheet->currentIndex();
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (std::clamp(m_declaration.fields[i].tab, 0, m_sheet->count() - 1) == tab &&
            takesInput(int(i))) {
            focusField(int(i));
            return;
        }
    // A tab without an entry to type into (a view, a photo): its first control that takes
    // the focus, else OK or Cancel below the sheet.
    if (QWidget *page = m_sheet->currentWidget())
        if (QWidget *first = nextTabStop(page, page)) {
            first->setFocus(Qt::OtherFocusReason);
            return;
        }
    for (QPushButton *button : {m_ok, findChild<QPushButton *>(QStringLiteral("?Cancel"))})
        if (button && button->isVisible() && button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// Tries three places in order: the control that has the window's focus, the one the page
// remembers, and the first that can be used. The first two count only if they are tab stops within
// the shown page, so focus left on another tab is moved here.
void FormPanel::keyboardToShownTab()
{
    QWidget *page = m_sheet->currentWidget();
    if (!page || m_host.isClosed())
        return;
    const auto usable = [page](QWidget *w) { return w && isTabStop(w, page); };
    // The toolkit hands the page the control it had last even when that one has been
    // closed since (a stored header's key): the keyboard then stays on the page hidden.
    QWidget *target = m_host.focusWidget();
    if (!usable(target))
        target = page->focusWidget();
    if (!usable(target)) {
        focusOnShownTab();
        return;
    }
    target->setFocus(Qt::OtherFocusReason);
}

// The keyboard may sit in a part of a control, such as one radio of a group or the line edit of a
// spin box, so ancestors count as well. The result is -1 when the focus is on a button or nowhere.
int FormPanel::focusedField() const
{
    QWidget *focus = m_host.focusWidget(); // the window's, active or not
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (focus && (focus == m_controls[i].widget || m_controls[i].widget->isAncestorOf(focus)))
            return int(i);
    return -1;
}

// Sets the point that changed compares with and restoreCopy returns to. Memos are kept apart from
// the image, in the order of the layout, so both parts have to be taken together.
void FormPanel::takeCopy()
{
    const files::RecordBase &record = m_declaration.file->record();
    m_copy = record.image();
    m_copyMemos.clear();
    for (size_t i = 0; i < record.layout().memos.size(); ++i)
        m_copyMemos.push_back(record.memo(int(i)));
}

// Compares contents and not edits: a value changed and then put back counts as unchanged. Text
// still in an entry is not seen, which is why queryClose has it taken first.
bool FormPanel::changed() const
{
    const files::RecordBase &record = m_declaration.file->record();
    if (record.image() != m_copy)
        return true;
    for (size_t i = 0; i < m_copyMemos.size(); ++i)
        if (record.memo(int(i)) != m_copyMemos[i])
            return true;
    return false;
}

// Brings the field's tab to the front before the entry is refused, so the clerk sees which one the
// message means. It returns false so that a check can end with it; the text in the control stays
// as it is.
bool FormPanel::refuse(int field, const QString &text)
{
    m_message->setText(text);
    const int tab = std::clamp(m_declaration.fields[size_t(field)].tab, 0, m_sheet->count() - 1);
    m_sheet->setCurrentIndex(tab);
    refuseEntry(m_controls[size_t(field)].widget);
    return false;
}

// A typed text that does not read as the field's value: the entry shows its value again.
bool FormPanel::refuseTyped(int field, const QString &text)
{
    // The message was already built with the typed text, so it can still quote what the control no
    // longer shows.
    show(field);
    return refuse(field, text);
}

// Takes one field through fixed steps: convert, check, store, show, look up, then the field's own
// rule. Refusals before the store leave the buffer as it was, while lookup and rule work with the
// new value already in it. `all` marks the pass over the whole form after OK or a record button.
QCoro::Task<bool> FormPanel::acceptField(int field, bool all)
{
    const FormField &f = m_declaration.fields[size_t(field)];
    Control &c = m_controls[size_t(field)];
    if (f.readOnly)
        co_return true;
    const QString prompt = withoutAmpersand(f.prompt);
    QString text = textOf(field);
    if (f.upper)
        text = text.toUpper();
    // Upper case is applied before the comparison, so a field that shows "abc" and wants capitals
    // counts as edited and is stored as "ABC".
    const bool touched = text != c.shown;
    Value value;
    const rt::Picture &p = c.picture;
    // Decides how text without a picture is read. A field outside the file has no layout type, so
    // the kind of its current value stands in for one.
    const bool textField = f.field >= 0 ? FieldAccess::isText(m_declaration.file->record(), f.field)
                                        : (f.get && f.get().isString());
    // An untouched field is judged by its stored value, not by reading the display back. The
    // picture may show fewer decimal places than are stored, and a radio group may show nothing
    // for a value it has no button for.
    if (!touched) {
        value = valueOf(field);
    } else if (p.isValid() && p.kind() == rt::Picture::Kind::Number) {
        const auto n = p.deformatNumber(text);
        if (!n)
            co_return refuseTyped(field,
                                  QStringLiteral("Valor inválido em \"%1\": %2").arg(prompt, text));
        value = Value::number(*n);
    } else if (p.isValid() &&
               (p.kind() == rt::Picture::Kind::Date || p.kind() == rt::Picture::Kind::Time)) {
        const auto n =
            p.kind() == rt::Picture::Kind::Date ? p.deformatDate(text) : p.deformatTime(text);
        if (!n)
            co_return refuseTyped(field, QStringLiteral("%1 inválida: %2")
                                             .arg(p.kind() == rt::Picture::Kind::Date
                                                      ? QStringLiteral("Data")
                                                      : QStringLiteral("Hora"),
                                                  text));
        value = Value::number(rt::Decimal(*n));
    } else if (p.isValid()) {
        const auto t = p.deformatText(text);
        if (!t)
            co_return refuseTyped(field,
                                  QStringLiteral("Valor inválido em \"%1\": %2").arg(prompt, text));
        // A pattern kept in a text field is kept as it shows, unless the field only has
        // room for the digits (an eight-character CEP).
        value = Value::string(*t);
        // With "@P#####-###P", a digit text 12345678 formats as 12345-678. A nine-byte String
        // field has room for that and keeps the hyphen; an eight-byte one keeps the digits. A
        // field outside the file has no size to check and keeps the formatted text.
        if (p.kind() == rt::Picture::Kind::Pattern && textField && !t->isEmpty() &&
            !f.patternDigits) {
            const Value shown = Value::string(p.format(*t));
            if (f.field < 0 ||
                FieldAccess::holdsText(m_declaration.file->record(), f.field, shown.toText()))
                value = shown;
        }
    } else if (textField) {
        value = Value::string(text);
    } else {
        // A number without a picture reads an empty entry as 0, so clearing the entry is a way to
        // type zero.
        const auto n =
            rt::Decimal::parse(text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed());
        if (!n)
            co_return refuseTyped(field,
                                  QStringLiteral("Valor inválido em \"%1\": %2").arg(prompt, text));
        value = Value::number(*n);
    }
    // A blank passes here and is left to the required check further down. For an untouched list
    // the stored value is tested, even when the control shows the first item in its place.
    if (f.kind == ControlKind::DropList && !value.toText().trimmed().isEmpty() &&
        !f.dropList.contains(value.toText().trimmed()))
        co_return refuse(field, QStringLiteral("Escolha um valor da lista em \"%1\".").arg(prompt));
    // Both ends belong to the range: from 1 to 10, the values 1 and 10 pass while 0 and 10.5 are
    // refused.
    if (f.range && value.isNumber() &&
        (value.toNumber() < f.range->first || f.range->second < value.toNumber()))
        co_return refuseTyped(
            field, QStringLiteral("Valor fora da faixa em \"%1\": de %2 a %3.")
                       .arg(prompt, f.range->first.toString(), f.range->second.toString()));
    // Checked before the store because write copies the low bytes of a whole number without
    // testing the range. For a Short field 40000 is refused here, its limit being 32767.
    if (f.field >= 0 && !FieldAccess::fits(m_declaration.file->record(), f.field, value))
        co_return refuseTyped(
            field, f.tooLarge
                       ? f.tooLarge(value)
                       : QStringLiteral("Valor grande demais em \"%1\": %2").arg(prompt, text));
    // Storing only edited values keeps what the display leaves out. The show that follows runs
    // either way and makes the formatted text the new point of comparison, so leaving the entry a
    // second time checks nothing again.
    if (touched)
        setValue(field, value);
    show(field);
    // At the end an unedited code is looked up again as well, since its record may have been
    // removed or renamed since it was typed. A form can switch this off and keep it for single
    // fields.
    const bool finalPass =
        all && (m_declaration.finalPassLookups || (f.lookup && f.lookup->onFinalPass));
    const bool looksUp = f.lookup && (touched || finalPass);
    // A required entry with a lookup offers the list for a blank rather than refusing it.
    if (f.required && isBlankValue(valueOf(field)) && !looksUp)
        co_return refuse(field, requiredText(prompt));
    if (looksUp) {
        const bool found = co_await lookup(field, false);
        if (!found)
            co_return false;
        // The list may have been offered for a blank, and a choice need not fill this field, so
        // the required check runs again on what is stored now.
        if (f.required && isBlankValue(valueOf(field)))
            co_return refuse(field, requiredText(prompt));
    }
    if (f.rule) {
        const bool ruled = co_await f.rule();
        if (!ruled) {
            // The rule has already told the clerk why, so the focus returns to the field without a
            // message from here.
            focusField(field);
            co_return false;
        }
    }
    m_message->clear();
    co_return true;
}

// Returns true when the entry may stand. It reads the other file by the stored value and opens the
// browse when that fails; `forced`, from the button, goes straight to the browse. A choice or a
// record found fills the declared fields, and leaving without one puts the other file's buffer
// back on the value the entry holds.
QCoro::Task<bool> FormPanel::lookup(int field, bool forced)
{
    const FormField &f = m_declaration.fields[size_t(field)];
    const FormLookup &l = *f.lookup;
    files::RecordBase &record = l.file->record();
    const Value value = valueOf(field);
    if (!forced && isBlankValue(value) && l.blankAllowed && !f.required) {
        followHeld(field);
        co_return true;
    }
    bool found = false;
    bool chosen = false;
    if (!forced) {
        // The buffer is emptied before the key is written, so fields of an earlier record do not
        // take part in the read.
        record.clear();
        FieldAccess::write(record, l.keyField, value);
        found = l.find && l.find();
    }
    if (!found) {
        if (!forced) {
            record.clear();
            FieldAccess::write(record, l.keyField, value); // the lookup may start there
        }
        const int answer = co_await call(4, l.browse);
        // Resets the answer in the context after the browse has returned its own, which is kept in
        // `answer`.
        m_host.context().resposta = 2;
        if (answer != 1) {
            followHeld(field);
            focusField(field);
            co_return false;
        }
        chosen = true;
    }
    // Every value is tested before the first is copied. A refusal found halfway through would
    // leave some fields from the new choice beside others from the old one.
    if (const QString refusal = copyRefusal(l); !refusal.isEmpty()) {
        // Never the choice's low bits: the entry keeps what it held.
        co_await message(refusal, QStringLiteral("Aviso"), Icon::Warning);
        followHeld(field);
        focusField(field);
        co_return false;
    }
    // Copying also happens when the typed value was found without the browse, so names stored
    // beside a code follow the record as it is now.
    for (const auto &[from, to] : l.copy)
        FieldAccess::write(m_declaration.file->record(), to, FieldAccess::read(record, from));
    if (l.copied)
        l.copied();
    showLookedUp(field);
    // The lookup took the focus away: typing goes on in the next control.
    if (chosen)
        focusAfter(field);
    co_return true;
}

// Finds the first value to be copied that its target cannot hold and gives the text to refuse it
// with, or an empty text when they fit. The target need not be on the form, so the standard text
// names the file field and not a prompt.
QString FormPanel::copyRefusal(const FormLookup &l) const
{
    files::RecordBase &target = m_declaration.file->record();
    for (const auto &[from, to] : l.copy) {
        const Value value = FieldAccess::read(l.file->record(), from);
        if (FieldAccess::fits(target, to, value))
            continue;
        for (const FormField &f : m_declaration.fields)
            if (f.field == to && f.tooLarge)
                return f.tooLarge(value);
        return QStringLiteral("Valor grande demais em \"%1\": %2")
            .arg(target.fieldInfo(to).name, value.toText());
    }
    return {};
}

void FormPanel::showLookedUp(int field)
{
    const FormLookup &l = *m_declaration.fields[size_t(field)].lookup;
    // Shown again but for a value still being typed (OK and the record buttons take
    // it later in the same pass): what the lookup filled shows either way.
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const int target = m_declaration.fields[i].field;
        const bool filled = target >= 0 && std::any_of(l.copy.begin(), l.copy.end(),
                                                       [target](const std::pair<int, int> &c) {
                                                           return c.second == target;
                                                       });
        if (int(i) == field || filled || textOf(int(i)) == m_controls[i].shown)
            show(int(i));
    }
}

void FormPanel::followHeld(int field)
{
    // Left without a choice (or blank), the lookup file's buffer goes back to the record
    // of the value the entry holds: the names beside it are never a row nobody chose.
    readHeldRecord(*m_declaration.fields[size_t(field)].lookup, valueOf(field));
    // Entries whose text differs from what was shown are left alone, so a value typed elsewhere
    // and not yet taken is not lost.
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (int(i) == field || textOf(int(i)) == m_controls[i].shown)
            show(int(i));
}

// The old button is hidden and not deleted, because m_ok and searches by object name may still
// refer to it; the focus methods test whether it is visible. A button not found in the row puts
// the new one at the end.
void FormPanel::replaceButton(QPushButton *replaced, QPushButton *button)
{
    const int at = m_buttons->indexOf(replaced);
    button->setParent(this);
    m_buttons->insertWidget(at < 0 ? m_buttons->count() : at, button);
    replaced->hide();
}

// Inserts before the last item. With the stretch, OK, Cancel and Help the row has four items, so
// the new button goes to position 3, between Cancel and Help.
void FormPanel::addButton(QPushButton *button)
{
    button->setParent(this);
    m_buttons->insertWidget(std::max(m_buttons->count() - 1, 0), button);
}

// Runs when an entry is left or a choice is made; true lets the clerk move on. In search mode the
// search's own check takes over. Otherwise unchanged text passes at once.
QCoro::Task<bool> FormPanel::edited(int field)
{
    if (m_queryMode) {
        if (!m_queryCheck || m_host.isClosed())
            co_return true;
        const bool accepted = co_await m_queryCheck(field);
        co_return accepted;
    }
    if (m_accepting || m_host.isClosed() || m_host.isWaiting())
        co_return true;
    const Control &c = m_controls[size_t(field)];
    if (textOf(field) == c.shown)
        co_return true;
    // While a check runs, a message or lookup can take the focus and report this same entry as
    // left. The flag makes that second call return at once.
    m_accepting = true;
    const bool accepted = co_await acceptField(field, false);
    m_accepting = false;
    co_return accepted;
}

QCoro::Task<> FormPanel::picked(int field)
{
    co_await edited(field);
    const auto &rule = m_declaration.fields[size_t(field)].picked;
    if (rule && !m_queryMode && !m_host.isClosed())
        co_await rule();
}

QCoro::Task<> FormPanel::lookupButton(int field)
{
    // The search drives the controls itself: a lookup would fill the record.
    if (m_accepting || m_request == 6 || m_queryMode)
        co_return;
    m_accepting = true;
    co_await lookup(field, true);
    m_accepting = false;
}

// Checks the fields in declaration order and stops at the first refusal, which has already moved
// to its field. The flag stays set for the whole pass because moving the focus would otherwise
// start single checks. The form's own validation comes last, when the buffer holds every accepted
// value.
QCoro::Task<bool> FormPanel::acceptAll()
{
    m_accepting = true;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const bool ok = co_await acceptField(int(i), true);
        if (!ok) {
            m_accepting = false;
            co_return false;
        }
    }
    m_accepting = false;
    if (m_declaration.validate) {
        const bool ok = co_await m_declaration.validate(*this);
        if (!ok)
            co_return false;
    }
    co_return true;
}

// OK does nothing in a search, in a view, without the right to edit, or while a field is being
// checked. Field checks apply to inserts and changes; other requests go straight to complete.
QCoro::Task<> FormPanel::pressOk()
{
    if (m_queryMode || m_request == 6 || m_accepting || !m_mayEdit)
        co_return;
    if (m_declaration.okPressed) {
        const bool go = co_await m_declaration.okPressed(*this);
        if (!go)
            co_return;
    }
    if (m_request == 1 || m_request == 2) {
        const bool ok = co_await acceptAll();
        if (!ok)
            co_return;
    }
    co_await complete();
}

// Handles the record buttons. 2011 repeats a value from the history; the others store the record
// and leave the number in the context, so the caller knows where to go after the form closes.
QCoro::Task<> FormPanel::navigate(int button)
{
    if (button == 2011) {
        history();
        co_return;
    }
    // An insert accepts 2000 and 2008; a change accepts 2000 and 2004 to 2009. Other numbers end
    // here without touching the request in the context.
    const bool handled = (m_request == 1 && (button == 2000 || button == 2008)) ||
                         (m_request == 2 && (button == 2000 || (button >= 2004 && button <= 2009)));
    if (!handled || m_accepting || !m_mayEdit)
        co_return;
    // Set before complete, which reads it to choose the answer for an unchanged record. Each path
    // that keeps the form open sets it back to 0, or a later plain OK would still carry the move.
    m_host.context().solicitacaoVCR = button;
    // The value still being typed is taken and every control checked, as OK does:
    // a refusal keeps the form open there and drops the move.
    const bool ok = co_await acceptAll();
    if (!ok) {
        m_host.context().solicitacaoVCR = 0;
        co_return;
    }
    co_await complete();
}

// Writes the accepted record and closes, or stays open when the write did not succeed. The record
// goes to the history before the write, so its values can be repeated even after a failed one. A
// declaration with its own `complete` takes over from there, including the closing.
QCoro::Task<> FormPanel::complete()
{
    files::DataFile &file = *m_declaration.file;
    HistoryRecords::submit(historyKey(), file.record());
    if (m_declaration.complete) {
        co_await m_declaration.complete(*this);
        co_return;
    }
    if (m_request == 1) {
        int result = 0;
        if (m_declaration.write) {
            // A numbered insert is in the file already, so writePrimed rewrites it; adding it
            // again would repeat its key. Other inserts are added here for the first time.
            result = co_await m_declaration.write();
        } else if (m_primed ? !writePrimed() : !file.add()) {
            result = 1;
            co_await recordwrites::warnInsertFailed(file, m_declaration.keyDescriptions);
        }
        if (result == 0) {
            setResponse(1);
            closeNow();
            co_return;
        }
        // After a failed insert the form stays open with the buffer's values, and the move a
        // record button asked for is dropped.
        redisplay();
        focusFirst();
        m_host.context().solicitacaoVCR = 0;
        co_return;
    }
    if (m_request != 2) {
        setResponse(1);
        closeNow();
        co_return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Nothing is written for an unchanged record. OK then answers 1, while a record button answers
    // 2 and leaves its move in the context.
    if (!changed()) {
        QApplication::restoreOverrideCursor();
        setResponse(m_host.context().solicitacaoVCR != 0 ? 2 : 1);
        closeNow();
        co_return;
    }
    const int written = co_await recordwrites::change(file, m_declaration.write);
    // Override cursors are stacked, so each way out of this part restores the one set above; a
    // missed call would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    if (written == 0 || written == 1) {
        setResponse(written == 0 ? 1 : 2);
        closeNow();
        co_return;
    }
    // The copy is taken again so that the version just read counts as unchanged, and only what the
    // clerk changes from here on is compared. The form stays open to show it.
    if (written == 2)
        takeCopy(); // the other station's version is what the form shows now
    redisplay();
    focusFirst();
    m_host.context().solicitacaoVCR = 0;
}

// Fills the focused field from the record last submitted under this form's key. It is limited to
// fields of the form's file, since the remembered image has no place for variables.
void FormPanel::history()
{
    if (m_request == 6)
        return;
    const int field = focusedField();
    if (field < 0)
        return;
    const FormField &f = m_declaration.fields[size_t(field)];
    if (!f.history || f.field < 0 || (f.readOnly && !f.historyWhenReadOnly))
        return;
    files::RecordBase &record = m_declaration.file->record();
    const auto image = HistoryRecords::image(historyKey());
    if (!image || image->isEmpty()) {
        // With nothing remembered the field is emptied, so the key still has an effect on a form's
        // first use.
        record.clearField(f.field);
    } else {
        const QByteArray now = record.image();
        // The remembered image is put in the buffer just long enough to read one field by the
        // normal layout. The current image then goes back before the write, so the other fields
        // keep their values.
        record.setImage(*image);
        const Value value = FieldAccess::read(record, f.field);
        record.setImage(now);
        FieldAccess::write(record, f.field, value);
    }
    redisplay();
}

// With history per context the number is added to the name, as in "CadastraFabricantes@3", so two
// contexts do not share a remembered record.
QString FormPanel::historyKey() const
{
    if (!m_declaration.historyPerContext)
        return m_declaration.procedure;
    return m_declaration.procedure + QStringLiteral("@%1").arg(m_host.context().id());
}

// Answer 1 has further effects: queryClose lets the window close without asking, and finish leaves
// a numbered record in the file.
void FormPanel::setResponse(int response)
{
    m_response = response;
    if (response == 1 && m_request != 3)
        m_host.act(); // stored: the entry history keeps what the entries hold
}

// For a declaration that posts the record itself: it sets the answer and closes without the
// question about changes.
void FormPanel::finishWith(int response)
{
    setResponse(response);
    closeNow();
}

// The flag has to be set before the close, because queryClose would otherwise ask about changes
// that are settled.
void FormPanel::closeNow()
{
    m_mayClose = true;
    m_host.close();
}

// Decides whether the window may close. Stored records, forms without a check and requests other
// than insert and change pass at once. After that the text being typed is taken, and the question
// is asked only if the buffer differs from the copy.
QCoro::Task<bool> FormPanel::queryClose()
{
    if (m_mayClose || m_response == 1 || (m_request != 1 && m_request != 2) ||
        m_declaration.closeCheck == CloseCheck::None)
        co_return true;
    // What the clerk typed and has not left yet is a change too: taken first, as before any
    // action of the window; a text the entry refuses keeps the form open there.
    const bool taken = co_await m_host.takeEntry();
    if (!taken)
        co_return false;
    if (!changed())
        co_return true;
    auto &services = BrowseServices::instance();
    if (m_declaration.closeCheck == CloseCheck::AskSave) {
        const int answer = co_await services.warning(33, QString(), QString());
        if (answer == Button::Yes) {
            co_await pressOk(); // closes the form when the record was stored
            co_return false;
        }
        if (answer == Button::No) {
            // Remembers the consent, so a further attempt to close does not ask again.
            m_mayClose = true;
            co_return true;
        }
        focusFirst();
        co_return false;
    }
    const int answer = co_await services.warning(23, QString(), QString());
    if (answer == Button::Yes) {
        m_mayClose = true;
        co_return true;
    }
    focusFirst();
    co_return false;
}

// Fills the buffer before any window shows and returns whether one should open. The copy is taken
// at the start and again after initial values, so defaults do not count as changes made by the
// clerk. A delete is carried out entirely here and returns false, as does a refused insert.
QCoro::Task<bool> FormPanel::prepare()
{
    auto &services = BrowseServices::instance();
    files::DataFile &file = *m_declaration.file;
    HistoryRecords::opened(historyKey());
    services.saveLinkKeys(file);
    takeCopy();
    if (m_request == 1 && m_declaration.primeRefusal) {
        if (const QString refusal = m_declaration.primeRefusal(); !refusal.isEmpty()) {
            co_await message(refusal, QStringLiteral("Aviso"), Icon::Warning);
            co_return false; // answers 2
        }
    }
    if (m_request == 1 && m_declaration.prime) {
        m_declaration.prime();
        takeCopy();
    }
    // Numbering comes after the initial values because it begins from the copy: reading the
    // highest number overwrites the buffer, and the copy is what brings those values back.
    if (m_request == 1 && m_declaration.numbering) {
        const bool primed = co_await primeNumber();
        if (!primed)
            co_return false; // answers 2
    }
    if (m_request != 3) {
        redisplay();
        co_return true;
    }
    // A delete opens no window: confirmation, then the cascade, retried on request.
    if (co_await recordwrites::removeConfirmed(file))
        setResponse(1);
    co_return false;
}

// Runs once the window is open. The declaration's additions come first because they may make
// fields read-only, which the focus search at the end takes into account. The toolbar needs the
// window to be the top one of its context, so it cannot be set earlier.
void FormPanel::opened()
{
    if (m_declaration.onOpen)
        m_declaration.onOpen(*this);
    reloadRights();
    setUpToolbar();
    FormSettings::restore(*this);
    // An insert starts on the first tab at its first field; a change or a view keeps the
    // tab used last. Either way the focus is on a control of the tab shown.
    if (m_request == 1)
        m_sheet->setCurrentIndex(0);
    focusOnShownTab();
}

// A form that names no access counts as having every right. One shared bit is enough: with a
// required right of 4, rights of 5 allow editing and rights of 3 do not. The result disables the
// sheet and is also checked by OK and the record buttons.
void FormPanel::reloadRights()
{
    if (!m_declaration.screenRight)
        return;
    const unsigned rights = m_declaration.accessName.isEmpty()
                                ? ~0u
                                : BrowseServices::instance().rights(m_declaration.accessName);
    m_mayEdit = (rights & m_declaration.screenRight) != 0;
    m_sheet->setEnabled(m_mayEdit);
}

// Puts back the image and the memos that takeCopy kept, undoing what a read of another record left
// in the buffer.
void FormPanel::restoreCopy()
{
    files::RecordBase &record = m_declaration.file->record();
    record.setImage(m_copy);
    for (size_t i = 0; i < m_copyMemos.size(); ++i)
        record.setMemo(int(i), m_copyMemos[i]);
}

// Adds the new record before the form opens, so its number is taken while the clerk types. If the
// highest is 41 it tries 42; should another station add 42 first, the add fails and the next
// attempt reads 42 and tries 43. After three failures the clerk is asked whether to go on.
QCoro::Task<bool> FormPanel::primeNumber()
{
    const FormNumbering &numbering = *m_declaration.numbering;
    files::DataFile &file = *m_declaration.file;
    files::RecordBase &record = file.record();
    auto &services = BrowseServices::instance();
    restoreCopy();
    if (numbering.dateField >= 0) {
        const int32_t day = rt::today();
        FieldAccess::write(record, numbering.dateField,
                           FieldAccess::isText(record, numbering.dateField)
                               ? Value::string(rt::dayToDigits(day))
                               : Value::number(rt::Decimal(day)));
    }
    takeCopy();
    for (;;) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            file.setKeyOrder(numbering.key());
            rt::Decimal last;
            if (file.previous()) {
                last = FieldAccess::read(record, numbering.field).toNumber();
            } else if (files::errorCode() != files::RecordNotAvailable) {
                // An error other than having no record ends the numbering. An empty file is not an
                // error here and lets the first record be added.
                co_await services.warning(35, file.label(), QString());
                co_return false;
            }
            // Reading the last record filled the buffer with that record's fields. The copy brings
            // the initial values back before the number is set, and the new copy includes the
            // number so that it does not count as a change.
            restoreCopy();
            FieldAccess::write(record, numbering.field, Value::number(last + 1));
            takeCopy();
            if (numbering.afterRead)
                numbering.afterRead();
            if (file.add()) {
                // Remembers where the record was added. writePrimed uses the position to rewrite
                // it and finish to delete it; 0 means that no record was added in advance.
                m_primed = file.pointer();
                co_return true;
            }
        }
        const int answer = co_await services.warning(25, file.label(), QString());
        if (answer != Button::Retry)
            co_return false;
    }
}

// Returns false when the record cannot be read at its position any more, which complete treats
// like a failed insert.
bool FormPanel::writePrimed()
{
    // The numbered record is rewritten where it was added, with what the form holds.
    files::DataFile &file = *m_declaration.file;
    if (file.pointer() != m_primed) {
        files::RecordBase &record = file.record();
        // Going back to the position reads the record from the file over the buffer. The image and
        // memos are kept aside first and put back afterwards, or the put would store the old
        // contents.
        const QByteArray image = record.image();
        std::vector<QByteArray> memos;
        for (size_t i = 0; i < record.layout().memos.size(); ++i)
            memos.push_back(record.memo(int(i)));
        if (!file.getPosition(m_primed))
            return false;
        record.setImage(image);
        for (size_t i = 0; i < memos.size(); ++i)
            record.setMemo(int(i), memos[i]);
    }
    return file.put();
}

// Removes the record added for its number when the form ends with any answer but 1. Clearing the
// position keeps a second call from deleting again.
void FormPanel::finish()
{
    if (!m_primed || m_response == 1)
        return;
    files::DataFile &file = *m_declaration.file;
    if (file.getPosition(m_primed))
        file.deleteRecord();
    m_primed = 0;
}

// Runs the form from call to answer: files first, then window and panel, preparation, the open
// window, and the cleanup. The answer is read from the panel after finish, while the panel still
// exists.
QCoro::Task<> FormPanel::procedure(const FormDeclaration &declaration)
{
    ProcedureScope scope(declaration.procedure);
    auto &services = BrowseServices::instance();
    std::vector<files::DataFile *> wanted{declaration.file};
    wanted.insert(wanted.end(), declaration.files.begin(), declaration.files.end());
    std::vector<files::DataFile *> taken;
    for (files::DataFile *file : wanted) {
        const bool ok = co_await services.take(*file);
        if (!ok) {
            // Either every file is taken or none stays taken: those already held are released
            // before returning, and no window is made.
            for (files::DataFile *t : taken)
                services.release(*t);
            co_return;
        }
        taken.push_back(file);
    }
    {
        // The inner block ends the panel and the window before the files are released below. The
        // panel is declared after the window and so is destroyed first, which removes it from its
        // parent before the window would delete its children.
        PanelWindow window;
        window.setObjectName(declaration.procedure);
        FormPanel panel(declaration, scope.request(), window);
        (new QVBoxLayout(&window))->addWidget(&panel);
        window.queryClose = [&panel]() { return panel.queryClose(); };
        // Record buttons arrive as numbered events posted to the window; those in the toolbar's
        // range become a navigate call run by the window.
        QObject::connect(&window, &Window::posted, &window, [&window, &panel](int event) {
            if (event >= RecordToolbar::first && event <= RecordToolbar::last)
                window.run([&panel, event]() { return panel.navigate(event); });
        });
        // When preparation returns false no window opens, but finish and the answer below still
        // run, so a delete can report success.
        const bool open = co_await panel.prepare();
        if (open) {
            openAsChild(window);
            scope.enqueue();
            panel.opened();
            co_await window.closed();
        }
        panel.finish();
        scope.response = panel.response();
    }
    for (files::DataFile *t : taken)
        services.release(*t);
}

} // namespace win
