#pragma once

#include <QString>
#include <cstdint>

namespace ui {

// The keys of a window's placement section and the marker that stands for a value
// that is not stored (it is also the default of a missing key).
struct PlacementKeys
{
    static inline const QString maximize = QStringLiteral("Maximize");
    static inline const QString minimize = QStringLiteral("Minimize");
    static inline const QString xPos = QStringLiteral("XPos");
    static inline const QString yPos = QStringLiteral("YPos");
    static inline const QString width = QStringLiteral("Width");
    static inline const QString height = QStringLiteral("Height");
    static constexpr int32_t notStored = INT32_MIN;
};

} // namespace ui
