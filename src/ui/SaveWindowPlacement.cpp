/*
 * Writes a window's state and, where it applies, its position and size to an ini section. All
 * values start as the "not stored" marker and are replaced only if the window's state allows it;
 * the marker then turns into the removal of the key.
 */
#include "ui/SaveWindowPlacement.h"

#include "platform/rt/Ini.h"
#include "ui/PlacementKeys.h"
#include "ui/WindowGeometry.h"

#include <optional>

namespace ui {

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The empty optional stands for a removed key, so the marker itself never reaches the file as a
// number.
std::optional<QString> valueOrRemoved(int32_t value)
{
    if (value == PlacementKeys::notStored)
        return std::nullopt;
    return QString::number(value);
}

} // namespace

void SaveWindowPlacement(const QString &file, const QString &section, QWidget *window)
{
    if (!window)
        return;
    const bool maximized = WindowGeometry::isMaximized(window);
    const bool minimized = WindowGeometry::isMinimized(window);
    int32_t x = PlacementKeys::notStored, y = PlacementKeys::notStored;
    int32_t width = PlacementKeys::notStored, height = PlacementKeys::notStored;
    // Otherwise the coordinates would describe the maximised or minimised state, and a later
    // restore would apply them to the normal window.
    if (!maximized && !minimized) {
        const QWidget *target = WindowGeometry::target(window);
        const QPoint position = WindowGeometry::position(window);
        x = position.x();
        y = position.y();
        if (WindowGeometry::isResizable(window)) {
            width = target->width();
            height = target->height();
        }
    }
    // "No" must be written as well: RestoreWindowPlacement takes a section without "Yes" or "No"
    // here as holding nothing and ignores the other keys.
    rt::putIni(section, PlacementKeys::maximize, yesNo(maximized), file);
    rt::putIni(section, PlacementKeys::minimize, yesNo(minimized), file);
    rt::putIni(section, PlacementKeys::xPos, valueOrRemoved(x), file);
    rt::putIni(section, PlacementKeys::yPos, valueOrRemoved(y), file);
    rt::putIni(section, PlacementKeys::width, valueOrRemoved(width), file);
    rt::putIni(section, PlacementKeys::height, valueOrRemoved(height), file);
}

} // namespace ui
