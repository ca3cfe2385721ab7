#pragma once

#include <cstdint>

namespace ui {

// The colours (as stored: red in the low byte, 80000000h + n a system colour, -1
// none) and flags of one menu style.
struct MenuTheme
{
    int64_t textNormalColor = -1;
    int64_t textSelectedColor = -1;
    int64_t textOverColor = -1;
    int64_t menuBarNormalColorLeft = -1;
    int64_t menuBarNormalColorRight = -1;
    int64_t menuBarOverColorLeft = -1;
    int64_t menuBarOverColorRight = -1;
    int64_t menuBarSelectedColorLeft = -1;
    int64_t menuBarSelectedColorRight = -1;
    int64_t imageBkgndColorLeft = -1;
    int64_t imageBkgndColorRight = -1;
    int64_t itemNormalBkgndColor = -1;
    int64_t selectionBarColorLeft = -1;
    int64_t selectionBarColorRight = -1;
    int64_t selectionBorderColor = -1;
    bool selectionBarVerticalGradient = false;
    bool flat = false;
    bool showImageBar = false;
    bool embossed = false;
    int lineMode = 0;

    bool operator==(const MenuTheme &) const = default;
};

} // namespace ui
