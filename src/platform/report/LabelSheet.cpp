/*
 * Converts a label definition once, in the constructor, into measures of the report's unit, so the
 * later methods divide and multiply values that already agree. The grid is worked out again on
 * each call from the page area and the label size.
 */
#include "platform/report/LabelSheet.h"

#include <cmath>

namespace report {

LabelSheet::LabelSheet(const LabelDefinition &d, Unit unit, bool landscape)
{
    const bool inches = unit == Unit::Thousandths;
    const double paperFactor = inches ? 254 : 10; // to tenths of a millimetre
    const double positionFactor = inches ? 1000 : 1;
    m_setup.unit = unit;
    m_setup.landscape = landscape;
    m_setup.paperCode = d.paperCode;
    if (d.paperCode == paper::User) {
        // An 8.5 inch width gives 8.5 * 254 = 2159 tenths of a millimetre.
        m_setup.userWidthTenthsMm = int(std::lround(d.paperWidth * paperFactor));
        m_setup.userHeightTenthsMm = int(std::lround(d.paperHeight * paperFactor));
    }
    m_area = QRectF(d.leftMargin * positionFactor, d.topMargin * positionFactor,
                    (d.paperWidth - d.leftMargin) * positionFactor,
                    (d.paperHeight - d.topMargin) * positionFactor);
    m_label = QSizeF(d.labelWidth * positionFactor, d.labelHeight * positionFactor);
    m_shift = QPointF(d.xAdjust * positionFactor, d.yAdjust * positionFactor);
}

int LabelSheet::across() const
{
    if (m_label.width() <= 0)
        return 1;
    // The tiny addend saves a column when an exact fit divides to just under a whole number. One
    // is the minimum, so labelOrigin never divides by zero.
    return std::max(1, int(std::floor(m_area.width() / m_label.width() + 1e-9)));
}

int LabelSheet::down() const
{
    if (m_label.height() <= 0)
        return 1;
    return std::max(1, int(std::floor(m_area.height() / m_label.height() + 1e-9)));
}

QPointF LabelSheet::labelOrigin(int indexOnPage) const
{
    int column = indexOnPage % across();
    int row = indexOnPage / across();
    return {m_area.left() + column * m_label.width(), m_area.top() + row * m_label.height()};
}

} // namespace report
