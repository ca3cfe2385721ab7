#pragma once

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace qbe {

// The criteria windows are laid out in dialog units: a quarter of the average
// character width across, an eighth of the font height down.
class QbeUnits
{
public:
    explicit QbeUnits(const QWidget &widget)
    {
        const QFontMetrics metrics(widget.font());
        m_x = metrics.averageCharWidth() / 4.0;
        m_y = metrics.height() / 8.0;
    }
    int across(double units) const { return int(std::lround(units * m_x)); }
    int down(double units) const { return int(std::lround(units * m_y)); }
    QRect rect(double x, double y, double width, double height) const
    {
        return {across(x), down(y), across(width), down(height)};
    }

private:
    double m_x = 1.5;
    double m_y = 2.0;
};

// Puts a criteria window in the middle of the screen: whatever its kind made it
// shorter or wider, it stays centred.
inline void centreOnScreen(QWidget &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

} // namespace qbe
