/*
 * Works out where the message window's text, icon, list and buttons go, in dialog units that the
 * window later turns into pixels. compute() must come first, as it sets the width, the button row
 * and the text area. widenTo() and addList() then adjust that result, each centring the buttons
 * again.
 */
#include "shell/NeatMessageGeometry.h"

#include <algorithm>

namespace shell {

QRect NeatMessageGeometry::button(int index) const
{
    return QRect(buttonsLeft + index * (buttonWidth + buttonGap), buttonsTop, buttonWidth,
                 buttonHeight);
}

NeatMessageGeometry NeatMessageGeometry::compute(const QStringList &lines, double factor,
                                                 bool hasIcon, int buttonCount)
{
    return compute(lines, factor, hasIcon, buttonCount, Drawn{});
}

NeatMessageGeometry NeatMessageGeometry::compute(const QStringList &lines, double factor,
                                                 bool hasIcon, int buttonCount, const Drawn &drawn)
{
    NeatMessageGeometry g;
    int widest = 0;
    // An estimate by character count, 5.3 units each, used as a lower bound when the text can also
    // be measured. A single line that reaches 50 is counted again at 4 units: 20 characters at
    // factor 1.0 give 106, then 80.
    for (const QString &line : lines)
        widest = std::max(widest, int(line.size() * 5.3 * factor));
    if (widest < 50)
        widest = 50;
    else if (lines.size() == 1)
        widest = int(lines.first().size()) * 4;

    int drawnHeight = 0;
    if (drawn.measure) {
        // Measured unwrapped first. Only a text wider than the screen's room is measured again at
        // that room, because wrapping adds lines and the height must include them.
        QSize size = drawn.measure(0);
        widest = std::max(widest, size.width());
        const int textLeft = 5 + (hasIcon ? iconSize + 5 : 0);
        const int room = drawn.maxWindowWidth > 0 ? drawn.maxWindowWidth - textLeft - 5 : 0;
        if (room > 0 && widest > room) {
            widest = room;
            size = drawn.measure(room);
            g.wrapped = true;
        }
        drawnHeight = size.height();
    }
    g.textWidth = widest;

    int x = 5, y = 5;
    int height = std::max(int(lines.size()) * lineHeight, drawnHeight) + 4;
    // A short text gets a minimum height and starts lower, at 20 instead of 5.
    if (height < 20) {
        height = 20;
        y = 20;
    }
    height += lineHeight;
    g.width = x + widest + 5;

    if (hasIcon) {
        g.width += iconSize + 5;
        x += iconSize + 5;
    }
    g.text = QRect(x, y, widest, height);

    // Three buttons take three widths and two gaps; the max keeps a count of zero from giving a
    // negative gap.
    const int row = buttonCount * buttonWidth + std::max(0, buttonCount - 1) * buttonGap;
    g.buttonRowWidth = row;
    if (g.width < row + 10)
        g.width = row + 10;
    g.buttonsLeft = (g.width - row) / 2;
    g.buttonsTop = y + height;
    g.height = g.buttonsTop + 25;
    if (hasIcon)
        g.icon = QRect(5, (y + height - iconSize) / 2, iconSize, iconSize);
    return g;
}

// The list takes the place of the button row, which moves down by the list's height and 5 more.
// With a widest line of 200 the list asks for 200 + 12 + 6 = 218, so the window becomes at least
// 228 wide, unless maxWidth holds it back.
void NeatMessageGeometry::addList(int rows, int widest, int maxWidth)
{
    constexpr int scrollBar = 12, rowHeight = lineHeight + 2, frame = 6, minimumWidth = 150;
    int listWidth = std::max(widest + scrollBar + frame, minimumWidth);
    if (maxWidth > 0)
        listWidth = std::min(listWidth, maxWidth - 10);
    // A row more for the scroll bar of lines wider than the list.
    const int shown = std::min(rows, visibleListRows) + (widest > listWidth ? 1 : 0);
    const int listHeight = shown * rowHeight + frame;
    width = std::max(width, listWidth + 10);
    list = QRect(5, buttonsTop, width - 10, listHeight);
    buttonsTop += listHeight + 5;
    buttonsLeft = (width - buttonRowWidth) / 2;
    height = buttonsTop + 25;
}

void NeatMessageGeometry::widenTo(int minimum)
{
    if (width >= minimum)
        return;
    // From 120 to a minimum of 200, the extra 80 goes to the text and to a list already added; the
    // icon stays at the left.
    const int extra = minimum - width;
    width = minimum;
    text.setWidth(text.width() + extra);
    if (!list.isEmpty())
        list.setWidth(list.width() + extra);
    buttonsLeft = (width - buttonRowWidth) / 2;
}

} // namespace shell
