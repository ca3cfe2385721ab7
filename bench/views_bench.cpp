// Views over 1,000,000 products in the engine's file against the same work written by
// hand on a connection set up as the engine sets up its own (threading mode, page
// cache, journal): pages in key order (plain, filtered, and a NOCASE key with
// duplicates forward from a typed name and back from the end), every record through
// next() and through readPage(), and a full scan that no index serves. Each engine
// figure has its raw twin, and both must deliver the same records.
#include "BenchSupport.h"

#include "platform/files/Connection.h"
#include "platform/files/Files.h"
#include "platform/files/expr/GlobalNames.h"
#include "platform/files/expr/SqlFunctions.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>

using namespace files;
using files::expr::Value;

namespace {

constexpr int pageRows = 30;

int recordCount()
{
    const int n = qEnvironmentVariableIntValue("VIEWS_BENCH_RECORDS");
    return n > 0 ? n : bench::sized(1000000, 50000);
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
    Key CHAVE_03{this, "CHAVE_03", {CODIGOFILIAL, NOMEPRODUTO}, Dup | NoCase};
};

inline File<BenchProdutoRecord> BENCHPRODUTO{"BENCHPRODUTO", "PRO"};

const char *const rawColumns =
    "SELECT _position,_changes,CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,PRECO,SITUACAO "
    "FROM BENCHPRODUTO ";

// A row read by hand: every column by its type, as the engine decodes a record.
struct RawRow
{
    qint64 position = 0, changes = 0, filial = 0, preco = 0;
    QByteArray codigo, nome, situacao;

    void read(sqlite3_stmt *s)
    {
        const auto text = [&](int c) {
            return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                              sqlite3_column_bytes(s, c));
        };
        position = sqlite3_column_int64(s, 0);
        changes = sqlite3_column_int64(s, 1);
        filial = sqlite3_column_int64(s, 2);
        codigo = text(3);
        nome = text(4);
        preco = sqlite3_column_int64(s, 5);
        situacao = text(6);
    }
};

// Kept between runs (TREV_BENCH_FRESH=1 writes it anew): a million records take minutes.
QString dataFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev-views-bench-%1").arg(recordCount());
}

void fillProducts()
{
    auto &pro = BENCHPRODUTO.rec();
    // Names repeat, in upper and lower case: a NOCASE key with duplicates.
    const char *words[] = {"PARAFUSO", "parafuso", "Porca", "ARRUELA", "arruela",
                           "MARTELO",  "Alicate",  "CHAVE", "serrote", "Broca"};
    uint32_t seed = 12345;
    for (int batch = 0; batch < recordCount() / 10000; ++batch) {
        Transaction tx({&BENCHPRODUTO}, 10);
        for (int i = batch * 10000; i < (batch + 1) * 10000; ++i) {
            seed = seed * 1103515245u + 12345u;
            pro.clear();
            pro.CODIGOFILIAL = (seed >> 16) % 10 + 1;
            pro.CODIGOPRODUTO = QString::number(i).rightJustified(10, u'0');
            pro.NOMEPRODUTO = QString::fromLatin1(words[(seed >> 8) % 10]) + u' ' +
                              QString::number((seed >> 4) % 1000);
            pro.PRECO = rt::Decimal::fromUnits((seed >> 3) % 100000, 2);
            pro.SITUACAO = (seed % 7) == 0 ? u"DESATIVO" : u"";
            BENCHPRODUTO.add();
        }
        tx.commit();
    }
}

struct Data
{
    std::unique_ptr<DataFileViewTable> table;
    std::unique_ptr<Connection> raw; // set up as the engine's, used by hand
    int32_t numero1 = 7;

    Data()
    {
        bench::prepareDataFolder(dataFolder(), {&BENCHPRODUTO}, fillProducts);
        BENCHPRODUTO.open();
        table = std::make_unique<DataFileViewTable>(BENCHPRODUTO);
        expr::GlobalNames::bind("Numero1", expr::Binding::of(numero1));
        raw = Connection::open(dataFolder() + QStringLiteral("/trevolandime.db3"), false);
        expr::SqlFunctions::registerAll(raw->db());
        raw->exec("ANALYZE");
    }

    sqlite3_stmt *prepare(const QByteArray &sql) { return raw->prepare(sql); }
};

Data &data()
{
    static Data d;
    return d;
}

// ---- pages in key order ----

struct PagingCase
{
    const char *name;
    int key;
    int filial;       // start values: 0 from the edge
    const char *nome; // and, when not null, a typed name
    QString filter;
    bool forward;
    int pages;
    // By hand: the first page (?1 filial, ?2 name) and the next ones after the last
    // row (?1 filial, ?2 name, ?3 position), each LIMIT 30.
    QByteArray rawFirst, rawAfter;
};

