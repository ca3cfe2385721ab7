/*
 * Builds an entry window from a declaration and, on OK, runs the declared procedures and answers
 * 1. Entry i of the declaration and element i of m_controls belong together, and nearly every
 * method works by that index. Values live in the globals behind each field's get and set: show()
 * brings them into the controls, take() brings typed text back, and lookup() then checks the value
 * in its file or lets the user choose one. The text last shown or taken is kept as `shown`, so a
 * difference from it means typing not yet taken. OK repeats these steps over the entries under
 * m_validating, then finishOk() asks, runs and closes.
 */
#include "SelectionWindow.h"

#include "platform/files/DataFile.h"
#include "platform/help/HelpTips.h"
#include "platform/rt/Context.h"
#include "platform/rt/Picture.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/EntryRefusal.h"
#include "platform/win/Message.h"
#include "platform/win/browse/FieldAccess.h"
#include "platform/win/browse/FormPanel.h"
#include "platform/win/browse/HeldRecord.h"
#include "shell/CloseCommand.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace shell {

using files::expr::Value;

namespace {

// show() and take() both get their picture here, so a value is written and read back by the same
// rule. A field without a picture is handled as plain text.
rt::Picture selectionPictureOf(const win::FormField &field)
{
    return field.picture.isEmpty() ? rt::Picture() : rt::Picture::parse(field.picture);
}

ui::WindowHelperProfile selectionProfile(const SelectionDeclaration &d)
{
    // The declaration decides only about the placement; the rest is the standard profile of the
    // procedure.
    ui::WindowHelperProfile profile = ui::WindowHelperProfile::standardFor(d.procedure);
    profile.keepPlacement = d.placement;
    return profile;
}

} // namespace

const QString SelectionWindow::rightsTemplate = QStringLiteral("Access|OK") + QString(30, u'|');

// Only settings are passed to the base class here; no control exists until createControls(). An
// unguarded window gets no guard at all, and its rightsTemplate is then not looked at.
SelectionWindow::SelectionWindow(const SelectionDeclaration &declaration)
    : WindowProcedure(declaration.procedure), m_declaration(declaration)
{
    if (declaration.guarded)
        setGuard(declaration.procedure, declaration.rightsTemplate.isEmpty()
                                            ? rightsTemplate
                                            : declaration.rightsTemplate);
    for (files::DataFile *file : declaration.files)
        addFile(*file);
    setHelperProfile(selectionProfile(declaration));
    // Goes together with queryClose(), which refuses until leave() has been called.
    setCloseCheck(!declaration.closeBox);
    setAutoEntry(declaration.autoEntry);
}

QCoro::Task<bool> SelectionWindow::prepare()
{
    // An empty std::function throws when called, so each optional hook of the declaration is
    // tested first.
    if (m_declaration.opening)
        m_declaration.opening();
    co_return true;
}

QCoro::Task<> SelectionWindow::windowShown()
{
    if (!m_declaration.closeBox)
        removeCloseCommand(window());
    co_return;
}

// Without a close box only the buttons leave.
QCoro::Task<bool> SelectionWindow::queryClose()
{
    co_return m_leaving;
}

// The way out for both Cancel and a finished OK. The flag has to be set before close(), because
// queryClose() answers with it and would otherwise hold the window open.
void SelectionWindow::leave()
{
    m_leaving = true;
    close();
}

