// Reading settings from a GALVERO.INI of realistic size (a section per window).
#include "platform/rt/Ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

// Times reading one key and rewriting one key in an INI file of 150 sections with six keys each,
// which each benchmark's own fixture writes to a temporary folder before its timed loop.
struct IniFixture
{
    QTemporaryDir dir;
    IniFixture()
    {
        rt::IniLocations::setUserFolder(dir.path());
        QByteArray text;
        for (int s = 0; s < 150; ++s) {
            text += "[Procedimento" + QByteArray::number(s) + "]\r\n";
            for (const char *key : {"Maximize", "Minimize", "XPos", "YPos", "Width", "Height"})
                text += QByteArray(key) + "=" + QByteArray::number(s) + "\r\n";
        }
        QFile file(dir.filePath("GALVERO.INI"));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        // Closing flushes the buffered text, so the wait below starts after the last write.
        file.close();
        QThread::msleep(2100); // past the time in which a file is always read again
    }
};

void BM_GetIniSettled(benchmark::State &state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count; the file and the wait are needed once.
    static IniFixture fixture;
    // The names differ in case from the file's [Procedimento77] and Width.
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::getIni("procedimento77", "width", "", "GALVERO.INI"));
}
BENCHMARK(BM_GetIniSettled);

void BM_PutIniRewrite(benchmark::State &state)
{
    static IniFixture fixture;
    // Counts up so that each pass writes a value other than the previous pass's.
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            rt::putIni("Procedimento77", "XPos", QString::number(++n), "GALVERO.INI"));
}
BENCHMARK(BM_PutIniRewrite);

} // namespace

BENCHMARK_MAIN();
