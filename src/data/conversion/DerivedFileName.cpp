/*
 * Puts "$" and a suffix before a file name's extension.
 */
#include "DerivedFileName.h"

namespace data {

QString derivedFileName(const QString &name, const QString &suffix)
{
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    qsizetype dot = name.lastIndexOf(u'.');
    // A dot in a folder is no extension: "A.B/C" with "tmp" gives "A.B/C$tmp".
    if (dot <= slash)
        dot = name.size();
    return name.left(dot) + u'$' + suffix + name.mid(dot);
}

} // namespace data
