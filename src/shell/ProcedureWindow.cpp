#include "shell/ProcedureWindow.h"

#include "shell/EnterAsTab.h"
#include "shell/WindowProcedure.h"

#include "platform/help/HelpTips.h"
#include "platform/style/StyleKit.h"
#include "platform/win/KeyStream.h"
#include "platform/win/WindowStack.h"
#include "platform/win/browse/HelpKey.h"
#include "ui/ControlKind.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace shell {

namespace {

// The control a click inside it belongs to: the nearest named widget ("?OkButton").
QWidget *namedControl(QWidget *widget, const QWidget *window)
{
    for (QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        if (w->objectName().startsWith(QLatin1Char('?')))
            return w;
    }
    return nullptr;
}

QString kindName(const QWidget *control)
{
    if (const QString declared = win::HelpKey::kind(control); !declared.isEmpty())
        return declared;
    if (qobject_cast<const QLabel *>(control))
        return QStringLiteral("TEXT");
    if (qobject_cast<const QTabWidget *>(control))
        return QStringLiteral("SHEET");
    if (qobject_cast<const QTabBar *>(control))
        return QStringLiteral("TAB");
    if (auto *box = qobject_cast<const QGroupBox *>(control)) {
        return box->findChildren<QRadioButton *>().isEmpty() ? QStringLiteral("PANEL")
                                                             : QStringLiteral("OPTION");
    }
    switch (ui::controlKindOf(control)) {
    case ui::ControlKind::Entry:
    case ui::ControlKind::SpinBox:
    case ui::ControlKind::MultiLineText:
        return QStringLiteral("ENTRY");
    case ui::ControlKind::Button:
        return QStringLiteral("BUTTON");
    case ui::ControlKind::List:
    case ui::ControlKind::ComboBox:
    case ui::ControlKind::DropList:
        return QStringLiteral("LIST");
    case ui::ControlKind::CheckBox:
        return QStringLiteral("CHECK");
    case ui::ControlKind::RadioButton:
        return QStringLiteral("RADIO");
    default:
        return QStringLiteral("PANEL");
    }
}

} // namespace

ProcedureWindow::ProcedureWindow(WindowProcedure &procedure, QWidget *parent)
    : win::Window(parent), m_procedure(procedure)
{
    // Forms, browses and selection windows keep their own Enter: a field is accepted as
    // the Enter-as-Tab option or the window's own keys say.
    setEnterPressesDefault(false);
    qApp->installEventFilter(this);
}

ProcedureWindow::~ProcedureWindow()
{
    qApp->removeEventFilter(this);
}

bool ProcedureWindow::ownsControl(QObject *object) const
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget != this && isAncestorOf(widget);
}

void ProcedureWindow::watchRejectedInput()
{
    for (QLineEdit *entry : findChildren<QLineEdit *>()) {
        connect(entry, &QLineEdit::inputRejected, this, [entry] {
            QApplication::beep();
            // A full entry keeps its text unselected: selected, the next key would
            // replace all that was typed.
            if (entry->text().size() >= entry->maxLength())
                return;
            // After the key's own handling, which would move the cursor again.
            QTimer::singleShot(0, entry, &QLineEdit::selectAll);
        });
    }
}

bool ProcedureWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::ContextMenu)
        return false;
    if (!ownsControl(watched))
        return false;
    if (!isOpen() || isWaiting()) {
        if (type == QEvent::KeyPress)
            qCDebug(win::keyTrace) << "key in" << windowTitle() << "while"
                                   << (isOpen() ? "it waits" : "it is not open");
        return false;
    }
    auto *widget = static_cast<QWidget *>(watched);

    if (type == QEvent::MouseButtonPress || type == QEvent::ContextMenu) {
        if (type == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() != Qt::RightButton)
            return false;
        QWidget *control = namedControl(widget, this);
        // A control with a menu of its own (a browse's popup) keeps its right click.
        if (!control || control->contextMenuPolicy() == Qt::CustomContextMenu ||
            control->contextMenuPolicy() == Qt::ActionsContextMenu)
            return false;
        if (type == QEvent::MouseButtonPress) {
            // A tab of a sheet may have a tip of its own.
            const auto *bar = qobject_cast<const QTabBar *>(control);
            const QString tab =
                bar ? win::HelpKey::tabName(
                          bar, bar->mapFromGlobal(
                                   static_cast<QMouseEvent *>(event)->globalPosition().toPoint()))
                    : QString();
            if (!tab.isEmpty())
                help::HelpTips::showTip(control, QStringLiteral("TAB"), tab, m_procedure.name());
            else
                help::HelpTips::showTip(control, kindName(control), control->objectName(),
                                        m_procedure.name());
        }
        return true;
    }

    auto *key = static_cast<QKeyEvent *>(event);
    if (!enterIsTab() || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || (focus != widget && !ownsControl(focus)))
        focus = widget;
    switch (EnterAsTab::actionFor(focus)) {
    case EnterAsTab::Action::PressDefault:
        if (QPushButton *button = EnterAsTab::defaultButton(this))
            button->click();
        return true;
    case EnterAsTab::Action::Press:
        if (auto *button = qobject_cast<QAbstractButton *>(focus))
            button->click();
        return true;
    case EnterAsTab::Action::NewLine:
        if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
            plain->textCursor().insertText(QStringLiteral("\n"));
        else if (auto *rich = qobject_cast<QTextEdit *>(focus))
            rich->textCursor().insertText(QStringLiteral("\n"));
        return true;
    case EnterAsTab::Action::NextControl: {
        // A Tab in its place in the key stream: the field is accepted as Tab accepts it,
        // and the keys a scanner sends after its Enter go where that Tab leaves the focus
        // (the next field, the refused field again, or a lookup or box it opened).
        // A list's own Tab walks its cells: from a list Enter moves on to the next control.
        if (qobject_cast<QAbstractItemView *>(focus)) {
            focusNextPrevChild(true);
            return true;
        }
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &tab);
        return true;
    }
    }
    return false;
}

void ProcedureWindow::closeEvent(QCloseEvent *event)
{
    if (refusesClose(*event)) {
        event->ignore();
        return;
    }
    const bool contextClosing = win::WindowStack::of(context()).isClosing();
    const bool asks = m_procedure.m_closeCheck || m_procedure.m_profile.animated;
    if (!asks || m_procedure.m_closeAllowed || contextClosing || !isOpen()) {
        win::Window::closeEvent(event);
        return;
    }
    event->ignore();
    // Asked once this close has returned: a close from inside it would be dropped.
    m_closeAsked = true;
    QTimer::singleShot(0, this, [this] {
        m_closeAsked = false;
        if (isOpen())
            run([this]() -> QCoro::Task<> { co_await m_procedure.userClose(); });
    });
}

void ProcedureWindow::changeEvent(QEvent *event)
{
    win::Window::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || subWindow())
        return;
    const bool active = isActiveWindow();
    if (active && !m_wasActive && isOpen())
        m_procedure.focusGained();
    m_wasActive = active;
}

void ProcedureWindow::resizeEvent(QResizeEvent *event)
{
    win::Window::resizeEvent(event);
    if (isOpen()) {
        post(refreshEvent);
        style::StyleKit::styleWindow(this);
    }
}

} // namespace shell
