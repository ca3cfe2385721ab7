/*
 * Runs a window procedure from opening to closing as one coroutine. run() builds the window, lets
 * open() check access, take the files and show the window, waits until the window is closed and
 * then undoes everything in closeSteps(), which also runs when the opening was refused. In
 * between, the window's signals lead back here: posted events to handlePosted(), activation to
 * focusGained(), and the deferred first event to shown(). m_taken and m_windowOpened record how
 * far the opening got, so that closing undoes no more than was done.
 */
#include "shell/WindowProcedure.h"

#include "platform/win/KeyStream.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "shell/AuditKeys.h"
#include "shell/IconFolder.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"

#include "data/FileUse.h"
#include "data/opening/TakeDataFile.h"
#include "platform/autoentry/AutoEntry.h"
#include "platform/files/DataFile.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/DataFileBinding.h"
#include "platform/help/HelpTips.h"
#include "platform/seclib/AccessCheck.h"
#include "platform/seclib/SecLib.h"
#include "platform/style/StyleKit.h"
#include "platform/win/EntrySelection.h"
#include "platform/win/Frame.h"
#include "platform/win/Latch.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/TabStops.h"
#include "ui/WindowAnimation.h"
#include "ui/WindowHelperSet.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <optional>

TREV_COROUTINE_FRAMES_BEGIN