std::vector<qint64> enginePages(const PagingCase &c)
{
    Data &d = data();
    View view(*d.table);
    view.setOrder(c.key);
    if (c.filial > 0 && c.nome)
        view.setStart({Value::number(c.filial), Value::string(QString::fromUtf8(c.nome))});
    else if (c.filial > 0)
        view.setStart({Value::number(c.filial)});
    view.setFilter(c.filter);
    std::vector<qint64> positions;
    if (!view.open())
        return positions;
    for (int p = 0; p < c.pages; ++p)
        view.readPage(pageRows, c.forward, [&](qint64 at) { positions.push_back(at); });
    return positions;
}

std::vector<qint64> rawPages(const PagingCase &c)
{
    Data &d = data();
    std::vector<qint64> positions;
    RawRow row;
    const qint64 filial = c.filial;
    const QByteArray nome(c.nome ? c.nome : "");
    // One read transaction for the pages, as readPage() takes for each page.
    for (int p = 0; p < c.pages; ++p) {
        sqlite3_stmt *s = d.prepare(p == 0 ? c.rawFirst : c.rawAfter);
        sqlite3_bind_int64(s, 1, p == 0 ? filial : row.filial);
        const QByteArray &text = p == 0 ? nome : row.nome;
        sqlite3_bind_text(s, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        if (p > 0)
            sqlite3_bind_int64(s, 3, row.position);
        d.raw->exec("BEGIN");
        while (sqlite3_step(s) == SQLITE_ROW) {
            row.read(s);
            positions.push_back(row.position);
        }
        sqlite3_reset(s);
        d.raw->exec("COMMIT");
    }
    return positions;
}

void checkSame(benchmark::State &state, const std::vector<qint64> &got,
               const std::vector<qint64> &wanted)
{
    if (got != wanted)
        state.SkipWithError("the engine and the hand-written SQL read different records");
}

void pagingBenchmark(benchmark::State &state, const PagingCase &c, bool engine)
{
    const auto wanted = rawPages(c);
    if (wanted.size() != size_t(c.pages * pageRows))
        state.SkipWithError("short reading");
    std::vector<qint64> got;
    for (auto _ : state)
        got = engine ? enginePages(c) : rawPages(c);
    checkSame(state, got, wanted);
    state.counters["rows"] = double(got.size());
}

const PagingCase pagingCases[] = {
    {"FiftyPagesUnfiltered",
     1,
     7,
     nullptr,
     {},
     true,
     50,
     QByteArray(rawColumns) +
         "WHERE CODIGOFILIAL >= ?1 ORDER BY CODIGOFILIAL, NOMEPRODUTO, _position LIMIT 30",
     QByteArray(rawColumns) + "WHERE (CODIGOFILIAL, NOMEPRODUTO, _position) > (?1, ?2, ?3) "
                              "ORDER BY CODIGOFILIAL, NOMEPRODUTO, _position LIMIT 30"},
    {"FiftyPagesFilterOnKey", 1, 7, nullptr,
     "PRO:CODIGOFILIAL = Numero1 AND PRO:SITUACAO <> 'DESATIVO'", true, 50,
     QByteArray(rawColumns) + "WHERE CODIGOFILIAL = ?1 AND SITUACAO <> 'DESATIVO' "
                              "ORDER BY NOMEPRODUTO, _position LIMIT 30",
     QByteArray(rawColumns) + "WHERE CODIGOFILIAL = ?1 AND SITUACAO <> 'DESATIVO' AND "
                              "(NOMEPRODUTO, _position) > (?2, ?3) "
                              "ORDER BY NOMEPRODUTO, _position LIMIT 30"},
    {"FirstPageUnfiltered",
     1,
     7,
     nullptr,
     {},
     true,
     1,
     QByteArray(rawColumns) +
         "WHERE CODIGOFILIAL >= ?1 ORDER BY CODIGOFILIAL, NOMEPRODUTO, _position LIMIT 30",
     {}},
    {"FirstPageFilterOnKey",
     1,
     7,
     nullptr,
     "PRO:CODIGOFILIAL = Numero1 AND PRO:SITUACAO <> 'DESATIVO'",
     true,
     1,
     QByteArray(rawColumns) + "WHERE CODIGOFILIAL = ?1 AND SITUACAO <> 'DESATIVO' "
                              "ORDER BY NOMEPRODUTO, _position LIMIT 30",
     {}},
    // A NOCASE key with duplicates: from a name typed in lower case, mid-branch.
    {"NoCaseFromTypedNameFiftyForward",
     2,
     5,
     "parafuso 5",
     {},
     true,
     50,
     QByteArray(rawColumns) + "WHERE CODIGOFILIAL = ?1 AND NOMEPRODUTO COLLATE TREV_NOCASE >= ?2 "
                              "ORDER BY NOMEPRODUTO COLLATE TREV_NOCASE, _position LIMIT 30",
     QByteArray(rawColumns) +
         "WHERE CODIGOFILIAL = ?1 AND NOMEPRODUTO COLLATE TREV_NOCASE >= ?2 AND "
         "(NOMEPRODUTO COLLATE TREV_NOCASE, _position) > (?2, ?3) "
         "ORDER BY NOMEPRODUTO COLLATE TREV_NOCASE, _position LIMIT 30"},
    {"NoCaseLastPageThenFiftyBack",
     2,
     0,
     nullptr,
     {},
     false,
     51,
     QByteArray(rawColumns) + "ORDER BY CODIGOFILIAL DESC, NOMEPRODUTO COLLATE TREV_NOCASE DESC, "
                              "_position DESC LIMIT 30",
     QByteArray(rawColumns) +
         "WHERE CODIGOFILIAL = ?1 AND NOMEPRODUTO COLLATE TREV_NOCASE <= ?2 AND "
         "(NOMEPRODUTO COLLATE TREV_NOCASE, _position) < (?2, ?3) "
         "ORDER BY NOMEPRODUTO COLLATE TREV_NOCASE DESC, _position DESC LIMIT 30"},
};

// ---- every record ----

const char *const rawAllInKeyOrder = "ORDER BY CODIGOFILIAL, CODIGOPRODUTO COLLATE TREV_NOCASE, "
                                     "_position";

qint64 rawAll()
{
    sqlite3_stmt *s = data().prepare(QByteArray(rawColumns) + rawAllInKeyOrder);
    RawRow row;
    qint64 sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        row.read(s);
        sum += row.position;
    }
    sqlite3_reset(s);
    return sum;
}

