/*
 * Rewrites title texts and picks the ring colour of the totals, one cell per call, keeping nothing
 * between calls. formatGridCell switches on the cell kind; a kind without a case, or a case whose
 * condition fails, leaves control and mark as the caller passed them. The totals are held against
 * the limits in GridRange, and a null range skips the rings and the corner.
 */
#include "grids/GridCellHook.h"

#include "platform/rt/Picture.h"

#include <array>

namespace grids {

namespace {

const std::array<const char *, 12> hookMonths = {"JAN/", "FEV/", "MAR/", "ABR/", "MAI/", "JUN/",
                                                 "JUL/", "AGO/", "SET/", "OUT/", "NOV/", "DEZ/"};

// Totals compare in whole units, as the picture "N6" shows them.
bool sameWholeUnits(const rt::Decimal &a, const rt::Decimal &b)
{
    static const rt::Picture n6 = rt::Picture::parse(u"@N6");
    return n6.format(a) == n6.format(b);
}

void markTotal(const rt::Decimal &value, const rt::Decimal &lowest, const rt::Decimal &highest,
               GridCellMark &mark)
{
    if (sameWholeUnits(value, lowest)) {
        mark.set = true;
        mark.pen = QColor(0xFF, 0, 0); // red
    }
    if (sameWholeUnits(value, highest)) {
        mark.set = true;
        mark.pen = QColor(0, 0x80, 0); // green wins when both match
    }
}

QString titleDate(int32_t day)
{
    static const rt::Picture d06 = rt::Picture::parse(u"@d06");
    return d06.format(day);
}

} // namespace

void formatGridCell(const GridCellInput &in, QString &control, GridCellMark &mark)
{
    const bool cutRows = in.kind == GridKind::Departamento || in.kind == GridKind::Consumidor;
    switch (in.cellKind) {
    case ColumnTitleCell: {
        bool ok = false;
        // The column key is the year and then the month: "202403" gives month 3 and "MAR/2024".
        const int month = in.cellText.mid(4, 2).toInt(&ok);
        if (ok && month >= 1 && month <= 12)
            control = QString::fromLatin1(hookMonths[month - 1]) + in.cellText.left(4);
        break;
    }
    case RowTitleCell:
        if (cutRows) {
            // A row "RICE^BAKERY" shows as "RICE"; the other two grids keep the text they were
            // given.
            const qsizetype caret = in.rowTitle.indexOf(u'^');
            control = caret < 0 ? in.rowTitle : in.rowTitle.left(caret);
        }
        break;
    case TitleLineCell: {
        // Cut first, stripped after, so a cut that falls just behind a blank leaves no gap before
        // " - DE ".
        QString title = in.cellText.left(50);
        while (title.endsWith(u' '))
            title.chop(1);
        control = title + QStringLiteral(" - DE ") + titleDate(in.data1) + QStringLiteral(" A ") +
                  titleDate(in.data2);
        break;
    }
    case CornerCell:
        if (in.kind == GridKind::Departamento && in.range)
            control = in.range->corner;
        break;
    case ColumnTotalCell:
        if (in.range)
            markTotal(in.value, in.range->minColumn, in.range->maxColumn, mark);
        break;
    case RowTotalCell:
        if (in.range)
            markTotal(in.value, in.range->minRow, in.range->maxRow, mark);
        break;
    default:
        break;
    }
}

} // namespace grids
