#pragma once

#include "platform/report/FontSpec.h"
#include "platform/report/PageSetup.h"

#include <QString>

namespace report {

// How wide a text prints in a font, in a page's unit (trailing blanks left out).
double textWidth(const QString &text, const FontSpec &font, Unit unit);

} // namespace report