namespace shell {

// What lives exactly as long as one run: the BIND scope and the request/answer scope.
struct WindowProcedure::Running
{
    // Declared in opening order, so that if the run's frame is destroyed early the scopes still
    // end in reverse: first the request scope, then the BIND scope.
    std::optional<files::expr::BindScope> bind;
    std::optional<win::ProcedureScope> scope;
};

// The profile is looked up with m_name, not with the parameter, which has been moved from by then.
// This relies on m_name being declared before m_profile.
WindowProcedure::WindowProcedure(QString name, ProcedureKind kind)
    : m_name(std::move(name)), m_kind(kind), m_profile(ui::WindowHelperProfile::standardFor(m_name))
{}

// Defined here because the header merely forward-declares ProcedureWindow and WindowHelperSet, and
// unique_ptr needs the complete types to delete them.
WindowProcedure::~WindowProcedure() = default;

// An empty accessName leaves the procedure unguarded, since isGuarded() tests just that.
void WindowProcedure::setGuard(const QString &accessName, const QString &rightsTemplate)
{
    m_accessName = accessName;
    m_rightsTemplate = rightsTemplate;
}

// Keeps a pointer, so the file must outlive the run. Files are taken in the order they are added.
void WindowProcedure::addFile(files::DataFile &file)
{
    m_files.push_back(&file);
}

void WindowProcedure::setHelperProfile(const ui::WindowHelperProfile &profile)
{
    m_profile = profile;
}

void WindowProcedure::setEnterAlwaysTab(bool on)
{
    m_enterAlwaysTab = on;
}

void WindowProcedure::setAutoEntry(bool on)
{
    m_autoEntry = on;
}

void WindowProcedure::setCloseCheck(bool on)
{
    m_closeCheck = on;
}

void WindowProcedure::setInQueue(bool on)
{
    m_inQueue = on;
}

void WindowProcedure::setTopLevel(bool on)
{
    m_topLevel = on;
}

std::unique_ptr<ProcedureWindow> WindowProcedure::createWindow()
{
    return std::make_unique<ProcedureWindow>(*this);
}

bool WindowProcedure::enterIsTab() const
{
    return m_enterAlwaysTab || ShellGlobals::enterTab != 0;
}

// An empty tip or an icon that is not found leaves what the button already has; the text is
// replaced in any case.
void WindowProcedure::setButton(QAbstractButton *button, const QString &text, const QString &tip,
                                const QString &icon)
{
    if (!button)
        return;
    button->setText(text);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    const QIcon image = IconFolder::icon(icon);
    if (!image.isNull())
        button->setIcon(image);
}

QCoro::Task<bool> WindowProcedure::prepare()
{
    co_return true;
}

void WindowProcedure::opened() {}

QCoro::Task<> WindowProcedure::windowShown()
{
    co_return;
}

void WindowProcedure::refreshControls() {}

QCoro::Task<> WindowProcedure::posted(int)
{
    co_return;
}

// Without a registered handler the key does nothing.
QCoro::Task<> WindowProcedure::auditKey(int keyCode)
{
    const AuditKeys::Handler handler = AuditKeys::handler();
    if (handler)
        co_await handler(*this, keyCode);
}

QCoro::Task<bool> WindowProcedure::queryClose()
{
    co_return true;
}

void WindowProcedure::releasing() {}

void WindowProcedure::closing() {}

QCoro::Task<> WindowProcedure::run()
{
    // Steps 1 and 2: helpers, then the window with its controls.
    m_helpers = std::make_unique<ui::WindowHelperSet>(m_profile);
    m_window = createWindow();
    m_window->setObjectName(m_name);
    createControls(*m_window);

    Running running;
    running.bind.emplace();        // 3
    running.scope.emplace(m_name); // 4: the request taken
    m_request = running.scope->request();
    // Set after createControls(), so an answer set there is lost; one set from prepare() on is
    // kept.
    m_response = 2;

    // The local variable hides the method of the same name, hence this->.
    const bool open = co_await this->open(running);
    if (open)
        co_await m_window->closed();
    // Also reached after a refusal, when some files may already have been taken.
    closeSteps(running);
}

// Returns false when the procedure ends before its window opens, and true once the window was
// opened, even if it is closed again by then.
QCoro::Task<bool> WindowProcedure::open(Running &running)
{
    if (isGuarded()) {
        // Asked before any file is taken, so a refusal leaves nothing to release.
        const int32_t handle = ShellGlobals::loginHandle;
        const bool allowed = co_await seclib::checkAccess(handle, m_accessName);
        if (!allowed)
            co_return false;
    }

    for (files::DataFile *file : m_files) {
        const bool taken = co_await data::TakeDataFile(*file);
        if (!taken)
            co_return false; // could not be opened (already said)
        // Recorded one at a time: if the second of three files is refused, closeSteps() releases
        // just the first.
        m_taken.push_back(file);
        m_filesOpened = true;
    }
    // A separate loop, so that no record is bound until all the files have been taken.
    for (files::DataFile *file : m_files)
        files::DataFileBinding::bind(*file);

    const bool go = co_await prepare();
    if (!go)
        co_return false;

    ProcedureWindow &window = *m_window;
    if (m_topLevel)
        window.open();
    else
        win::openAsChild(window);
    // Set before the test below, so a window closed during its own opening still gets releasing()
    // and closing().
    m_windowOpened = true;
    if (window.isClosed())
        co_return true; // the context is closing

    if (m_inQueue)
        running.scope->enqueue();
    if (m_autoEntry) {
        for (QLineEdit *entry : window.findChildren<QLineEdit *>()) {
            // An editable list's entry goes by the list's name and settings.
            auto *box = qobject_cast<QComboBox *>(entry->parentWidget());
            const QObject *control = entry;
            if (box && box->lineEdit() == entry)
                control = box;
            // The editor inside a spin box or date editor is no entry of the window:
            // all of them would share one history and take each other's values.
            if (qobject_cast<QAbstractSpinBox *>(entry->parentWidget()) ||
                control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // An entry takes part unless its "autoEntry" property is set to false; one without an
            // object name is left out, as its history would have no key.
            const QVariant wanted = control->property("autoEntry");
            // A missing property converts to 0, so unset, 0 or negative falls back to maxValues,
            // while 5 keeps five values.
            const int kept = control->property("autoEntryValues").toInt();
            if (!control->objectName().isEmpty() && (!wanted.isValid() || wanted.toBool()))
                autoentry::AutoEntry::registerEntry(entry, m_name, control->objectName(),
                                                    kept > 0 ? kept
                                                             : autoentry::AutoEntry::maxValues);
        }
    }
    // Whatever registered its entries, they keep what the window acts on.
    QObject::connect(&window, &win::Window::acting, &window,
                     [&window] { autoentry::AutoEntry::rememberEntries(&window); });
    window.setEnterIsTab(enterIsTab());
    style::StyleKit::styleWindow(&window);
    for (QTabWidget *tabs : window.findChildren<QTabWidget *>()) {
        QObject::connect(tabs, &QTabWidget::currentChanged, &window,
                         [&window] { style::StyleKit::styleWindow(&window); });
    }
    window.watchRejectedInput();
    m_helpers->open(&window, m_name);

    // The shortcut is a child of the window and goes with it. auditKey() is a coroutine, so the
    // window's run() starts it.
    const auto claimAuditKey = [this, &window](QKeySequence keys, int code) {
        auto *shortcut = new QShortcut(keys, &window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &window, [this, &window, code] {
            window.run([this, code]() { return auditKey(code); });
        });
    };
    claimAuditKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), AuditKeys::inspectRecord);
    claimAuditKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), AuditKeys::inspectFields);

    if (isGuarded()) {
        // The login handle is passed as a function, so it is read when needed and not fixed at
        // opening.
        seclib::installAccessKey(
            &window, [] { return ShellGlobals::loginHandle; }, m_accessName, m_rightsTemplate);
    }

    QObject::connect(&window, &win::Window::posted, &window,
                     [this](int event) { handlePosted(event); });
    // Activation is followed through the MDI area; a window without a sub-window has none to
    // follow.
    if (QMdiSubWindow *sub = window.subWindow()) {
        if (QMdiArea *area = sub->mdiArea()) {
            QObject::connect(area, &QMdiArea::subWindowActivated, &window,
                             [this, sub](QMdiSubWindow *active) {
                                 // The area reports the activation of any of its windows, so the
                                 // others are filtered out.
                                 if (active == sub)
                                     focusGained();
                             });
        }
    }
    opened();

    // The window-opened event comes once the opening has returned to the event loop, as
    // part of what opened the window.
    win::KeyStream::later(&window, window.context(), [this] {
        // The window may have been closed before this deferred call runs.
        if (m_window && m_window->isOpen())
            m_window->run([this]() -> QCoro::Task<> { co_await shown(); });
    });
    co_return true;
}

