#pragma once

#include "shell/PopupHelpMarkup.h"

#include <QSize>
#include <functional>
#include <vector>

namespace shell {

// One control of a popup-help page, as the viewer creates it and as its stored layout
// keeps it, in the viewer's units.
struct PopupHelpControl
{
    static constexpr int textKind = 2;
    static constexpr int boxKind = 6;

    int kind = textKind;
    QString fontName = QStringLiteral("Arial");
    int64_t fontColor = -1; // -1 the window's default
    int fontStyle = 400;    // weight, plus 4096 italic, plus 8192 underline
    int fontSize = 8;
    int x = 0, y = 0, width = 0, height = 0;
    int64_t color = -1; // background; a box's border
    int64_t fill = -1;  // a box's fill, -1 none
    bool centred = false;
    QString text;

    bool operator==(const PopupHelpControl &) const = default;
};

// Lays the words of a popup-help text out over a page of a given width: words of one
// font run together into one control, wrapped at the right margin; bullets, headings
// and separator lines as the codes ask.
class PopupHelpLayout
{
public:
    static constexpr int margin = 5;
    static constexpr int buttonFaceColour = int(0x8000000F);

    // The size of a text in a font (name, size, style), in the viewer's units.
    using Measure =
        std::function<QSize(const QString &text, const QString &font, int size, int style)>;

    struct Page
    {
        std::vector<PopupHelpControl> controls;
        int lines = 0;
        int bottom = 0;
    };

    static Page layOut(const std::vector<PopupHelpWord> &words, int width, const Measure &measure);
};

} // namespace shell
