#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>

class QWidget;

namespace win {

// Places a window once more when it is first shown on the screen and framed: until the
// window manager has framed it, its frame's size is a guess, and a window put flush with
// an edge by the guess overhangs it by what the real frame adds. Watches the first
// showing only (ten seconds at most). The window manager moves the client as it frames
// it, so a move meanwhile is no reason to leave it: the placement keeps a window that is
// wholly on a screen where it is and brings in only one whose frame overhangs.
class PlacementAfterFraming : public QObject
{
public:
    // `place` runs once the window is shown and framed; nothing is watched for a window
    // already shown, whose frame is known.
    static void watch(QWidget *window, std::function<void()> place);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PlacementAfterFraming(QWidget *window, std::function<void()> place);
    void check();

    QPointer<QWidget> m_window;
    std::function<void()> m_place;
    QTimer m_poll;
    int m_checks = 0;
    int m_settling = 0;
};

} // namespace win