// The refresh comes first, so that the helpers fit the window to filled controls and the first
// entry's text is there to be selected.
QCoro::Task<> WindowProcedure::shown()
{
    refresh();
    if (m_helpers)
        m_helpers->fitToContent();
    focusFirstControl();
    co_await windowShown();
}

void WindowProcedure::focusFirstControl()
{
    QWidget *w = m_window.get();
    QWidget *first = win::nextTabStop(w, w);
    // A window that put the focus on a field of its choice while opening keeps it. The
    // first control the toolkit focused as the window was shown counts as no choice: it
    // took the focus before the refresh filled it, which dropped its selection.
    if (QWidget *chosen = w->focusWidget(); chosen && chosen != w && chosen != first &&
                                            w->isAncestorOf(chosen) && chosen->isVisibleTo(w))
        return;
    if (!first)
        return;
    if (w->focusWidget() != first)
        first->setFocus(Qt::OtherFocusReason);
    // Selected now: keys typed before the window is active replace the text too.
    win::EntrySelection::selectUntyped(first);
}

void WindowProcedure::gainedFocus() {}

void WindowProcedure::refresh()
{
    // Raised before the accept-all test: a refresh asked for during accept-all is skipped, but
    // refreshNeeded() keeps reporting it until a later refresh completes.
    m_refreshNeeded = true;
    if (m_acceptAll)
        return;
    refreshControls();
    m_refreshNeeded = false;
    m_firstRefreshDone = true;
}

void WindowProcedure::focusGained()
{
    if (isGuarded())
        seclib::ds_Allowed(ShellGlobals::loginHandle, m_accessName); // asked again, no effect
    gainedFocus();
    refresh();
}

void WindowProcedure::handlePosted(int event)
{
    // The refresh event is dealt with here and does not reach posted().
    if (event == ProcedureWindow::refreshEvent) {
        refresh();
        style::StyleKit::styleWindow(m_window.get());
        if (m_helpers)
            m_helpers->relayout();
        return;
    }
    m_window->run([this, event]() -> QCoro::Task<> { co_await posted(event); });
}

void WindowProcedure::close()
{
    // A call before run() or after the window has closed does nothing.
    if (m_window && m_window->isOpen())
        m_window->close();
}

// Each co_await lets other events run, and the window may be closed meanwhile, so its state is
// tested again after the question and after the animation.
QCoro::Task<> WindowProcedure::userClose()
{
    const bool ok = !m_closeCheck || co_await queryClose();
    if (ok && m_window && m_window->isOpen() && m_helpers) {
        // An animated window shrinks into its centre before it goes.
        if (ui::WindowAnimation *animation = m_helpers->animateClose()) {
            // The latch lives in this frame and the connection holds a reference to it, so the
            // wait must last until the animation has finished.
            win::Latch done;
            QObject::connect(animation, &ui::WindowAnimation::finished, m_window.get(),
                             [&done] { done.open(); });
            co_await done.wait();
        }
    }
    if (ok && m_window && m_window->isOpen()) {
        // Set before close(), so that it already holds while the window handles that close.
        m_closeAllowed = true;
        m_window->close();
    }
}

void WindowProcedure::closeSteps(Running &running)
{
    // Skipped when access, a file or prepare() stopped the opening; the files taken so far are
    // still released below.
    if (m_windowOpened)
        releasing();
    // Released in reverse: files taken as A, B, C go as C, B, A.
    for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it)
        data::FileUse::release(**it);
    m_taken.clear();
    if (m_windowOpened)
        help::HelpTips::releaseWindow(m_window.get());
    if (m_windowOpened)
        closing();
    if (m_windowOpened && m_helpers)
        m_helpers->close();
    // Written before the scope is reset, as the scope no longer exists afterwards. An answer of 0
    // goes out as 2, while 1 stays 1.
    running.scope->response = m_response == 0 ? 2 : m_response;
    running.scope.reset();
    running.bind.reset();
    // From here helpers() returns null, which is why other methods test m_helpers first. The
    // window object itself stays until the procedure is destroyed or run again.
    m_helpers.reset();
}

} // namespace shell

TREV_COROUTINE_FRAMES_END
