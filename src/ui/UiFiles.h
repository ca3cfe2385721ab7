#pragma once

#include <QString>

namespace ui {

// The settings file of the windows: placements per procedure, the window font.
inline const QString galveroIni = QStringLiteral("GALVERO.INI");

} // namespace ui
