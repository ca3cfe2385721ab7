/*
 * Converts a page's paper choice between millimetres, the page's own unit and Qt's page layout.
 * Paper sizes are held upright; landscape is applied afterwards.
 */
#include "platform/report/PageSetup.h"

#include <QPageSize>

namespace report {

double unitsPerInch(Unit unit)
{
    return unit == Unit::Millimetres ? 25.4 : 1000.0;
}

QSizeF PageSetup::paperSizeMm() const
{
    switch (paperCode) {
    case paper::Legal:
        return {215.9, 355.6};
    case paper::A4:
        return {210.0, 297.0};
    case paper::User:
        // A custom size needs both sides above zero; otherwise it falls back to 215.9 x 279.4, as
        // do codes not listed here.
        if (userWidthTenthsMm > 0 && userHeightTenthsMm > 0)
            return {userWidthTenthsMm / 10.0, userHeightTenthsMm / 10.0};
        break;
    default:
        break;
    }
    return {215.9, 279.4};
}

QSizeF PageSetup::sizeInUnits() const
{
    QSizeF mm = paperSizeMm();
    // 1 for millimetres, about 39.37 for thousandths of an inch: 215.9 mm becomes 8500.
    double factor = unitsPerInch(unit) / 25.4;
    QSizeF size(mm.width() * factor, mm.height() * factor);
    return landscape ? size.transposed() : size;
}

QPageLayout PageSetup::pageLayout() const
{
    QPageSize size(paperSizeMm(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // The upright size goes in with the orientation beside it, since QPageLayout does the turning.
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

PageSetup PageSetup::fromPageLayout(const QPageLayout &layout, Unit unit)
{
    PageSetup setup;
    setup.unit = unit;
    setup.landscape = layout.orientation() == QPageLayout::Landscape;
    switch (layout.pageSize().id()) {
    case QPageSize::A4:
        setup.paperCode = paper::A4;
        break;
    case QPageSize::Letter:
        setup.paperCode = paper::Letter;
        break;
    case QPageSize::Legal:
        setup.paperCode = paper::Legal;
        break;
    default: {
        // Other sizes are kept in tenths of a millimetre: 148 x 210 mm is stored as 1480 and 2100.
        const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
        setup.paperCode = paper::User;
        setup.userWidthTenthsMm = qRound(mm.width() * 10);
        setup.userHeightTenthsMm = qRound(mm.height() * 10);
        break;
    }
    }
    return setup;
}

} // namespace report
