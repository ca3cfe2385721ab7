#pragma once

#include <QString>

class QWidget;

namespace ui {

// Keeps a window's placement in `file`, section `section` (the procedure's name):
// "Maximize" and "Minimize" ("Yes"/"No") always; "XPos"/"YPos" only for a window that
// is neither maximised nor minimised, "Width"/"Height" only when it is also
// resizable. Keys that do not apply are removed, so that an old value cannot come
// back. Write errors are ignored.
void SaveWindowPlacement(const QString &file, const QString &section, QWidget *window);

} // namespace ui
