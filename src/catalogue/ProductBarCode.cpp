#include "catalogue/ProductBarCode.h"

#include "platform/rt/Text.h"

namespace catalogue::barcode {

namespace {

QString clippedCode(const QString &code)
{
    return rt::clip(code);
}

} // namespace

bool isNone(const QString &code)
{
    const QString c = clippedCode(code);
    return c.isEmpty() || c == QStringLiteral("000000000000");
}

bool isShort(const QString &code)
{
    return !isNone(code) && clippedCode(code).size() < 12;
}

QString proposed(const QString &productCode)
{
    QString digits;
    for (const QChar c : clippedCode(productCode))
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    // As a number shown with nine digits: the first nine, zeros in front when fewer.
    return QStringLiteral("789") + digits.left(9).rightJustified(9, u'0');
}

QString drawnDigits(const QString &code)
{
    if (isNone(code))
        return {};
    const QString c = clippedCode(code).trimmed();
    for (const QChar ch : c)
        if (ch < u'0' || ch > u'9')
            return {}; // the bars carry digits only
    return c.right(12).rightJustified(12, u'0');
}

} // namespace catalogue::barcode
