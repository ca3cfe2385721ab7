#include "labels/LabelBarCode.h"

namespace labels {

QString labelBarCodeDigits(const QString &storedCode)
{
    const QString code = storedCode.trimmed();
    bool digits = !code.isEmpty();
    for (QChar c : code)
        digits = digits && c.isDigit();
    if (!digits)
        return QString(12, u'0');
    if (code.size() == 13)
        return code.left(12);
    // Leading zeros go when read as a number and come back in the twelve places.
    QString number = code;
    while (number.size() > 1 && number.startsWith(u'0'))
        number.remove(0, 1);
    return number.size() > 12 ? number.right(12) : number.rightJustified(12, u'0');
}

} // namespace labels
