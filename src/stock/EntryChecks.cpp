#include "stock/EntryChecks.h"

#include "stock/CalculaEstoque.h"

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
    if (auto refusal = negativeRefusal(field, quantity))
        return refusal;
    if (!fitsPackage(size, quantity))
        return packagePlacesMessage(size);
    return std::nullopt;
}

} // namespace stock
