#pragma once

#include <QString>

class QHeaderView;
class QWidget;

// Geometry faults a clerk sees on a window: a control drawn outside the frame that
// holds it, a caption cut short, a button away from its entry. Each returns an empty
// text when the layout is sound, otherwise what is wrong.
namespace layoutcheck {

// `inner` lies wholly inside `frame`'s contents (frame may be any ancestor).
QString inside(const QWidget *inner, const QWidget *frame);
// A button's, label's or check box's text is shown whole.
QString textWhole(const QWidget *control);
// Every column heading of `header` is shown whole.
QString headingsWhole(const QHeaderView *header);
// `after` sits on the line of `control`, right after it.
QString beside(const QWidget *control, const QWidget *after);
// `control` has a visible prompt in its form row or group.
QString labelled(const QWidget *control);
// The box the control decoration draws for `control` lies around it (none drawn: sound).
QString boxAround(const QWidget *control);
// `widget` is no wider than `share` of its screen.
QString narrowerThanScreen(const QWidget *widget, double share);

} // namespace layoutcheck
