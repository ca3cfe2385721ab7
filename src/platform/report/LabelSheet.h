#pragma once

#include "platform/report/PageSetup.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace report {

// A label definition's measures, in inches for a report laid out in thousandths
// of an inch, in millimetres for one laid out in millimetres.
struct LabelDefinition
{
    int paperCode = paper::Letter;
    double paperWidth = 0;
    double paperHeight = 0;
    double topMargin = 0;
    double leftMargin = 0;
    double labelWidth = 0;
    double labelHeight = 0;
    double xAdjust = 0; // added to every control's position
    double yAdjust = 0;
};

// How labels lie on a sheet: the page area from the margins to the paper's right
// and bottom edges, labels edge to edge across and then down.
class LabelSheet
{
public:
    LabelSheet(const LabelDefinition &definition, Unit unit, bool landscape = false);

    // The paper (a user size in tenths of a millimetre for paper 256).
    const PageSetup &pageSetup() const { return m_setup; }
    const QRectF &pageArea() const { return m_area; }
    const QSizeF &labelSize() const { return m_label; }
    // Shift of every control, in the report's unit.
    const QPointF &shift() const { return m_shift; }
    int across() const;
    int down() const;
    int perPage() const { return across() * down(); }
    // Top left corner of the n-th label of a page (0-based, across first).
    QPointF labelOrigin(int indexOnPage) const;

private:
    PageSetup m_setup;
    QRectF m_area;
    QSizeF m_label;
    QPointF m_shift;
};

} // namespace report
