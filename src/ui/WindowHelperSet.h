#pragma once

#include "ui/ContentGrowth.h"
#include "ui/ControlDecoratorClass.h"
#include "ui/FocusHighlightClass.h"
#include "ui/GradientBackgroundClass.h"
#include "ui/MonitorPlacementClass.h"
#include "ui/WindowFontClass.h"
#include "ui/WindowHelperProfile.h"

#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

namespace ui {

class WindowAnimation;

// The helpers of one window procedure, created and released together.
//
// open() once the window and its controls exist (it may already be shown): window
// font, decoration, focus highlight, stored placement from "GALVERO.INI" (section =
// the procedure's name), then the move onto a visible monitor. close() while the
// window is still open: the placement is saved and the designed-font geometry given
// back. The helpers are released with the set, font first. A set that never opened saves
// nothing. An animated window starts growing out of its centre in open(); before
// close(), wait for the animation that animateClose() answers.
class WindowHelperSet
{
public:
    explicit WindowHelperSet(const WindowHelperProfile &profile = WindowHelperProfile::standard());
    ~WindowHelperSet();
    WindowHelperSet(const WindowHelperSet &) = delete;
    WindowHelperSet &operator=(const WindowHelperSet &) = delete;

    void open(QWidget *window, const QString &procedureName);
    void close();
    // Animated windows: starts the closing animation (null for other windows).
    WindowAnimation *animateClose();
    // Lays backings and the focus mark out again (after the window was laid out anew).
    void relayout();
    // Once the window shows its data: grown where it cuts its own contents, and kept
    // wholly inside the room it opened in; from then on again whenever its controls come
    // to need more room (grown, or scrolled where the room is too small).
    void fitToContent();
    // After the window grew by controls shown late: wholly on the screen again.
    void keepOnScreen();

    const WindowHelperProfile &profile() const { return m_profile; }
    bool isOpen() const { return m_open; }
    // Null when the profile leaves the helper out.
    ControlDecoratorClass *decorator() const { return m_decorator.get(); }
    FocusHighlightClass *focusHighlight() const { return m_focus.get(); }
    WindowFontClass *windowFont() const { return m_font.get(); }
    GradientBackgroundClass *gradientBackground() const { return m_gradient.get(); }

private:
    WindowHelperProfile m_profile;
    QPointer<QWidget> m_window;
    QString m_procedure;
    bool m_open = false;
    MonitorPlacementClass m_monitor;
    std::unique_ptr<ControlDecoratorClass> m_decorator;
    std::unique_ptr<FocusHighlightClass> m_focus;
    std::unique_ptr<WindowFontClass> m_font;
    std::unique_ptr<GradientBackgroundClass> m_gradient;
    QPointer<ContentGrowth> m_growth; // the window's child: goes with it
};

} // namespace ui
