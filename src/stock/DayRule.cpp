/*
 * Does the arithmetic of one stock day, forwards and backwards. DaySums.add collects the movements
 * by kind, closeDay turns a start and those sums into the day's end, and balanceBeforeDay and
 * averageBeforeDay recover the start from the end. Quantities go through CalculaEstoque, and a
 * result it cannot hold comes back as nullopt or false. Values are plain decimal products, rounded
 * only when an average is made.
 */
#include "stock/DayRule.h"

#include "stock/CalculaEstoque.h"

#include "data/files/POSESTOK.h"

namespace stock {

namespace {

std::optional<rt::Decimal> plus(const rt::Decimal &size, const rt::Decimal &a, const rt::Decimal &b)
{
    // CalculaEstoque takes the amount to apply before the figure it applies to, hence b ahead of
    // a; for minus the order decides the result.
    return CalculaEstoque(u"+", size, b, a);
}

std::optional<rt::Decimal> minus(const rt::Decimal &size, const rt::Decimal &a,
                                 const rt::Decimal &b)
{
    return CalculaEstoque(u"-", size, b, a);
}

bool fits(const files::DecimalField &field, const rt::Decimal &value)
{
    return value.fitsIn(field.digits(), field.places());
}

} // namespace

bool DaySums::add(Kind kind, const rt::Decimal &quantity, const rt::Decimal &unitPrice,
                  const rt::Decimal &packageSize)
{
    rt::Decimal &sum = kind == In ? entered : kind == Out ? left : atAverage;
    const auto next = plus(packageSize, sum, quantity);
    if (!next)
        return false;
    // Stored only once the arithmetic has succeeded, and the value follows it, so quantity and
    // value stay in step.
    sum = *next;
    if (kind == In)
        enteredValue += quantity * unitPrice;
    else if (kind == Out)
        leftValue += quantity * unitPrice;
    return true;
}

bool DaySums::empty() const
{
    return entered.isZero() && left.isZero() && atAverage.isZero() && enteredValue.isZero() &&
           leftValue.isZero();
}

DaySums DaySums::of(const data::PosestokRecord &p)
{
    return {p.ENTRADAS.value(), p.SAIDAS.value(), p.SAIDASMEDIO.value(), p.VALORENTRADAS.value(),
            p.VALORSAIDAS.value()};
}

bool DaySums::storeInto(data::PosestokRecord &p) const
{
    // Every field is checked before the first is written, so a refusal leaves the record whole.
    if (!fits(p.ENTRADAS, entered) || !fits(p.SAIDAS, left) || !fits(p.SAIDASMEDIO, atAverage) ||
        !fits(p.VALORENTRADAS, enteredValue) || !fits(p.VALORSAIDAS, leftValue))
        return false;
    p.ENTRADAS = entered;
    p.SAIDAS = left;
    p.SAIDASMEDIO = atAverage;
    p.VALORENTRADAS = enteredValue;
    p.VALORSAIDAS = leftValue;
    return true;
}

std::optional<DayEnd> closeDay(const DayStart &start, const DaySums &sums,
                               const rt::Decimal &packageSize)
{
    // The priced movements make the day's average; deliveries then go at it.
    auto priced = plus(packageSize, start.balance, sums.entered);
    if (priced)
        priced = minus(packageSize, *priced, sums.left);
    if (!priced)
        return std::nullopt;
    const auto balance = minus(packageSize, *priced, sums.atAverage);
    if (!balance)
        return std::nullopt;
    const rt::Decimal zero;
    const rt::Decimal average = start.average.isNegative() ? zero : start.average;
    // With package size 1, a start of 10 at 5.00 and 10 entered for 70 give 120 over a priced
    // balance of 20, an average of 6.00. Delivering 4 then leaves 16, still at 6.00.
    const rt::Decimal value = start.balance * average + sums.enteredValue - sums.leftValue;
    // Also keeps the division below from meeting a zero balance.
    if (*priced <= zero || value.isNegative())
        return DayEnd{*balance, average};
    return DayEnd{*balance, (value / *priced).rounded(2)};
}

std::optional<rt::Decimal> balanceBeforeDay(const rt::Decimal &end, const DaySums &sums,
                                            const rt::Decimal &packageSize)
{
    // Undoes closeDay: 16 at the end, less 10 entered, plus 4 delivered, gives back 10.
    auto before = CalculaEstoque(u"-", packageSize, sums.entered, end);
    if (before)
        before = CalculaEstoque(u"+", packageSize, sums.left, *before);
    if (before)
        before = CalculaEstoque(u"+", packageSize, sums.atAverage, *before);
    return before;
}

std::optional<rt::Decimal> averageBeforeDay(const DayEnd &end, const DaySums &sums,
                                            const rt::Decimal &packageSize)
{
    const auto start = balanceBeforeDay(end.balance, sums, packageSize);
    // Deliveries go back first, since the average was made on the priced balance: 16 + 4 = 20,
    // then 20 × 6.00 − 70 = 50, and 50 over the start of 10 gives 5.00.
    const auto priced = plus(packageSize, end.balance, sums.atAverage);
    if (!start || !priced || *start <= rt::Decimal() || *priced <= rt::Decimal())
        return std::nullopt;
    const rt::Decimal value = *priced * end.average - sums.enteredValue + sums.leftValue;
    if (value <= rt::Decimal())
        return std::nullopt;
    return (value / *start).rounded(2);
}

} // namespace stock
