#pragma once

#include <QPageLayout>
#include <QSizeF>

namespace report {

// The unit a report is laid out in: thousandths of an inch, or millimetres.
enum class Unit
{
    Thousandths,
    Millimetres
};

double unitsPerInch(Unit unit);

// Paper numbers as the printer settings know them.
namespace paper {
constexpr int Letter = 1;
constexpr int Legal = 5;
constexpr int A4 = 9;
constexpr int User = 256;
} // namespace paper

// Size, orientation and paper of a page. A user paper size is kept in tenths of a
// millimetre (8.5 inches is 2159), as the label definitions hand it over.
struct PageSetup
{
    int paperCode = paper::Letter;
    int userWidthTenthsMm = 0;
    int userHeightTenthsMm = 0;
    bool landscape = false;
    Unit unit = Unit::Thousandths;

    // Paper size in millimetres, portrait.
    QSizeF paperSizeMm() const;
    // Page size in the page's unit, with the orientation applied.
    QSizeF sizeInUnits() const;
    QPageLayout pageLayout() const;
    // The paper and orientation of a printer set-up.
    static PageSetup fromPageLayout(const QPageLayout &layout, Unit unit);

    bool operator==(const PageSetup &) const = default;
};

} // namespace report
