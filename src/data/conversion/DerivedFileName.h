#pragma once

#include <QString>

namespace data {

// A file name with "$" and a suffix added to its name part, folder and extension
// kept: "DADOS/PRODUTO.DAT" with "tmp" gives "DADOS/PRODUTO$tmp.DAT".
QString derivedFileName(const QString &name, const QString &suffix);

} // namespace data
