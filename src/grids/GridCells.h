#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

namespace grids {

// A grid's column: the year in four digits and the month in two, so the columns sort
// by month ("202403" for 7 March 2024).
QString gridColumnKey(int32_t day);

// A grid's row: the product's name, the separator and the second name, each without
// its trailing blanks, cut to the work file's 50 characters.
QString gridRowText(const QString &product, QChar separator, const QString &second);

} // namespace grids
