// Views over 1,000,000 products in the engine's file: the first page of a filtered,
// ordered view against an unfiltered one, and a full scan whose filter no index
// serves against the same query written by hand.
#include "BenchSupport.h"
#include "platform/files/Files.h"
#include "platform/files/expr/GlobalNames.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace files;
using files::expr::Value;

namespace {

int recordCount()
{
    const int n = qEnvironmentVariableIntValue("VIEWS_BENCH_RECORDS");
    return n > 0 ? n : 1000000;
}

struct BenchProdutoRecord : Record<BenchProdutoRecord>
{
    ULongField CODIGOFILIAL{this, "CODIGOFILIAL"};
    StringField CODIGOPRODUTO{this, "CODIGOPRODUTO", 15};
    StringField NOMEPRODUTO{this, "NOMEPRODUTO", 50};
    DecimalField PRECO{this, "PRECO", 11, 2};
    StringField SITUACAO{this, "SITUACAO", 10};

    Key CHAVE_01{this, "CHAVE_01", {CODIGOFILIAL, CODIGOPRODUTO}, NoCase};
    Key CHAVE_02{this, "CHAVE_02", {CODIGOFILIAL, NOMEPRODUTO}, Dup};
};

inline File<BenchProdutoRecord> BENCHPRODUTO{"BENCHPRODUTO", "PRO"};

struct Data
{
    QTemporaryDir folder;
    std::unique_ptr<DataFileViewTable> table;
    sqlite3 *raw = nullptr;
    int32_t numero1 = 7;

    Data()
    {
        BENCHPRODUTO.setName(folder.filePath("BENCHPRODUTO"));
        BENCHPRODUTO.create();
        BENCHPRODUTO.open();
        auto &pro = BENCHPRODUTO.rec();
        const char *words[] = {"PARAFUSO", "PORCA",   "ARRUELA", "MARTELO", "ALICATE",
                               "CHAVE",    "SERROTE", "BROCA",   "LIXA",    "PREGO"};
        uint32_t seed = 12345;
        for (int batch = 0; batch < recordCount() / 10000; ++batch) {
            Transaction tx({&BENCHPRODUTO}, 10);
            for (int i = batch * 10000; i < (batch + 1) * 10000; ++i) {
                seed = seed * 1103515245u + 12345u;
                pro.clear();
                pro.CODIGOFILIAL = (seed >> 16) % 10 + 1;
                pro.CODIGOPRODUTO = QString::number(i).rightJustified(10, u'0');
                pro.NOMEPRODUTO = QString::fromLatin1(words[(seed >> 8) % 10]) + u' ' +
                                  QString::number((seed >> 4) % 100000);
                pro.PRECO = rt::Decimal::fromUnits((seed >> 3) % 100000, 2);
                pro.SITUACAO = (seed % 7) == 0 ? u"DESATIVO" : u"";
                BENCHPRODUTO.add();
            }
            tx.commit();
        }
        table = std::make_unique<DataFileViewTable>(BENCHPRODUTO);
        expr::GlobalNames::bind("Numero1", expr::Binding::of(numero1));
        sqlite3_open(folder.filePath("trevolandime.db3").toUtf8().constData(), &raw);
        sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
    }
};

Data &data()
{
    static Data d;
    return d;
}

// Opens the view in the stock room's name order and reads `pages` pages of 30.
void pages(benchmark::State &state, const QString &filter, int pages)
{
    Data &d = data();
    for (auto _ : state) {
        View view(*d.table);
        view.setOrder(1);
        view.setStart({Value::number(d.numero1)});
        view.setFilter(filter);
        if (!view.open())
            state.SkipWithError("open failed");
        int rows = 0;
        for (int p = 0; p < pages; ++p)
            rows += view.readPage(30, true, nullptr);
        benchmark::DoNotOptimize(rows);
    }
}

void firstPage(benchmark::State &state, const QString &filter)
{
    pages(state, filter, 1);
}

void BM_FiftyPagesUnfiltered(benchmark::State &state)
{
    pages(state, QString(), 50);
}
BENCHMARK(BM_FiftyPagesUnfiltered)->Unit(benchmark::kMicrosecond);

void BM_FiftyPagesFilterOnKey(benchmark::State &state)
{
    pages(state, "PRO:CODIGOFILIAL = Numero1 AND PRO:SITUACAO <> 'DESATIVO'", 50);
}
BENCHMARK(BM_FiftyPagesFilterOnKey)->Unit(benchmark::kMicrosecond);

void BM_FirstPageUnfiltered(benchmark::State &state)
{
    firstPage(state, QString());
}
BENCHMARK(BM_FirstPageUnfiltered)->Unit(benchmark::kMicrosecond);

void BM_FirstPageFilterOnKey(benchmark::State &state)
{
    firstPage(state, "PRO:CODIGOFILIAL = Numero1 AND PRO:SITUACAO <> 'DESATIVO'");
}
BENCHMARK(BM_FirstPageFilterOnKey)->Unit(benchmark::kMicrosecond);

void BM_FullScanView(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        View view(*d.table);
        view.setOrder(1);
        view.setBatchSize(256);
        view.setFilter("PRO:PRECO >= 999.00 AND MATCH(PRO:NOMEPRODUTO,'*9',17)");
        bench::readEveryRecord(state, view);
    }
}
BENCHMARK(BM_FullScanView)->Unit(benchmark::kMillisecond);

void BM_FullScanHandWrittenSql(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(
            d.raw,
            "SELECT * FROM BENCHPRODUTO WHERE PRECO >= 99900 AND NOMEPRODUTO LIKE '%9' "
            "ORDER BY CODIGOFILIAL, NOMEPRODUTO, _position",
            -1, &stmt, nullptr);
        state.counters["rows"] = bench::readEveryColumn(stmt);
    }
}
BENCHMARK(BM_FullScanHandWrittenSql)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [] {
        BENCHPRODUTO.close();
        if (data().raw)
            sqlite3_close(data().raw);
    });
}
