#pragma once

#include <QString>
#include <cstdint>

namespace ui {

// One text of the frame banner. Colours as stored (red in the low byte); a light or
// dark colour of -1 draws no such copy.
struct BannerText
{
    QString text;
    QString fontName;
    int fontSize = 10; // points
    int64_t fontColor = 0;
    int64_t lightColor = -1; // copy drawn up and left
    int64_t darkColor = -1;  // copy drawn down and right
    int align = 3;           // placement code: 3 top left, 6 top centre, 7 centre ... 11
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int xOffset = 0;
    int yOffset = 0;
    int lightOffset = 0;
    int darkOffset = 0;
    int x = 0; // position for the placement codes 1 and 2
    int y = 0;
};

} // namespace ui
