#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenuBar;
class QMainWindow;
class QToolBar;

namespace shell {

// The frame's menu tree and toolbar. Every item carries its action as the property
// "frameAction": a procedure's name, started by name, or one of the frame's own
// commands ("@cut", "@style:XPLunaBlue", ...). Toolbar buttons also carry
// "frameButton", their control number.
class FrameMenu
{
public:
    static constexpr const char *actionProperty = "frameAction";
    static constexpr const char *buttonProperty = "frameButton";

    // Fills the menu bar; answers the items that act (not the menus).
    static QList<QAction *> build(QMenuBar *menuBar);
    static QList<QAction *> buildToolBar(QToolBar *toolBar);
    // When the buttons do not fit the frame's width, the frame's own (from the calculator
    // on) go to a second row, so none hides behind the toolbar's overflow button.
    static void fitToolBar(QMainWindow *main, QToolBar *toolBar, int width);

    // The action of an item: empty for menus and separators.
    static QString actionOf(const QAction *action);
    // A procedure's name, or empty for the frame's own commands.
    static QString procedureOf(const QAction *action);
};

} // namespace shell
