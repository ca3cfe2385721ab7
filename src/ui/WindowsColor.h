#pragma once

#include <QColor>
#include <cstdint>

namespace ui {

// Colours as the program stores them: red in the low byte, then green and blue;
// 80000000h + n is the system colour n (button face, highlight ...); -1 is no colour.
class WindowsColor
{
public:
    static constexpr int64_t none = -1;
    static constexpr int64_t black = 0;
    static constexpr int64_t red = 255;
    static constexpr int64_t green = 65280;
    static constexpr int64_t white = 16777215;
    static constexpr int64_t systemBase = 0x80000000LL;

    // An invalid QColor for -1 or an unknown system colour.
    static QColor toQColor(int64_t value);
    static int64_t fromQColor(const QColor &color); // -1 for an invalid colour
    static int64_t system(int index) { return systemBase + index; }

    // A few system colours by their number.
    static constexpr int highlight = 13;
    static constexpr int highlightText = 14;
    static constexpr int buttonFace = 15;
};

} // namespace ui
