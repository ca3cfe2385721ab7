#pragma once

#include "platform/report/FontSpec.h"

namespace reports {

// The product code column of the movement reports' item lines: as wide as fifteen
// broad capitals, the code's whole "@s15", in the line's font; the name starts a
// little after it.
struct ProductCodeColumn
{
    double x;
    double width;
    double nameX() const { return x + width + 30; }
};

ProductCodeColumn productCodeColumn(double x, const report::FontSpec &font);

} // namespace reports
