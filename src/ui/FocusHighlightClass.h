#pragma once

#include "ui/ControlKind.h"
#include "ui/FocusHighlightSettings.h"

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QSet>

class QWidget;

namespace ui {

class FocusBox;

// Marks the control of one window that has the keyboard focus and takes the mark
// away when the focus moves on. Buttons, labels, groups and other controls that
// cannot be typed into never get the mark; neither do hidden controls.
class FocusHighlightClass : public QObject
{
    Q_OBJECT
public:
    FocusHighlightClass() = default;
    ~FocusHighlightClass() override;

    // Starts following the focus inside `window`; kinds that never take the mark
    // are excluded here, the window may exclude more.
    void init(QWidget *window, const FocusHighlightSettings &settings = {});
    void excludeControlKind(ControlKind kind);

    bool canHighlight(const QWidget *control) const;
    void highlightControl(QWidget *control);
    void restoreControl();
    // Marks the remembered control again (after the window was laid out anew).
    void refresh();

    QWidget *highlighted() const { return m_control; }
    FocusBox *box() const;

private:
    void onFocusChanged(QWidget *old, QWidget *now);

    QPointer<QWidget> m_window;
    FocusHighlightSettings m_settings;
    QSet<ControlKind> m_excluded;
    QPointer<QWidget> m_control;
    QPointer<FocusBox> m_box;
    QPalette m_savedPalette;
    QFont m_savedFont;
};

} // namespace ui
