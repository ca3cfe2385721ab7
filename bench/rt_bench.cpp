/*
 * Times the decimal type and the picture formatter one operation at a time. The decimal benchmarks
 * share two constants, and the picture benchmarks parse their picture before the loop, except the
 * one that times parsing itself. Each loop hands its result to DoNotOptimize, without which the
 * compiler could drop the work as unused.
 */
#include "platform/rt/Decimal.h"
#include "platform/rt/Picture.h"

#include <benchmark/benchmark.h>

using rt::Decimal;
using rt::Picture;

namespace {

// The parse result is dereferenced without a test, so both literals must stay valid numbers.
const Decimal price = *Decimal::parse(std::string_view("1234.5678"));
const Decimal quantity = *Decimal::parse(std::string_view("17.25"));

void decimalAdd(benchmark::State &state)
{
    // Kept outside the loop, so the sum grows on each pass: 1234.5678, then 2469.1356, and so on.
    Decimal total = 0;
    for (auto _ : state) {
        total += price;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(decimalAdd);

void decimalMultiplyAndAssign(benchmark::State &state)
{
    for (auto _ : state) {
        // The exact product is 21296.29455, so there are digits beyond the second decimal to shed
        // on each pass.
        auto value = (price * quantity).assign(11, 2);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(decimalMultiplyAndAssign);

void decimalDivide(benchmark::State &state)
{
    for (auto _ : state) {
        // The quotient, about 71.569, has no finite decimal form (17.25 is 69/4, and the factor 23
        // does not cancel), so the division cannot end early on an exact result.
        Decimal value = price / quantity;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(decimalDivide);

void decimalPackedRoundTrip(benchmark::State &state)
{
    for (auto _ : state) {
        const QByteArray image = price.toPacked(11, 4);
        Decimal back = Decimal::fromPacked(image, 11, 4);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(decimalPackedRoundTrip);

void decimalParseAndPrint(benchmark::State &state)
{
    for (auto _ : state) {
        QString text = Decimal::parse(std::string_view("-98765.4321"))->toString();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(decimalParseAndPrint);

void pictureParse(benchmark::State &state)
{
    const QString text = QStringLiteral("@n-15.`2");
    for (auto _ : state) {
        Picture p = Picture::parse(text);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(pictureParse);

void pictureFormatNumber(benchmark::State &state)
{
    const Picture p = Picture::parse(u"@n-15.`2");
    const Decimal value = -price * quantity;
    for (auto _ : state) {
        QString text = p.format(value);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(pictureFormatNumber);

void pictureDeformatNumber(benchmark::State &state)
{
    const Picture p = Picture::parse(u"@n-15.`2");
    const QString typed = QStringLiteral("-21.296,79");
    for (auto _ : state) {
        auto value = p.deformatNumber(typed);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(pictureDeformatNumber);

void pictureFormatDate(benchmark::State &state)
{
    const Picture p = Picture::parse(u"@d06");
    for (auto _ : state) {
        QString text = p.format(81535);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(pictureFormatDate);

void pictureFormatPattern(benchmark::State &state)
{
    const Picture p = Picture::parse(u"@P#####-###P");
    // Eight digits for the eight # places of the picture, five before the hyphen and three after.
    const QString stored = QStringLiteral("12345678");
    for (auto _ : state) {
        QString text = p.format(stored);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(pictureFormatPattern);

} // namespace

BENCHMARK_MAIN();
