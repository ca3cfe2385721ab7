#pragma once

#include "Window.h"

#include <QKeySequence>

class QMainWindow;
class QMdiArea;

namespace win {

// The application frame: a main window with an MDI area for the windows of the
// procedures it starts. Closing it first closes every started context and waits for
// their procedures to end; while the frame's own context waits only its menus and
// toolbars are disabled, never the MDI children of other contexts.
class Frame : public Window
{
    Q_OBJECT

public:
    explicit Frame(QWidget *parent = nullptr);
    ~Frame() override;

    static Frame *instance(); // the frame that exists, or nullptr

    QMainWindow *mainWindow() const { return m_main; }
    QMdiArea *mdiArea() const { return m_area; }

    // The window the active MDI child's context works in (the last it opened, message
    // boxes aside), or nullptr.
    Window *activeWindow() const;
    // Posts an event to that window as an action of it (the toolbar's record buttons go
    // there): the entry being typed in is taken first.
    bool forward(int event);

    // The key that closes the active child, as its close box does.
    static QKeySequence closeChildKey();

protected:
    void closeEvent(QCloseEvent *event) override;
    void applyWaiting(bool waiting) override;

private:
    QCoro::Task<> closeAfterOthers();

    QMainWindow *m_main;
    QMdiArea *m_area;
    bool m_othersClosed = false;
    bool m_closingOthers = false;
};

// Opens a window as an MDI child of the frame, or on its own when there is no frame.
void openAsChild(Window &window);

} // namespace win
