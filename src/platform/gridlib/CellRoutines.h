#pragma once

#include "platform/gridlib/GridFields.h"
#include "platform/gridlib/GridSettings.h"
#include "platform/report/Page.h"
#include "platform/rt/Decimal.h"

#include <QSize>
#include <functional>
#include <variant>
#include <vector>

namespace gridlib {

// A cell text's size in thousandths of an inch.
using TextMeasure = std::function<QSize(const QString &text, const report::FontSpec &font)>;
QSize measureCellText(const QString &text, const report::FontSpec &font);

// A slot's font before fitting: the title line large, titles and totals bold.
report::FontSpec slotFont(int slot);

using CellValue = std::variant<QString, rt::Decimal>;

// Makes the next cell control (or reuses it) for `slot`: the value formatted by the
// slot's picture (a text as it is), visible; its number is left in `fields.index`.
CellControl &Set_FldSize(GridFields &fields, const GridSettings &settings, int slot,
                         const CellValue &value);

// Fits the control's font: the slot's size times the fitting value and the grid's scale.
void Adjust_FontSize(CellControl &control, double fontFit, double fontScale);

// Measuring: raises each target given (height, width plus the allowance) to the
// control's measured size; true when one was raised. A slot not in use measures nothing.
bool Chk_FldSize(const TextMeasure &measure, bool inUse, int *height, int *width, int allowance,
                 const CellControl &control);

// Where a cell goes on the page. Number cells also give their whole column, which a
// mark rings.
struct CellPlacement
{
    double x = 0, y = 0, width = 0, height = 0;
    double wholeX = 0, wholeWidth = 0;
    int lineCode = 0, columnCode = 0;
    int column = 0, row = 0;
    double spacing = 0;
    bool pageBreak = false;
};

// Printing: the control at its place in the page's items, with the mark asked for it
// drawn first; the request is consumed.
void InsRptCell(std::vector<report::PageItem> &items, const CellControl &control,
                const CellPlacement &place, CellMark &mark);

} // namespace gridlib
