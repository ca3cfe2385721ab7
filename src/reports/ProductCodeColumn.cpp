/*
 * Works out the product code column's width by measuring fifteen capitals O in the given font,
 * rounded up to a whole thousandth.
 */
#include "reports/ProductCodeColumn.h"

#include "platform/report/TextMeasure.h"

#include <cmath>

namespace reports {

ProductCodeColumn productCodeColumn(double x, const report::FontSpec &font)
{
    const double width = report::textWidth(QString(15, u'O'), font, report::Unit::Thousandths);
    return {x, std::ceil(width)};
}

} // namespace reports
