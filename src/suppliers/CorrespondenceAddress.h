#pragma once

#include <QString>

namespace suppliers {

// The supplier's correspondence address proposed from its commercial address: the
// street, then district, city and state, then the postcode as "#####-###", on three
// lines (CR LF), cut to the memo's 80 characters.
QString correspondenceAddress(const QString &street, const QString &district, const QString &city,
                              const QString &state, const QString &postcode);

} // namespace suppliers
