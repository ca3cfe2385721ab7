// Key comparisons and conversions of fixed-width text, as filters and keys use them.
#include "platform/rt/Text.h"

#include <benchmark/benchmark.h>

namespace {

// Apart from case and padding the two names first differ at the size letter, M against g, so a
// left-to-right comparison covers nearly the whole text.
const QString kNameA = QStringLiteral("LUVA DE PROTEÇÃO NITRÍLICA TAM. M              ");
const QString kNameB = QStringLiteral("luva de proteção nitrílica tam. g");

void BM_CompareNoCase(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::compareNoCase(kNameA, kNameB));
}
BENCHMARK(BM_CompareNoCase);

void BM_CompareText(benchmark::State &state)
{
    // Trimmed before the loop, so only the comparison is timed; the two texts differ in trailing
    // blanks alone.
    const QString same = kNameA.trimmed();
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::compareText(kNameA, same));
}
BENCHMARK(BM_CompareText);

void BM_Upper(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::upper(kNameB));
}
BENCHMARK(BM_Upper);

void BM_EncodeDecodeCp1252(benchmark::State &state)
{
    for (auto _ : state) {
        // Ç, Ã and Í all have codes in Windows-1252, and the dereference below relies on the
        // encoding having succeeded.
        const auto bytes = rt::encodeCp1252(kNameA);
        benchmark::DoNotOptimize(rt::decodeCp1252(*bytes));
    }
}
BENCHMARK(BM_EncodeDecodeCp1252);

} // namespace

BENCHMARK_MAIN();
