#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

class QMainWindow;
class QWidget;

namespace win {

// The frame's status line: the status text of the highlighted menu title, sub-menu or
// item; otherwise that of the control that has the keyboard, not only of one the mouse
// rests on. With no text the bar shows its own zones again. A control names itself by the
// mouse only once the mouse has moved since the keyboard last went somewhere: a window
// opening under a resting pointer leaves the bar to the control with the keyboard.
class FrameStatusText : public QObject
{
    Q_OBJECT

public:
    explicit FrameStatusText(QMainWindow *main);

    // The status text of a control with the keyboard: its own, or that of the control
    // it is a part of (the line of a spin box, a radio in its group), within its window.
    static QString of(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The focused control's text, unless a menu is open or the menu bar has the keyboard.
    void showResting();
    void show(const QString &text);
    bool menuActive() const;
    void watchMenus();

    QMainWindow *m_main;
    QPointF m_pointer;           // where the mouse was last seen moving
    bool m_pointerMoved = false; // since the keyboard last went somewhere
};

} // namespace win