void SelectionWindow::createControls(ProcedureWindow &window)
{
    window.setWindowTitle(m_declaration.title);
    auto *layout = new QVBoxLayout(&window);
    // A group box frames the entries when the window has a title for it.
    QWidget *panel =
        m_declaration.groupTitle.isEmpty() ? new QWidget : new QGroupBox(m_declaration.groupTitle);
    panel->setObjectName(QStringLiteral("?Panel1"));
    auto *form = new QFormLayout(panel);
    layout->addWidget(panel);

    // Sized once before the loop: `c` below refers into the vector, and growing it would leave
    // that reference dangling. A check box or option box fills its own element too, so the indexes
    // keep matching the entries.
    m_controls.resize(m_declaration.entries.size());
    int lookupButtons = 0;
    for (size_t i = 0; i < m_declaration.entries.size(); ++i) {
        const SelectionEntry &e = m_declaration.entries[i];
        Control &c = m_controls[i];
        if (!e.checkBox.isEmpty()) {
            c.check = new QCheckBox(e.checkBox);
            c.check->setObjectName(e.field.name);
            c.check->setToolTip(e.field.tip);
            c.check->setStatusTip(e.field.status);
            form->addRow(QString(), c.check);
            QCheckBox *box = c.check;
            // Ticking writes the global at once, so there is no typed text to take later, and the
            // OK pass finds `entry` null here and takes nothing.
            window.on(box, &QCheckBox::toggled, [this, i, box]() {
                if (const auto &set = m_declaration.entries[i].field.set)
                    set(Value::number(box->isChecked() ? 1 : 0));
            });
            continue;
        }
        // An option box also has no line edit: its buttons are kept in c.radios, in the order of
        // the names, which show() relies on.
        if (!e.radioNames.isEmpty()) {
            auto *box = new QGroupBox(e.field.prompt);
            box->setObjectName(e.field.name);
            box->setToolTip(e.field.tip);
            box->setStatusTip(e.field.status);
            auto *buttons = new QVBoxLayout(box);
            for (qsizetype b = 0; b < e.radioNames.size(); ++b) {
                auto *radio = new QRadioButton(e.field.dropList.value(b));
                radio->setObjectName(e.radioNames[b]);
                buttons->addWidget(radio);
                c.radios.push_back(radio);
                // Buttons beyond the end of `values` count by position. With two names and values
                // {5}, the first button writes 5 and the second 2. show() repeats this rule, and
                // the two must stay the same or the wrong button is ticked.
                const int value =
                    size_t(b) < e.field.values.size() ? e.field.values[b] : int(b + 1);
                // A choice toggles two buttons, the one going off and the one coming on; only the
                // one now checked may write its value.
                window.on(radio, &QRadioButton::toggled, [this, i, value, radio]() {
                    if (const auto &set = m_declaration.entries[i].field.set;
                        radio->isChecked() && set)
                        set(Value::number(value));
                });
            }
            form->addRow(QString(), box);
            continue;
        }
        c.entry = new QLineEdit;
        c.entry->setProperty("autoEntry", e.field.autoEntry);
        if (e.field.autoEntryValues > 0)
            c.entry->setProperty("autoEntryValues", e.field.autoEntryValues);
        c.entry->setProperty("picture", e.field.picture); // for whoever drives the window
        c.entry->setObjectName(e.field.name);
        c.entry->setToolTip(e.field.tip);
        c.entry->setStatusTip(e.field.status);
        auto *row = new QHBoxLayout;
        row->addWidget(c.entry);
        if (e.field.lookup) {
            auto *button = new QPushButton(QStringLiteral("..."));
            // The count includes buttons that have a name of their own. If the first lookup names
            // its button and the second does not, the second becomes "?LookupButton:2", not
            // "?LookupButton".
            const QString own = e.field.lookup->button;
            button->setObjectName(!own.isEmpty() ? own
                                  : lookupButtons == 0
                                      ? QStringLiteral("?LookupButton")
                                      : QStringLiteral("?LookupButton:%1").arg(lookupButtons + 1));
            ++lookupButtons;
            button->setFixedWidth(28);
            win::FormPanel::setLookupButton(button, c.entry);
            c.button = button;
            row->addWidget(button);
            window.on(button, &QPushButton::clicked,
                      [this, i]() -> QCoro::Task<> { co_await lookupButton(i); });
        }
        // The display exists only when there is a lookup, which lets showName() use the lookup
        // untested once it has found a display. The default name counts all entries from 1, so the
        // third entry's display is "?LOC:NOME_3" even if the first two have none.
        if (e.nameField >= 0 && e.field.lookup) {
            c.display = new QLabel;
            c.display->setObjectName(!e.nameControl.isEmpty()
                                         ? e.nameControl
                                         : QStringLiteral("?LOC:NOME_%1").arg(i + 1));
            // A fifth more than the average: names run wider than the font's average letter.
            c.display->setMinimumWidth(c.display->fontMetrics().averageCharWidth() * e.nameWidth *
                                       6 / 5);
            row->addWidget(c.display);
        }
        auto *prompt = new QLabel(e.field.prompt);
        prompt->setBuddy(c.entry);
        form->addRow(prompt, row);
        // Leaving the entry is what starts the check of typed text; the index is captured, and
        // accepted() finds the control and its declaration from it.
        window.onLeaving(c.entry, [this, i]() { return accepted(i); });
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton;
    m_ok->setObjectName(QStringLiteral("?OkButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton;
    m_cancel->setObjectName(QStringLiteral("?CancelButton"));
    if (m_declaration.designedButtons) {
        // As designed: "OK" in bold green letters, "Cancela" in red ones.
        m_ok->setText(QStringLiteral("OK"));
        QFont bold = m_ok->font();
        bold.setBold(true);
        m_ok->setFont(bold);
        const auto letters = [](QPushButton *button, const QColor &colour) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, colour);
            button->setPalette(palette);
        };
        letters(m_ok, QColor(0, 128, 0));
        m_cancel->setText(QStringLiteral("Cancela"));
        letters(m_cancel, QColor(255, 0, 0));
    } else {
        setButton(m_ok, QStringLiteral("&Sim"), QStringLiteral("Confirma a ação"),
                  QStringLiteral("ok.ico"));
        setButton(m_cancel, QStringLiteral("&Não"), QStringLiteral("Cancela a ação"),
                  QStringLiteral("cancel.ico"));
    }
    QPushButton *helpButton = nullptr;
    if (!m_declaration.helpButton.isEmpty()) {
        helpButton = new QPushButton;
        helpButton->setObjectName(m_declaration.helpButton);
        setButton(helpButton, QStringLiteral("&Ajuda"), QStringLiteral("Ajuda desta Tela"),
                  QStringLiteral("Ajuda.ico"));
    }
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    if (helpButton)
        buttons->addWidget(helpButton);
    // Cancel is hidden rather than left out, because the tab order below starts from it.
    m_cancel->setVisible(m_declaration.cancelButton);
    layout->addLayout(buttons);
    for (const SelectionNote &n : m_declaration.notes) {
        auto *note = new QLabel(n.text);
        note->setObjectName(n.name);
        note->setWordWrap(true);
        if (n.bold || n.larger) {
            QFont font = note->font();
            font.setBold(n.bold);
            font.setPointSizeF(font.pointSizeF() + n.larger);
            note->setFont(font);
        }
        layout->addWidget(note);
    }
    // `last` is the end of the tab chain so far. One entry marked afterButtons, with a lookup,
    // gives Cancel, the entry, then its "..." button.
    QWidget *last = m_cancel;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_declaration.entries[i].afterButtons)
            continue;
        QWidget::setTabOrder(last, m_controls[i].entry);
        last = m_controls[i].entry;
        if (m_controls[i].button) {
            QWidget::setTabOrder(last, m_controls[i].button);
            last = m_controls[i].button;
        }
    }
    // Continues from `last`, so these buttons follow the entries just placed after Cancel instead
    // of cutting in before them.
    if (m_declaration.lookupButtonsLast) {
        for (const Control &c : m_controls) {
            if (!c.button)
                continue;
            QWidget::setTabOrder(last, c.button);
            last = c.button;
        }
    }
    window.on(m_ok, &QPushButton::clicked, [this]() -> QCoro::Task<> { co_await ok(); });
    window.on(m_cancel, &QPushButton::clicked, [this] { leave(); });
    if (helpButton)
        window.on(helpButton, &QPushButton::clicked, [this, helpButton] {
            help::HelpTips::showTip(helpButton, QStringLiteral("BUTTON"), helpButton->objectName(),
                                    m_declaration.procedure);
        });
    // The signal comes from the application object, which outlives this window, so the connection
    // is kept to be cut in the destructor. m_focused is updated even during a lookup; only the
    // reading of the name is skipped then.
    m_focusWatch = window.on(qApp, &QApplication::focusChanged, [this] {
        QWidget *now = QApplication::focusWidget();
        if (now == m_focused)
            return;
        m_focused = now;
        // The lookup's choice is still in the buffer until the lookup has taken it.
        if (m_lookingUp)
            return;
        for (size_t i = 0; i < m_controls.size(); ++i)
            if (now == m_controls[i].entry && m_declaration.entries[i].nameOnFocus)
                readName(i);
    });
}

