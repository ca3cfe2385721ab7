#pragma once

#include <QString>
#include <cstdint>

namespace shell {

// What a caller sets just before one message to style it; cleared once that message
// is answered or closed by its timer. Alignment and font style belong to the context
// that set them, the colour to the whole process.
class NeatMessageOptions
{
public:
    // NeatMessageAlign: "C" centred, "R" right, anything else left.
    static QString &align();
    // NeatMessageFontStyle: font weight of the text, 0 for the window's own; 700 bold.
    static int32_t &fontStyle();
    // NeatMessageUseColor and NeatMessageColor (00BBGGRRh).
    static uint8_t &useColor();
    static int32_t &color();

    static void clear();
    // The next message in bold on this background colour (00BBGGRRh), aligned as
    // `align()` takes it.
    static void emphasise(int32_t background, const QString &alignment = {});
};

} // namespace shell
