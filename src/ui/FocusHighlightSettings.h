#pragma once

#include <cstdint>

namespace ui {

// How the control with the focus is marked; the defaults are the look every
// window uses: a silver box with a black border one unit beyond the control.
struct FocusHighlightSettings
{
    bool changeColor = false;        // give the control a colour (and bold text)
    int64_t backgroundColor = 65535; // FFFFh, yellow
    bool useBoldText = true;
    int64_t backgroundColorRequired = 65535;
    bool displayBox = true;
    int64_t boxFillColor = 12632256; // C0C0C0h, silver
    int64_t boxBorderColor = 0;      // black
    int boxSize = 1;
    int64_t boxFillColorRequired = 12632256;
    int64_t boxBorderColorRequired = 0;
};

} // namespace ui
