// A filter of 2,000 OR terms (the shape a search builds for a long tag list) over
// 100,000 products: translating and opening it, reading every row it passes, and the
// same rows read by a hand-written SQL IN list.
#include "BenchSupport.h"
#include "platform/files/Files.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"

#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace files;

namespace {

constexpr int terms = 2000;

// An unset or non-numeric LONG_FILTER_BENCH_RECORDS reads as 0, so it takes the default size just
// as zero or a negative number does.
int recordCount()
{
    const int n = qEnvironmentVariableIntValue("LONG_FILTER_BENCH_RECORDS");
    return n > 0 ? n : bench::sized(100000, 4000);
}

struct LongFilterProdutoRecord : Record<LongFilterProdutoRecord>
{
    ULongField CODIGOFILIAL{this, "CODIGOFILIAL"};
    StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    StringField NOMEPRODUTO{this, "NOMEPRODUTO", 50};
    DecimalField PRECO{this, "PRECO", 11, 2};

    Key CHAVE_01{this, "CHAVE_01", {CODIGOFILIAL, CODIGOPRODUTO}, NoCase};
};

inline File<LongFilterProdutoRecord> LONGPRODUTO{"LONGPRODUTO", "PRO"};

// Pads to ten digits, so 50 becomes "0000000050" and the codes sort as text in numeric order. The
// records and the filter terms both take their codes from here, which is what makes them match.
QString code(int i)
{
    return QString::number(i).rightJustified(10, u'0');
}

// Built in a fixed order: the file is filled first, then the view table, the filter and the IN
// list are made, and last a separate SQLite connection is opened on the same folder for the
// hand-written query.
struct Data
{
    QTemporaryDir folder;
    std::unique_ptr<DataFileViewTable> table;
    sqlite3 *raw = nullptr;
    QString filter;
    QByteArray inList;

    Data()
    {
        LONGPRODUTO.setName(folder.filePath("LONGPRODUTO"));
        LONGPRODUTO.create();
        LONGPRODUTO.open();
        auto &pro = LONGPRODUTO.rec();
        const int n = recordCount();
        // One commit per 10,000 records rather than one per record; the last batch may be short,
        // so 25,000 records go in as 10,000, 10,000 and 5,000.
        for (int batch = 0; batch * 10000 < n; ++batch) {
            Transaction tx({&LONGPRODUTO}, 10);
            for (int i = batch * 10000; i < std::min(n, (batch + 1) * 10000); ++i) {
                pro.clear();
                pro.CODIGOFILIAL = uint32_t(i % 10 + 1);
                pro.CODIGOPRODUTO = code(i);
                pro.NOMEPRODUTO = QStringLiteral("PRODUTO %1").arg(i);
                pro.PRECO = rt::Decimal::fromUnits(i % 100000, 2);
                LONGPRODUTO.add();
            }
            tx.commit();
        }
        table = std::make_unique<DataFileViewTable>(LONGPRODUTO);
        // Codes spread over the whole file, as tagged records are.
        QStringList filterTerms, listed;
        for (int t = 0; t < terms; ++t) {
            // With 100,000 records the step is 50, so term 3 picks code 150. The product is taken
            // in 64 bits because t * n can pass the int range; below 2,000 records some codes
            // repeat.
            const QString c = code(int((long long)t * n / terms));
            filterTerms << QStringLiteral("PRO:CODIGOPRODUTO = '%1'").arg(c);
            listed << QStringLiteral("'%1'").arg(c);
        }
        filter = filterTerms.join(QStringLiteral(" OR "));
        inList = listed.join(u',').toUtf8();
        sqlite3_open(folder.filePath("trevolandime.db3").toUtf8().constData(), &raw);
        // Runs after the rows are in, since the planner statistics it stores describe the table as
        // it stands then.
        sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
    }
};

Data &data()
{
    // Built on the first call and shared from then on; the benchmarks call it before their loops,
    // which keeps the filling out of the timings.
    static Data d;
    return d;
}

void BM_LongFilterTranslateAndOpen(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        // A new View each iteration, so the filter is set and opened afresh each time.
        View view(*d.table);
        view.setOrder(0);
        view.setFilter(d.filter);
        if (!view.open())
            state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_LongFilterTranslateAndOpen)->Unit(benchmark::kMillisecond);

void BM_LongFilterOpenAndReadAll(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        View view(*d.table);
        view.setOrder(0);
        view.setBatchSize(256);
        view.setFilter(d.filter);
        bench::readEveryRecord(state, view);
    }
}
BENCHMARK(BM_LongFilterOpenAndReadAll)->Unit(benchmark::kMillisecond);

void BM_HandWrittenInListReadAll(benchmark::State &state)
{
    Data &d = data();
    // Sorts by the fields of CHAVE_01, with _position settling ties. The text is built once, but
    // preparing it is inside the timed loop.
    const QByteArray sql = "SELECT * FROM LONGPRODUTO WHERE CODIGOPRODUTO IN (" + d.inList +
                           ") ORDER BY CODIGOFILIAL, CODIGOPRODUTO, _position";
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(d.raw, sql.constData(), -1, &stmt, nullptr);
        state.counters["rows"] = bench::readEveryColumn(stmt);
    }
}
BENCHMARK(BM_HandWrittenInListReadAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [] {
        LONGPRODUTO.close();
        // Data has no destructor to close raw. Its temporary folder is removed only when the
        // static is destroyed, after main returns.
        if (data().raw)
            sqlite3_close(data().raw);
    });
}