// The focus handler uses m_controls and m_declaration, so it must not be called once this object
// is being taken down.
SelectionWindow::~SelectionWindow()
{
    QObject::disconnect(m_focusWatch); // before the window goes
}

// The name of what the entry holds now; blank when its file does not have it.
void SelectionWindow::readName(size_t index)
{
    const SelectionEntry &e = m_declaration.entries[index];
    if (!e.field.lookup || !e.field.get)
        return;
    // The read replaces what the lookup file's record buffer held, and showName() takes the name
    // from that buffer. Anything still needed from the buffer has to be taken out before this
    // call.
    win::readHeldRecord(*e.field.lookup, e.field.get());
    showName(index);
}

// Brings back the values only. The names beside the entries are changed by readName() and
// showName(), not here.
void SelectionWindow::refreshControls()
{
    for (size_t i = 0; i < m_controls.size(); ++i)
        show(i);
    applyOkRight();
}

// Asked each time, so a change of the user's rights shows without reopening.
void SelectionWindow::applyOkRight()
{
    // The right is applied only under the default template; an unguarded window, or one with its
    // own template, leaves the button as it is.
    if (!m_ok || !m_declaration.guarded || !m_declaration.rightsTemplate.isEmpty())
        return;
    const int32_t word = seclib::ds_Allowed(ShellGlobals::loginHandle, m_declaration.procedure);
    m_ok->setEnabled((word & okBit) != 0);
}

