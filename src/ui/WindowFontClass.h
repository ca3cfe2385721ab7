#pragma once

#include "ui/WindowFontSettings.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSizeF>

class QWidget;

namespace ui {

// Puts the program-wide window font on a window that has just opened: every control
// whose font attribute equals the window's designed one takes the chosen one (a
// control with a font of its own keeps what differs), the window and its freely
// placed controls grow or shrink with the font's character size, a centred window
// stays centred around its old centre, a maximised one stays maximised. Before the
// window closes, restoreGeometry() gives it back its designed-font geometry.
class WindowFontClass
{
public:
    // Bits of a font style value above the weight.
    static constexpr int italicBit = 0x1000;
    static constexpr int underlineBit = 0x2000;
    static constexpr int strikeOutBit = 0x4000;
    // Dynamic property of a window that is kept centred when its size changes.
    static constexpr const char *centredProperty = "centred";

    void enableFont() { m_disabled = false; }
    void disableFont() { m_disabled = true; }

    // `name` empty (or keepName) keeps the window's typeface; -1 keeps size, colour,
    // style or charset. noRescale leaves the geometry alone.
    void setWindowFont(QWidget *window, const QString &name, bool keepName, int size, int64_t color,
                       int style, int charset, bool noRescale = false);
    // With the settings' values, unless they are disabled.
    void setWindowFont(QWidget *window, const WindowFontSettings &settings);
    void restoreGeometry();

    bool isApplied() const { return m_inited; }
    QFont oldFont() const { return m_oldFont; }
    QFont newFont() const { return m_newFont; }

    // The font a style value (weight plus bits) describes on top of `base`.
    static QFont withStyle(QFont base, int style);

private:
    struct RecordedControl
    {
        QPointer<QWidget> widget;
        QRect geometry;
    };
    void captureGeometry(QWidget *window);
    void applyFonts(QWidget *window, int64_t color);
    void rescale(QWidget *window);
    // Lists: columns and rows grow with the character cell, as the controls do.
    static void scaleLists(QWidget *window, double fx, double fy);

    bool m_disabled = false;
    bool m_inited = false;
    QPointer<QWidget> m_window;
    QFont m_oldFont;
    QFont m_newFont;
    QList<RecordedControl> m_controls;
    QRect m_designed;    // the window's geometry in the designed font
    QSize m_designedMin; // its explicit minimum size
    bool m_designedFixed = false;
    bool m_maximized = false;
    QPoint m_shift;       // new position minus designed position
    QSizeF m_ratio{1, 1}; // designed size divided by new size
    QSizeF m_scale;       // the lists' growth (empty: not scaled)
};

} // namespace ui
