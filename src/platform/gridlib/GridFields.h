#pragma once

#include "platform/report/FontSpec.h"

#include <QColor>
#include <QString>
#include <vector>

namespace gridlib {

// A cell control of the detail band: made at the first use of its number and reused
// page after page.
struct CellControl
{
    QString text;
    report::FontSpec font;
    int slot = 0;
    bool number = false;
    bool visible = false;
};

// The mark asked for the cell placed next: a ring of `pen` around it.
struct CellMark
{
    bool set = false;
    int type = 1;
    QColor pen;
    int penWidth = 3;
    QColor fill = Qt::white;
};

// The grid's cell controls: the numbers from `start` up to `end` are in use; `index`
// is the one made or reused for the current cell, `next` the one the next cell takes.
struct GridFields
{
    int start = 0, end = -1, index = -1, next = 0;
    std::vector<CellControl> controls;

    CellControl &current() { return controls[size_t(index)]; }
};

} // namespace gridlib
