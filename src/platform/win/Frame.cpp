#include "Frame.h"

#include "Contexts.h"
#include "DialogOwner.h"
#include "FrameStatusText.h"
#include "WindowStack.h"
#include "browse/RecordToolbar.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace win {

namespace {
Frame *g_frame = nullptr;
}

Frame::Frame(QWidget *parent) : Window(parent), m_main(new QMainWindow(this)), m_area(new QMdiArea)
{
    setObjectName(QStringLiteral("Frame"));
    m_main->setWindowFlags(Qt::Widget);
    m_main->setCentralWidget(m_area);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_main);
    g_frame = this;
    DialogOwner::install();
    new FrameStatusText(m_main);
    // The toolkit's own close key for a child follows the desktop's key scheme (Ctrl+W
    // alone under X11): Ctrl+F4 is the frame's, whatever the desktop.
    auto *closeChild = new QShortcut(closeChildKey(), this);
    closeChild->setContext(Qt::WindowShortcut);
    connect(closeChild, &QShortcut::activated, this, [this] {
        QMdiSubWindow *sub = m_area->activeSubWindow();
        if (auto *window = sub ? qobject_cast<Window *>(sub->widget()) : nullptr;
            window && !window->hasCloseCommand())
            return;
        m_area->closeActiveSubWindow();
    });
    // The record buttons act on the active child: greyed while it is no browse or form,
    // or there is none. A browse or form sets them itself when it becomes active.
    RecordToolbar::instance().clear();
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *activated) {
        // None active while a box outside the area has the keyboard: the child under it
        // still holds the buttons.
        QMdiSubWindow *sub = activated ? activated : m_area->currentSubWindow();
        if (!sub || !RecordToolbar::drives(sub->widget()))
            RecordToolbar::instance().clear();
    });
}

Frame::~Frame()
{
    if (g_frame == this)
        g_frame = nullptr;
    // The procedure windows belong to their procedures, not to the MDI area.
    for (QMdiSubWindow *sub : m_area->subWindowList())
        if (auto *window = qobject_cast<Window *>(sub->widget())) {
            sub->setWidget(nullptr);
            window->hide();
        }
}

Frame *Frame::instance()
{
    return g_frame;
}

Window *Frame::activeWindow() const
{
    QMdiSubWindow *sub = m_area->activeSubWindow();
    auto *window = sub ? qobject_cast<Window *>(sub->widget()) : nullptr;
    return window ? WindowStack::of(window->context()).working() : nullptr;
}

bool Frame::forward(int event)
{
    Window *window = activeWindow();
    if (!window)
        return false;
    window->postAction(event);
    return true;
}

void Frame::closeEvent(QCloseEvent *event)
{
    if (!m_othersClosed && Contexts::running() > 0) {
        event->ignore();
        if (!m_closingOthers) {
            m_closingOthers = true;
            run([this] { return closeAfterOthers(); });
        }
        return;
    }
    Window::closeEvent(event);
}

QCoro::Task<> Frame::closeAfterOthers()
{
    co_await Contexts::closeStarted();
    m_othersClosed = true;
    m_closingOthers = false;
    close();
}

void Frame::applyWaiting(bool waiting)
{
    // Other contexts' MDI children must keep taking input.
    m_main->menuBar()->setEnabled(!waiting);
    for (QToolBar *bar : m_main->findChildren<QToolBar *>())
        bar->setEnabled(!waiting);
}

QKeySequence Frame::closeChildKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_F4);
}

void openAsChild(Window &window)
{
    window.open(Frame::instance() ? Frame::instance()->mdiArea() : nullptr);
}

} // namespace win
