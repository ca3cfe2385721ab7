// Recording the answer to a message box, with the log free and while another station
// holds it (or the data's database) for writing or committing: what the clerk waits
// for between pressing the button and the program going on.
#include "BenchSupport.h"

#include "data/MessageLog.h"
#include "data/files/MesControls.h"
#include "data/files/Messages.h"
#include "platform/files/FileName.h"
#include "shell/NeatMessageRecorder.h"

#include <QTemporaryDir>

namespace {

struct LogFolder
{
    QTemporaryDir dir;
    rt::Context context;
    LogFolder()
    {
        rt::ContextScope scope(context);
        data::Messages.setName(data::MessageLog::nameIn(dir.path(), QStringLiteral("Messages")));
        data::MesControls.setName(data::MessageLog::nameIn(dir.path(), QStringLiteral("MesContr")));
        data::Messages.create();
        data::MesControls.create();
        data::Messages.close();
        data::MesControls.close();
    }
};

// Another station's hold on both databases of the folder, in the given mode.
struct OtherStation
{
    std::vector<sqlite3 *> held;
    OtherStation(const QString &folder, const char *begin)
    {
        for (const char *name :
             {data::MessageLog::databaseName, files::FileName::databaseFileName}) {
            sqlite3 *db = nullptr;
            sqlite3_open(QDir(folder).filePath(QString::fromLatin1(name)).toUtf8().constData(),
                         &db);
            bench::exec(db, begin);
            held.push_back(db);
        }
    }
    ~OtherStation()
    {
        for (sqlite3 *db : held) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }
};

// Arg 0: the log free; 1: another station writing; 2: another station committing.
void BM_AnswerRecorded(benchmark::State &state)
{
    LogFolder folder;
    rt::ContextScope scope(folder.context);
    const char *const begins[] = {nullptr, "BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"};
    std::unique_ptr<OtherStation> other;
    if (const char *begin = begins[state.range(0)])
        other = std::make_unique<OtherStation>(folder.dir.path(), begin);
    QString error;
    int recorded = 0;
    for (auto _ : state)
        recorded +=
            shell::NeatMessageRecorder::record(QStringLiteral("Estoque negativo"), 0, error);
    // Under another station's lock nothing is recorded: the answers skipped say so.
    if (recorded > 0)
        state.counters["recorded"] = recorded;
    else
        state.counters["skipped"] = double(state.iterations());
}
BENCHMARK(BM_AnswerRecorded)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::sized(20, 2));

} // namespace

BENCHMARK_MAIN();