// Every record in key order, through next() or a page of 256 at a time; the sum of the
// positions read.
qint64 engineAll(bool byPage)
{
    View view(*data().table);
    view.setOrder(0);
    if (!view.open())
        return -1;
    qint64 sum = 0;
    if (byPage)
        while (view.readPage(256, true, [&](qint64 at) { sum += at; }) > 0)
            ;
    else
        while (view.next())
            sum += BENCHPRODUTO.pointer();
    return sum;
}

// Each side reads the whole file once untimed first, on its own connection: neither is
// timed filling a page cache the other found full.
void everyRecord(benchmark::State &state, bool byPage)
{
    const qint64 wanted = rawAll();
    engineAll(byPage);
    qint64 sum = 0;
    for (auto _ : state)
        sum = engineAll(byPage);
    if (sum != wanted)
        state.SkipWithError("different records");
}

void BM_EveryRecordNext(benchmark::State &state)
{
    everyRecord(state, false);
}
BENCHMARK(BM_EveryRecordNext)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EveryRecordReadPage(benchmark::State &state)
{
    everyRecord(state, true);
}
BENCHMARK(BM_EveryRecordReadPage)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EveryRecordRaw(benchmark::State &state)
{
    rawAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(rawAll());
}
BENCHMARK(BM_EveryRecordRaw)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- a full scan that no index serves, with the same function on both sides ----

const char *const scanFilter = "PRO:PRECO >= 999.00 AND MATCH(PRO:NOMEPRODUTO,'*9',17)";

void BM_FullScanView(benchmark::State &state)
{
    qint64 sum = 0;
    for (auto _ : state) {
        View view(*data().table);
        view.setOrder(1);
        view.setBatchSize(256);
        view.setFilter(scanFilter);
        if (!view.open())
            state.SkipWithError("open failed");
        sum = 0;
        while (view.next())
            sum += BENCHPRODUTO.pointer();
    }
    state.counters["sum"] = double(sum);
}
BENCHMARK(BM_FullScanView)->Unit(benchmark::kMillisecond);

void BM_FullScanRaw(benchmark::State &state)
{
    sqlite3_stmt *s = data().prepare(QByteArray(rawColumns) +
                                     "WHERE PRECO >= 99900 AND trev_match(NOMEPRODUTO, '*9', 17) "
                                     "ORDER BY CODIGOFILIAL, NOMEPRODUTO, _position");
    qint64 sum = 0;
    RawRow row;
    for (auto _ : state) {
        sum = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            row.read(s);
            sum += row.position;
        }
        sqlite3_reset(s);
    }
    state.counters["sum"] = double(sum);
}
BENCHMARK(BM_FullScanRaw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    for (const auto &c : pagingCases)
        for (bool engine : {true, false})
            benchmark::RegisterBenchmark(
                (std::string("BM_") + c.name + (engine ? "View" : "Raw")).c_str(),
                [&c, engine](benchmark::State &state) { pagingBenchmark(state, c, engine); })
                ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Close before the process-wide registries go away at exit.
    data().raw.reset();
    BENCHPRODUTO.close();
    return 0;
}