// From the global to the control. Signals are blocked for boxes and buttons, since their toggled
// handlers would write the value straight back through `set`.
void SelectionWindow::show(size_t index)
{
    const win::FormField &f = m_declaration.entries[index].field;
    Control &c = m_controls[index];
    const Value value = f.get ? f.get() : Value();
    if (c.check) {
        const QSignalBlocker block(c.check);
        // Every value other than 0 ticks the box, though ticking it writes 1.
        c.check->setChecked(!value.toNumber().isZero());
        return;
    }
    if (!c.radios.empty()) {
        const std::vector<int> &values = m_declaration.entries[index].field.values;
        for (size_t b = 0; b < c.radios.size(); ++b) {
            const int own = b < values.size() ? values[b] : int(b + 1);
            // Only the button being set is silenced. Checking it can switch off another one, which
            // does signal, but the handler ignores a button that is not checked.
            const QSignalBlocker block(c.radios[b]);
            c.radios[b]->setChecked(value.toNumber() == rt::Decimal(own));
        }
        return;
    }
    const rt::Picture picture = selectionPictureOf(f);
    QString text;
    if (picture.isValid() && picture.kind() == rt::Picture::Kind::Number)
        text = picture.format(value.toNumber()).trimmed();
    else if (picture.isValid() && picture.kind() == rt::Picture::Kind::Date)
        text = picture.format(value.toNumber()).trimmed();
    else
        text = value.toText();
    // From here on the entry counts as untouched: accepted() and the OK passes compare its text
    // with this one.
    c.shown = text;
    // Setting an equal text would still move the cursor to the end and drop the selection, so it
    // is avoided.
    if (c.entry->text() != text)
        c.entry->setText(text);
}

// The typed text into the global; false when it does not fit.
bool SelectionWindow::take(size_t index)
{
    const win::FormField &f = m_declaration.entries[index].field;
    Control &c = m_controls[index];
    const QString text = c.entry->text();
    const rt::Picture picture = selectionPictureOf(f);
    Value value;
    if (picture.isValid() && picture.kind() == rt::Picture::Kind::Number) {
        // A blank number entry counts as 0 rather than as text that does not fit; a blank date
        // below becomes 0 in the same way.
        const auto n =
            picture.deformatNumber(text.trimmed().isEmpty() ? QStringLiteral("0") : text);
        if (!n)
            return false;
        value = Value::number(*n);
    } else if (picture.isValid() && picture.kind() == rt::Picture::Kind::Date) {
        const auto d =
            text.trimmed().isEmpty() ? std::optional<int32_t>(0) : picture.deformatDate(text);
        if (!d)
            return false;
        value = Value::number(rt::Decimal(*d));
    } else {
        value = Value::string(f.upper ? text.toUpper() : text);
    }
    // A global narrower than its picture (a byte shown in three digits) refuses the rest.
    if (f.range && value.isNumber() &&
        (value.toNumber() < f.range->first || f.range->second < value.toNumber()))
        return false;
    // Reached only when the text was converted and lies within the range, so a refused text leaves
    // the global unchanged. With a range of 0 to 255, a typed 300 has already returned false
    // above, while 255 itself passes.
    if (f.set)
        f.set(value);
    // A number or date shows as its picture writes it, however it was typed.
    if (value.isNumber())
        show(index);
    else
        c.shown = text;
    return true;
}

