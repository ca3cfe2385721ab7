/*
 * Supplies the texts a movement form shows before it posts: each refusal is an optional that stays
 * empty when the value is accepted, and the warning is a plain string.
 */
#include "stock/EntryChecks.h"

#include "stock/CalculaEstoque.h"

#include "platform/rt/Picture.h"

namespace stock {

std::optional<QString> negativeRefusal(const QString &field, const rt::Decimal &value)
{
    if (!value.isNegative())
        return std::nullopt;
    return QStringLiteral("O campo \"%1\" não pode ser negativo.").arg(field);
}

std::optional<QString> quantityRefusal(const QString &field, const rt::Decimal &size,
                                       const rt::Decimal &quantity)
{
    // The sign is tested first, so a negative quantity with too many decimals gets the message
    // about the sign.
    if (auto refusal = negativeRefusal(field, quantity))
        return refusal;
    if (!fitsPackage(size, quantity))
        return packagePlacesMessage(size);
    return std::nullopt;
}

QString criticalPointWarning(const rt::Decimal &criticalPoint)
{
    // Wide enough for DECIMAL(11,4) rounded to two places: a five-wide picture shows
    // "#####" from 100.00 up.
    const QString point = rt::Picture::parse(u"@n-_14.2").format(criticalPoint).trimmed();
    // The width of 5 pads on the left: a point of four characters gets one space before it.
    return QStringLiteral("O Ponto crítico deste produto ") + QStringLiteral("%1").arg(point, 5) +
           QStringLiteral(" foi atingido.||É necessário repor o estoque deste item o mais breve "
                          "possível");
}

} // namespace stock
