/*
 * Works out what a balance adjustment does to a product's stock and words the critical point
 * warning. stockAfter runs up to two package calculations: the old move undone with the opposite
 * sign, then the new one applied.
 */
#include "adjustments/AdjustmentStock.h"

#include "stock/CalculaEstoque.h"

#include "platform/rt/Picture.h"

namespace adjustments {

namespace {

// The operation that applies a move ("+" or "-"); empty: the type moves nothing.
QString operationOf(const QString &type, bool takingBack)
{
    if (type == u"E")
        return takingBack ? QStringLiteral("-") : QStringLiteral("+");
    if (type == u"S")
        return takingBack ? QStringLiteral("+") : QStringLiteral("-");
    return {};
}

} // namespace

std::optional<rt::Decimal> stockAfter(const rt::Decimal &stock, const rt::Decimal &packageSize,
                                      const AdjustmentMove &before, const AdjustmentMove &after)
{
    // An entry of 4 changed to an exit of 3 runs "-" with 4 and then "-" with 3. An empty type
    // skips its step, so a new adjustment only goes forward.
    std::optional<rt::Decimal> result = stock;
    const QString back = operationOf(before.type.trimmed(), true);
    if (!back.isEmpty())
        result = stock::CalculaEstoque(back, packageSize, before.quantity, *result);
    // The second step reads *result, so a failed first step must end here.
    if (!result)
        return std::nullopt;
    const QString forth = operationOf(after.type.trimmed(), false);
    if (!forth.isEmpty())
        result = stock::CalculaEstoque(forth, packageSize, after.quantity, *result);
    return result;
}

QString criticalPointMessage(const rt::Decimal &criticalPoint)
{
    const QString shown = rt::Picture::parse(u"@n-_15.4").format(criticalPoint).trimmed();
    return QStringLiteral("O Ponto crítico deste produto ") + shown +
           QStringLiteral(" foi atingido|") +
           QStringLiteral("É necessário repor o estoque deste item o mais breve possível");
}

} // namespace adjustments