QCoro::Task<bool> SelectionWindow::accepted(size_t index)
{
    // During OK the pass takes and checks the entries itself. Without this test, a focus change it
    // causes, such as a lookup browse opening, could start a second check of the same entry.
    if (m_validating || !window() || !window()->isOpen())
        co_return true;
    Control &c = m_controls[index];
    // Nothing typed since the last show or take: the entry is left without writing or looking up,
    // so passing through with Tab costs no file access.
    if (c.entry->text() == c.shown)
        co_return true;
    // The value must be in the global before the lookup, which reads it from there and not from
    // the control.
    if (!take(index)) {
        refuse(index);
        co_return false;
    }
    const bool found = co_await lookup(index, false);
    co_return found;
}

// Checks the entry in its file; a value not found (or the "..." button) calls the
// lookup browse, whose choice the entry takes. A cancelled lookup keeps what was typed.
QCoro::Task<bool> SelectionWindow::lookup(size_t index, bool forced)
{
    const SelectionEntry &e = m_declaration.entries[index];
    if (!e.field.lookup)
        co_return true;
    const win::FormLookup &l = *e.field.lookup;
    files::RecordBase &record = l.file->record();
    const Value value = e.field.get ? e.field.get() : Value();
    // A blank optional entry needs no record. A blank required one goes on to the search, and to
    // the browse when that finds nothing.
    if (!forced && win::isBlankValue(value) && !e.field.required) {
        readName(index); // none: a blank name
        co_return true;
    }
    bool found = false;
    if (!forced) {
        // Clears what an earlier read or browse left, so that the search starts from the key value
        // alone.
        record.clear();
        win::FieldAccess::write(record, l.keyField, value);
        // A lookup without a find function counts as not found and therefore leads to the browse.
        found = l.find && l.find();
    }
    if (!found) {
        // Has to come after the search above, whose clear() would wipe the preset values from the
        // same buffer.
        if (e.preset)
            e.preset();
        // While this is set the focus handler reads no names. Such a read would overwrite the
        // chosen row in the buffer before the key is copied out of it below.
        m_lookingUp = true;
        const int answer = co_await win::call(4, l.browse);
        m_lookingUp = false;
        // The browse's answer is already in `answer`; the global goes back to 2 so that a choice
        // made there does not stand as this window's own answer.
        rt::Context::current().resposta = 2;
        // Say 7 was typed and is not in the file. Cancelling keeps 7 in the global and returns
        // false; choosing row 12 replaces it with 12. After a cancel the text equals `shown`, so
        // leaving the entry again does not repeat the check; checkOnOk has OK do it.
        if (answer != 1) {
            // Not the row the lookup highlighted last: the name of what the entry holds.
            readName(index);
            m_controls[index].entry->setFocus();
            m_controls[index].entry->selectAll();
            co_return false;
        }
        if (e.field.set)
            e.field.set(win::FieldAccess::read(record, l.keyField));
        if (e.picked)
            e.picked();
    }
    // Runs for a value found as well as for one chosen, unlike `picked`, while the record is still
    // in the buffer.
    if (l.copied)
        l.copied();
    refresh();
    // The buffer still holds the record found or chosen, so the name needs no further read.
    showName(index);
    // The "..." takes no focus: typing goes on in the control after the entry.
    if (forced)
        focusAfter(index);
    co_return true;
}

// The "..." takes no focus, so its own entry is not left by the click: what is typed there
// is what the lookup starts from. (Another entry being typed in is taken before any action
// of the window.)
QCoro::Task<> SelectionWindow::lookupButton(size_t index)
{
    // The window's own focusWidget() is asked, which gives its focused child even when another
    // window is active. The result of take() is not needed: text that does not fit leaves the
    // global as it was, and the browse opens either way.
    if (const Control &c = m_controls[index];
        c.entry && c.entry == m_ok->window()->focusWidget() && c.entry->text() != c.shown)
        take(index);
    co_await lookup(index, true);
}

// Looks only at later entries and skips those hidden, disabled or placed after the buttons. With
// no candidate left, the focus goes to OK if it can take it.
void SelectionWindow::focusAfter(size_t index)
{
    for (size_t i = index + 1; i < m_controls.size(); ++i) {
        const Control &c = m_controls[i];
        QWidget *w = c.entry   ? static_cast<QWidget *>(c.entry)
                     : c.check ? static_cast<QWidget *>(c.check)
                               : nullptr;
        if (!w && !c.radios.empty()) {
            const auto on = std::find_if(c.radios.begin(), c.radios.end(),
                                         [](QRadioButton *r) { return r->isChecked(); });
            // Focus goes to the ticked button of an option box, or to the first when none is
            // ticked.
            w = on != c.radios.end() ? *on : c.radios.front();
        }
        if (w && w->isVisible() && w->isEnabled() && !m_declaration.entries[i].afterButtons) {
            w->setFocus(Qt::TabFocusReason);
            if (c.entry)
                c.entry->selectAll();
            return;
        }
    }
    if (m_ok->isVisible() && m_ok->isEnabled())
        m_ok->setFocus(Qt::TabFocusReason);
}

