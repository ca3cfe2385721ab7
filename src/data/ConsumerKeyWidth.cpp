/*
 * Checks codes against the largest one a consumer key can hold and words the refusal; an empty
 * text means the code is accepted.
 */
#include "data/ConsumerKeyWidth.h"

namespace data {

namespace {

// 65535 still fits; 65536 would leave 0 in 16 bits. Negative codes are refused too.
bool fitsConsumerKey(qint64 code)
{
    return code >= 0 && code <= largestConsumerKeyCode;
}

} // namespace

QString departmentCodeRefusal(qint64 code)
{
    if (fitsConsumerKey(code))
        return {};
    return QStringLiteral("O código do departamento %1 passa de %2, o maior código de "
                          "departamento sob o qual consumidores e entregas de EPI podem ser "
                          "guardados.")
        .arg(code)
        .arg(largestConsumerKeyCode);
}

QString consumerCodeRefusal(qint64 code)
{
    if (fitsConsumerKey(code))
        return {};
    return QStringLiteral("O código do consumidor %1 passa de %2, o maior código sob o qual "
                          "consumidores e entregas de EPI podem ser guardados.")
        .arg(code)
        .arg(largestConsumerKeyCode);
}

} // namespace data
