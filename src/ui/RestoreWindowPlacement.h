#pragma once

#include <QString>

class QWidget;

namespace ui {

// Applies what SaveWindowPlacement stored. Without a "Maximize" key holding "Yes" or
// "No" the window is left alone; a missing position or size key is skipped on its
// own; size is only set on a resizable window; a window never comes back minimised.
void RestoreWindowPlacement(const QString &file, const QString &section, QWidget *window);

} // namespace ui
