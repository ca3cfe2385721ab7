// The search's tag walk over 100,000 consumers (names beginning with a text, read
// through the filtered view and tagged into set 1) beside the same selection as
// one raw sqlite3 statement.
#include "BenchSupport.h"
#include "platform/files/Files.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"
#include "platform/rt/Ini.h"
#include "qbe/QBEClass.h"
#include "qbe/QbeWalk.h"
#include "qbe/TagSetStore.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace files;

namespace {

// Both benchmarks select from one file of generated names, which qbeData() builds on first use and
// then shares. QbeBenchData fills it through the record layer, commits, and then opens the same
// database again as a raw handle. The tag walk sets up its criterion once; per iteration it clears
// set 1, filters a new View and has QbeWalk tag the rows. The raw statement reads through the
// second handle. main hands the closing of file and handle to runBenchmarks.
const int benchConsumers = bench::sized(100000, 2000);
// Must divide benchConsumers, because the batch count below is an integer division that would drop
// a remainder. 100,000 consumers give 10 batches of 10,000; 2,000 give one batch of 2,000.
const int consumersATransaction = std::min(10000, benchConsumers);

struct BenchConsumerRecord : Record<BenchConsumerRecord>
{
    UShortField GRUPOHISTORICO{this, "GRUPOHISTORICO"};
    ULongField CODIGOHISTORICO{this, "CODIGOHISTORICO"};
    StringField NOMEHISTORICO{this, "NOMEHISTORICO", 40};
    LongField ADMISSAO{this, "ADMISSAO"};

    Key CHAVE_01{this, "CHAVE_01", {GRUPOHISTORICO, CODIGOHISTORICO}, Primary};
    // Dup is needed because a generated name, a surname plus a number below 100,000, can occur
    // twice. Keys stand after the fields they list, since members are initialised in order of
    // declaration.
    Key CHAVE_03{this, "CHAVE_03", {NOMEHISTORICO}, Dup | NoCase};
};

inline File<BenchConsumerRecord> BENCHHISTORIC{"BENCHHISTORIC", "HIS"};

struct QbeBenchData
{
    // Declared first and so destroyed last: the table goes before the directory and its files are
    // removed.
    QTemporaryDir folder;
    std::unique_ptr<DataFileViewTable> table;
    sqlite3 *raw = nullptr;

    QbeBenchData()
    {
        rt::IniLocations::setUserFolder(folder.path());
        BENCHHISTORIC.setName(folder.filePath("BENCHHISTORIC"));
        BENCHHISTORIC.create();
        BENCHHISTORIC.open();
        auto &his = BENCHHISTORIC.rec();
        const char *names[] = {"SILVA", "SOUZA",     "SANTOS", "OLIVEIRA", "PEREIRA",
                               "COSTA", "RODRIGUES", "ALVES",  "LIMA",     "GOMES"};
        uint32_t seed = 4321;
        for (int batch = 0; batch < benchConsumers / consumersATransaction; ++batch) {
            Transaction tx({&BENCHHISTORIC}, 10);
            for (int i = batch * consumersATransaction; i < (batch + 1) * consumersATransaction;
                 ++i) {
                // A fixed seed and unsigned wraparound give the same rows on every run. The first
                // step turns 4321 into 875687430, which yields group 12, "PEREIRA 30464" and
                // ADMISSAO 42430.
                seed = seed * 1103515245u + 12345u;
                his.clear();
                his.GRUPOHISTORICO = (seed >> 16) % 50 + 1;
                his.CODIGOHISTORICO = i + 1;
                his.NOMEHISTORICO = QString::fromLatin1(names[(seed >> 8) % 10]) + u' ' +
                                    QString::number((seed >> 4) % 100000);
                his.ADMISSAO = 40000 + int(seed % 5000);
                BENCHHISTORIC.add();
            }
            tx.commit();
        }
        table = std::make_unique<DataFileViewTable>(BENCHHISTORIC);
        sqlite3_open(folder.filePath("trevolandime.db3").toUtf8().constData(), &raw);
        // Runs after the load, so that SQLite's planner statistics describe the full table.
        sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
    }
};

QbeBenchData &qbeData()
{
    static QbeBenchData d;
    return d;
}

void BM_TagWalkBeginsWith(benchmark::State &state)
{
    QbeBenchData &d = qbeData();
    qbe::QBEClass q;
    q.init(QStringLiteral("CadastraHistoricos"));
    q.addField("BENCHHISTORIC", "HIS", "NomeHistorico", "HISTORIC.NomeHistorico", "@s40", "",
               qbe::StringKind, true, 1);
    q.addField("BENCHHISTORIC", "HIS", "GrupoHistorico", "HISTORIC.GrupoHistorico", "@n5", "",
               qbe::NumberKind, true, 2);
    // addCriterion takes no field, so the field it applies to has to be found first.
    q.findField("BENCHHISTORIC", "NomeHistorico");
    q.addCriterion(qbe::BeginsWith, QStringLiteral("sil"), QString());
    for (auto _ : state) {
        // Without this, tags from the previous iteration would still be in the set. The clearing
        // is part of the measured time.
        qbe::TagSetStore::instance().clearSet(1, "BENCHHISTORIC");
        View view(*d.table);
        if (!QCoro::waitFor(q.applyFilter(view)))
            state.SkipWithError("open failed");
        qbe::QbeWalk walk(view, []() -> QCoro::Task<bool> { co_return true; });
        state.counters["rows"] = QCoro::waitFor(walk.tagAll("BENCHHISTORIC", true));
    }
}
BENCHMARK(BM_TagWalkBeginsWith)->Unit(benchmark::kMillisecond);

void BM_SameSelectionRawSql(benchmark::State &state)
{
    QbeBenchData &d = qbeData();
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        // LIKE ignores ASCII case by default, so 'sil%' finds the upper-case SILVA names.
        // _position settles the order of equal names. Preparing the statement is timed too.
        sqlite3_prepare_v2(d.raw,
                           "SELECT * FROM BENCHHISTORIC WHERE NOMEHISTORICO LIKE 'sil%' "
                           "ORDER BY NOMEHISTORICO COLLATE NOCASE, _position",
                           -1, &stmt, nullptr);
        state.counters["rows"] = bench::readEveryColumn(stmt);
    }
}
BENCHMARK(BM_SameSelectionRawSql)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The search's criteria window is a widget.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the variable must be set
    // before it.
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, [] {
        BENCHHISTORIC.close();
        if (qbeData().raw)
            sqlite3_close(qbeData().raw);
    });
}
