#pragma once

#include "platform/report/FontSpec.h"
#include "platform/report/PageItem.h"
#include "platform/report/PageSetup.h"

#include <QString>

namespace report {

// How wide a text prints in a font, in a page's unit (trailing blanks left out).
double textWidth(const QString &text, const FontSpec &font, Unit unit);

// What the paper shows of a one-line text, trailing blanks left out: all of it, or
// the characters before the edge of the box that clips it (half a point of slack for
// the fonts' own rounding). A right-aligned text (a number) is given whole.
QString visibleText(const TextItem &item, Unit unit);

} // namespace report
