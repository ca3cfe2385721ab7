/*
 * Turns one grid value after another into reusable cell controls, measures them and writes them
 * out as page items. Set_FldSize fills the next control with its text and the slot's unfitted
 * font; Adjust_FontSize then scales that font, and has to run before measuring or printing for the
 * fit to count. Chk_FldSize raises the caller's running maxima, and InsRptCell emits the text with
 * an optional ring. The numbering shared between calls lives in GridFields, a pending ring in
 * CellMark.
 */
#include "platform/gridlib/CellRoutines.h"

#include "platform/gridlib/GridLibrary.h"
#include "platform/rt/Picture.h"

#include <QFontMetricsF>

namespace gridlib {

namespace {

QString cellNumberText(const GridFormatSlot &slot, const rt::Decimal &value)
{
    rt::Picture picture = rt::Picture::parse(slot.picture);
    if (!picture.isValid() || slot.picture.isEmpty())
        picture = rt::Picture::parse(u"@N-14`2");
    return picture.format(value).trimmed();
}

bool raiseTarget(int *target, int value)
{
    // An equal value is no raise, so measuring the same cell again reports false. A null target is
    // skipped.
    if (!target || *target >= value)
        return false;
    *target = CTMax(*target, value);
    return true;
}

} // namespace

// Measured at a large pixel size and scaled, so that the screen's resolution plays no part.
QSize measureCellText(const QString &text, const report::FontSpec &cellFont)
{
    QFont font = report::toQFont(cellFont);
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    // At 100 pixels per em one pixel is pointSize / 100 points, and 72 points make 1000
    // thousandths of an inch. For 8 points that is about 1.111 per pixel, so an advance of 200
    // pixels gives 222.2, and 274 with the slack.
    const double perPixel = cellFont.pointSize / 100.0 * 1000.0 / 72.0;
    // A little slack: the printer's and the PDF's rendering run wider than the metrics.
    return QSize(int(metrics.horizontalAdvance(text) * perPixel * 1.1 + 30),
                 int(metrics.height() * perPixel * 1.15 + 0.5));
}

report::FontSpec slotFont(int slot)
{
    report::FontSpec font;
    font.pointSize = slot == 9 ? 11 : 8;
    // Title line, row total, row-total title, corner, column title, column total,
    // totals label and grand total.
    font.bold = slot == 9 || slot == 2 || slot == 4 || slot == 5 || slot == 6 || slot == 7 ||
                slot == 8 || slot == 13;
    return font;
}

// A number needs a slot from 1 to 15, because the slot indexes `formats`. The returned reference
// holds only until a later call enlarges `controls`, which may move its elements.
CellControl &Set_FldSize(GridFields &fields, const GridSettings &settings, int slot,
                         const CellValue &value)
{
    if (fields.next < fields.start)
        fields.next = fields.start;
    const int number = fields.next++;
    if (size_t(number) >= fields.controls.size())
        fields.controls.resize(size_t(number) + 1);
    fields.index = number;
    fields.end = qMax(fields.end, number);
    CellControl &control = fields.controls[size_t(number)];
    control.slot = slot;
    control.number = std::holds_alternative<rt::Decimal>(value);
    control.text = control.number ? cellNumberText(settings.formats[size_t(slot - 1)],
                                                   std::get<rt::Decimal>(value))
                                  : std::get<QString>(value);
    control.font = slotFont(slot);
    control.visible = true;
    return control;
}

void Adjust_FontSize(CellControl &control, double fontFit, double fontScale)
{
    // Starts from the slot's own size, not the control's current one, so repeated fitting does not
    // compound. 8 points at 0.5 and 0.8 would be 3.2 and is held at 4.
    const double size = slotFont(control.slot).pointSize * fontFit * fontScale;
    control.font.pointSize = qMax(4.0, size);
}

bool Chk_FldSize(const TextMeasure &measure, bool inUse, int *height, int *width, int allowance,
                 const CellControl &control)
{
    if (!inUse)
        return false;
    const QSize size = measure(control.text, control.font);
    // Both raises run before their results are joined; a short-circuit would skip the width
    // whenever the height grew.
    const bool higher = raiseTarget(height, size.height());
    const bool wider = raiseTarget(width, size.width() + allowance);
    return higher || wider;
}

void InsRptCell(std::vector<report::PageItem> &items, const CellControl &control,
                const CellPlacement &place, CellMark &mark)
{
    if (!control.visible)
        return;
    if (mark.set) {
        // With penWidth 3 a whole column at 100, 500 wide, is ringed from 70 over a width of 560.
        const bool whole = place.wholeWidth > 0;
        report::BoxItem ring;
        // A little wider than the column, so that the pen clears the digits.
        const double clear = mark.penWidth * 10;
        ring.box = QRectF((whole ? place.wholeX : place.x) - clear, place.y,
                          (whole ? place.wholeWidth : place.width) + 2 * clear, place.height);
        ring.border = mark.pen;
        ring.borderWidth = mark.penWidth * 5;
        ring.rounded = true;
        items.push_back(ring);
        mark.set = false; // the mark is this cell's alone
    }
    report::TextItem item;
    item.box = QRectF(place.x, place.y, place.width, place.height);
    item.text = control.text;
    item.font = control.font;
    const Qt::Alignment across = control.number                           ? Qt::AlignRight
                                 : control.slot == 6 || control.slot == 4 ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft;
    item.alignment = across | Qt::AlignVCenter;
    items.push_back(item);
}

} // namespace gridlib
