/*
 * Reads a window's stored placement from an ini section and applies it in a fixed order. The
 * window first leaves the maximised state if needed, then is moved and resized, and only then
 * maximised, so a stored position and size are meant for the normal state. Un-minimising comes
 * last and happens whatever was stored.
 */
#include "ui/RestoreWindowPlacement.h"

#include "platform/rt/Ini.h"
#include "ui/PlacementKeys.h"
#include "ui/WindowGeometry.h"

namespace ui {

namespace {

// The blank default makes a missing key fail the conversion just as non-numeric text does, and
// both give the marker. Blanks around a number are accepted.
int32_t readNumber(const QString &file, const QString &section, const QString &key)
{
    bool ok = false;
    const int value = rt::getIni(section, key, QString(), file).trimmed().toInt(&ok);
    return ok ? value : PlacementKeys::notStored;
}

} // namespace

void RestoreWindowPlacement(const QString &file, const QString &section, QWidget *window)
{
    if (!window)
        return;
    const QString state = rt::getIni(section, PlacementKeys::maximize, QString(), file);
    bool storedMaximized;
    // The comparison is exact: "yes" or "YES" counts as nothing stored.
    if (state == QLatin1String("Yes"))
        storedMaximized = true;
    else if (state == QLatin1String("No"))
        storedMaximized = false;
    else
        return; // nothing stored for this window

    const int32_t x = readNumber(file, section, PlacementKeys::xPos);
    const int32_t y = readNumber(file, section, PlacementKeys::yPos);
    const int32_t width = readNumber(file, section, PlacementKeys::width);
    const int32_t height = readNumber(file, section, PlacementKeys::height);

    QWidget *target = WindowGeometry::target(window);
    // Taken before any change, since both state switches below depend on how the window was found.
    const bool maximizedNow = WindowGeometry::isMaximized(window);
    if (!storedMaximized && maximizedNow)
        WindowGeometry::setMaximized(window, false);
    if (x != PlacementKeys::notStored || y != PlacementKeys::notStored) {
        // Starting from the present position lets one coordinate stand alone: a stored x of 40
        // moves a window at (10, 20) to (40, 20).
        QPoint position = WindowGeometry::position(window);
        if (x != PlacementKeys::notStored)
            position.setX(x);
        if (y != PlacementKeys::notStored)
            position.setY(y);
        WindowGeometry::moveTo(window, position);
    }
    if (WindowGeometry::isResizable(window)) {
        QSize size = target->size();
        if (width != PlacementKeys::notStored)
            size.setWidth(width);
        if (height != PlacementKeys::notStored)
            size.setHeight(height);
        target->resize(size);
    }
    if (storedMaximized && !maximizedNow)
        WindowGeometry::setMaximized(window, true);
    WindowGeometry::setMinimized(window, false);
}

} // namespace ui