void SelectionWindow::showName(size_t index)
{
    const SelectionEntry &e = m_declaration.entries[index];
    QLabel *display = m_controls[index].display;
    if (!display)
        return;
    const QString name =
        win::FieldAccess::read(e.field.lookup->file->record(), e.nameField).toText().trimmed();
    // The width counts characters: with 30, a name of 40 letters shows its first 30.
    display->setText(name.left(e.nameWidth));
}

// The typed text refused: a beep, the entry's value shown again with the focus kept.
void SelectionWindow::refuse(size_t index)
{
    win::refuseEntry(m_controls[index].entry, [this, index] { show(index); });
}

// Every entry once more in the order of the controls; false where one stopped the pass.
QCoro::Task<bool> SelectionWindow::acceptAll()
{
    // Each entry is finished, lookup included, before the next is looked at. A text that does not
    // fit in the third entry is therefore refused only after the lookups of the first two.
    for (size_t i = 0; i < m_controls.size(); ++i) {
        Control &c = m_controls[i];
        if (!c.entry)
            continue;
        if (c.entry->text() != c.shown && !take(i)) {
            refuse(i);
            co_return false;
        }
        const win::FormField &f = m_declaration.entries[i].field;
        // Tested before lookup(), which would answer a blank required entry by searching and then
        // opening the browse.
        if (f.required && win::isBlankValue(f.get ? f.get() : Value())) {
            c.entry->setFocus();
            c.entry->selectAll();
            co_return false;
        }
        if (!m_declaration.entries[i].checkOnOk)
            continue;
        const bool found = co_await lookup(i, false);
        if (!found)
            co_return false;
    }
    co_return true;
}

QCoro::Task<> SelectionWindow::ok()
{
    if (m_declaration.requiredStopsOk) {
        // Keeps accepted() out of the pass. It must be cleared on every way out, or typed text
        // would no longer be checked when an entry is left.
        m_validating = true;
        const bool passed = co_await acceptAll();
        m_validating = false;
        if (!passed)
            co_return;
        co_await finishOk();
        co_return;
    }
    m_validating = true;
    // Two passes: all typed text is taken first, and only then are values looked up. Text that
    // does not fit in the last entry is thus refused before any browse opens for the first.
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].entry && m_controls[i].entry->text() != m_controls[i].shown && !take(i)) {
            m_validating = false;
            refuse(i);
            co_return;
        }
    }
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_declaration.entries[i].checkOnOk)
            continue;
        const bool checked = co_await lookup(i, false);
        if (!checked) {
            m_validating = false;
            co_return;
        }
    }
    m_validating = false;
    co_await finishOk();
}

// Every entry passed: the confirmation, the runs, the answer.
QCoro::Task<> SelectionWindow::finishOk()
{
    if (!m_declaration.confirmation.isEmpty()) {
        const int sure = co_await win::message(m_declaration.confirmation, QStringLiteral("Aviso"),
                                               win::Icon::Question,
                                               win::Button::Yes | win::Button::No, win::Button::No);
        // Any answer but Yes keeps the window open with the values already taken into the globals;
        // no procedure has run yet.
        if (sure != win::Button::Yes) {
            if (!m_controls.empty())
                m_controls.front().entry->setFocus();
            co_return;
        }
    }
    if (window())
        window()->act();
    for (const win::Procedure &run : m_declaration.runs) {
        // The copy lives in this coroutine's frame until the awaited procedure has ended, so the
        // callable stays valid while it is suspended.
        const win::Procedure next = run;
        co_await next();
    }
    // Set after the runs, so that an answer one of them leaves behind does not replace this one.
    // With nothing to run, OK still answers 1.
    setResponse(1);
    if (!m_declaration.staysOpen)
        leave();
    else
        refresh();
}

QCoro::Task<> runSelection(const SelectionDeclaration &declaration)
{
    // The window object is held in this coroutine's frame, so it lives until run() has finished
    // and is destroyed, focus connection included, right after.
    SelectionWindow window(declaration);
    co_await window.run();
}

} // namespace shell
