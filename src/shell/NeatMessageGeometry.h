#pragma once

#include <QRect>
#include <QStringList>

namespace shell {

// The layout of the message window in dialog units (a quarter of the average character
// width across, an eighth of the font height down): text, icon, button row, window.
struct NeatMessageGeometry
{
    static constexpr int lineHeight = 8;
    static constexpr int buttonWidth = 60;
    static constexpr int buttonHeight = 20;
    static constexpr int buttonGap = 5;
    static constexpr int iconSize = 20;

    int textWidth = 0;
    QRect text;
    QRect icon; // empty without an icon
    int buttonsLeft = 0;
    int buttonsTop = 0;
    int width = 0;
    int height = 0;

    QRect button(int index) const;

    static NeatMessageGeometry compute(const QStringList &lines, double factor, bool hasIcon,
                                       int buttonCount);
};

} // namespace shell
