#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace win {

// Where a window of its own (not an MDI child) lands on the desktop. Window managers
// frame a window only after it is mapped, so the frame is estimated until it is known.
class DesktopPlacement
{
public:
    // The frame around a top-level window: the known one, else a guess on the large side (a
    // title bar, thin borders and a bottom grip).
    static QMargins frameMargins(const QWidget &window);
    // Whether the window manager has framed the window (its frame is known, not estimated).
    static bool frameKnown(const QWidget &window);
    // The client rectangle `client` moved so that, with `frame` around it, it lies wholly
    // inside `area` with its title bar showing (the top-left wins when it cannot fit).
    static QRect keptInside(const QRect &client, const QMargins &frame, const QRect &area);
    // Before a window of its own is shown: centred over `caller` (else the screen) unless
    // it was given a position, and kept wholly on its screen; over a window inside the
    // frame, inside the frame's work area when it fits there.
    static void placeForOpening(QWidget &window, const QWidget *caller);
    // A window of its own whose frame overhangs its screen's work area comes inside it;
    // one wholly inside stays where it is.
    static void keepFrameOnScreen(QWidget &window);
    // The work area (on the screen) of the frame a window inside it lies in; empty for a
    // window of its own.
    static QRect workAreaAround(const QWidget *caller);
};

} // namespace win
