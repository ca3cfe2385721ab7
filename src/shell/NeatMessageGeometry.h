#pragma once

#include <QRect>
#include <QStringList>

#include <functional>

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

    // The text as the font it is drawn in shows it. The width rule was made for one
    // font; with another a line may need more room, and no message may lose a character.
    struct Drawn
    {
        // The drawn text's size in dialog units: unwrapped for 0, else wrapped at that width.
        std::function<QSize(int wrapWidth)> measure;
        int maxWindowWidth = 0; // the screen's width in dialog units; 0: no limit
    };

    static constexpr int visibleListRows = 12;

    int textWidth = 0;
    QRect text;
    QRect list; // empty without a list
    QRect icon; // empty without an icon
    int buttonsLeft = 0;
    int buttonsTop = 0;
    int width = 0;
    int height = 0;
    bool wrapped = false; // the text is wider than the screen and breaks at its words
    int buttonRowWidth = 0;

    QRect button(int index) const;
    // A list of `rows` lines, the widest `widest` dialog units, below the text: at most
    // visibleListRows show and the rest scroll; the window widens for it up to `maxWidth`
    // (0: no limit) and the buttons go below it.
    void addList(int rows, int widest, int maxWidth);
    // At least `minimum` dialog units across (the title shown whole): the text and list
    // widen with the window and the buttons stay in the middle.
    void widenTo(int minimum);

    static NeatMessageGeometry compute(const QStringList &lines, double factor, bool hasIcon,
                                       int buttonCount);
    static NeatMessageGeometry compute(const QStringList &lines, double factor, bool hasIcon,
                                       int buttonCount, const Drawn &drawn);
};

} // namespace shell
