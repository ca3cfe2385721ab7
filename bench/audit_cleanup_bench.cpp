// The audit clean-up over 1,000,000 entries moving the older 500,000 to the history:
// the pass as it runs (the engine over the view, one transaction per slice, each entry
// copied whole and deleted) with slices of 25 and larger, beside one raw INSERT … SELECT
// plus DELETE over the same rows; and the capture's numbering with the history open
// beside Audit against Audit alone.
#include "BenchSupport.h"
#include "audit/CleanAudit.h"
#include "shell/run/RunEngine.h"
#include "shell/run/ViewRowSource.h"

#include "data/audit/AutonumAudit.h"
#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "platform/files/FileName.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

// TREV_BENCH_ENTRIES makes a smaller trail for a quick look; figures use the million.
const int cleanupEntries = [] {
    const int asked = qEnvironmentVariableIntValue("TREV_BENCH_ENTRIES");
    return asked >= 10000 ? asked / 10000 * 10000 : bench::sized(1000000, 10000);
}();
const int cleanupCut = cleanupEntries / 2; // entry n is dated day n

QString cleanupFolder(const QString &name)
{
    return QDir::tempPath() + QStringLiteral("/trev_audit_cleanup_bench/") + name;
}

QString databaseIn(const QString &folder)
{
    return folder + u'/' + QLatin1String(files::FileName::databaseFileName);
}

void nameAuditFilesInto(const QString &folder)
{
    data::Audit.setName(folder + QStringLiteral("/Audit"));
    data::AuditBck.setName(folder + QStringLiteral("/AuditBck"));
}

// The trail, made once; each run works on a copy of it.
struct CleanupTemplate
{
    CleanupTemplate()
    {
        const QString folder = cleanupFolder(QStringLiteral("template"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        nameAuditFilesInto(folder);
        rt::Context context;
        rt::ContextScope scope(context);
        data::Audit.create();
        data::AuditBck.create();
        data::Audit.open();
        auto &aud = data::Audit.rec();
        for (int batch = 0; batch < cleanupEntries / 10000; ++batch) {
            files::Transaction tx({&data::Audit}, 5);
            for (int n = batch * 10000 + 1; n <= (batch + 1) * 10000; ++n) {
                aud.clear();
                aud.INTERNALNUMBER = n;
                aud.COMPRESSIONFLAG = 1;
                aud.FILENAME = QStringLiteral("CLIENTES");
                aud.DATE = n;
                aud.TIME = n % 8640000;
                aud.USER = n % 50;
                aud.STATION = QStringLiteral("ESTACAO%1").arg(n % 8);
                aud.PROCEDURENAME = QStringLiteral("CadastraClientes");
                aud.OPERATION = QStringLiteral("AL");
                aud.SEARCHKEY = QStringLiteral(" %1").arg(n % 50000, 6, 10, QLatin1Char('0'));
                aud.STOREDRECORD = QByteArray(300, 'x');
                data::Audit.add();
            }
            tx.commit();
        }
        data::Audit.close();
    }
};

// A fresh copy of the trail in its own folder, the files named into it.
QString freshTrail(const QString &name)
{
    static CleanupTemplate made;
    const QString folder = cleanupFolder(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile::copy(databaseIn(cleanupFolder(QStringLiteral("template"))), databaseIn(folder));
    nameAuditFilesInto(folder);
    return folder;
}

void BM_CleanUpPassInSlices(benchmark::State &state)
{
    const int slice = int(state.range(0));
    qint64 moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshTrail(QStringLiteral("pass"));
        rt::Context context;
        rt::ContextScope scope(context);
        data::Audit.open();
        data::AuditBck.open();
        state.ResumeTiming();
        shell::run::ViewRowSource source(data::Audit, false);
        shell::run::RunEngine engine(source, source.total());
        source.view().setOrder(data::Audit.layout().keyIndex(u"BYINTNUMBER"));
        source.view().open();
        engine.setQuota(slice);
        engine.start();
        while (engine.outcome() == shell::run::Outcome::Running) {
            files::logout(2, {&data::Audit, &data::AuditBck});
            engine.tick([] {
                return audit::moveDatedEntry(cleanupCut) ==
                               shell::run::ProcessDeclaration::Step::Next
                           ? shell::run::RowStep::Next
                           : shell::run::RowStep::Stop;
            });
            files::commit();
        }
        source.view().close();
        moved = data::AuditBck.records();
        data::Audit.close();
        data::AuditBck.close();
    }
    state.counters["moved"] = double(moved);
}
BENCHMARK(BM_CleanUpPassInSlices)
    ->Arg(25)
    ->Arg(250)
    ->Arg(2500)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_RawInsertSelectDelete(benchmark::State &state)
{
    qint64 moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshTrail(QStringLiteral("raw"));
        sqlite3 *db = nullptr;
        sqlite3_open(databaseIn(folder).toUtf8().constData(), &db);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const QByteArray cut = QByteArray::number(cleanupCut);
        sqlite3_exec(db, ("INSERT INTO AuditBck SELECT * FROM Audit WHERE Date <= " + cut).data(),
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, ("DELETE FROM Audit WHERE Date <= " + cut).data(), nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        moved = sqlite3_changes(db);
        sqlite3_close(db);
    }
    state.counters["moved"] = double(moved);
}
BENCHMARK(BM_RawInsertSelectDelete)->Iterations(1)->Unit(benchmark::kSecond);

// The number of the next entry: with the history open beside Audit, and Audit alone.
void BM_CaptureNumbering(benchmark::State &state)
{
    const bool withHistory = state.range(0) != 0;
    freshTrail(QStringLiteral("numbering"));
    rt::Context context;
    rt::ContextScope scope(context);
    data::Audit.open();
    if (withHistory)
        data::AuditBck.open();
    for (auto _ : state) {
        data::AuditNumbering numbering;
        benchmark::DoNotOptimize(data::AutonumAudit(numbering));
    }
    data::Audit.close();
    data::AuditBck.close();
}
BENCHMARK(BM_CaptureNumbering)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
