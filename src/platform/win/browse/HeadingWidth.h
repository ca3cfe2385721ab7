#pragma once

#include <QString>

class QHeaderView;

namespace win {

// The width a list column needs for its heading to read whole, also when the style draws
// it bold (the headings of a selected row): a cut "Preço de Custo:" reads as another
// column.
int headingWidth(const QHeaderView &header, int section, const QString &heading);

} // namespace win
