// Views over 1,000,000 products: the first page of a filtered, ordered view against
// an unfiltered one, and a full scan whose filter no index serves against the same
// query written by hand.
#include "platform/files/expr/GlobalNames.h"
#include "platform/files/expr/SqlFunctions.h"
#include "platform/files/view/SqlScalar.h"
#include "platform/files/view/View.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace files;
using files::expr::Value;

namespace {

constexpr int recordCount = 1000000;

class BenchTable : public ViewTable
{
public:
    explicit BenchTable(sqlite3 *db) : m_db(db)
    {
        using K = Value::Kind;
        m_fields = {{"CODIGOFILIAL", "CODIGOFILIAL", K::Number, 0, 0},
                    {"CODIGOPRODUTO", "CODIGOPRODUTO", K::String, 0, 15},
                    {"NOMEPRODUTO", "NOMEPRODUTO", K::String, 0, 50},
                    {"PRECO", "PRECO", K::Number, 2, 0},
                    {"SITUACAO", "SITUACAO", K::String, 0, 10}};
        m_keys = {{"CHAVE_01", {{0, false}, {1, false}}, true, false},
                  {"CHAVE_02", {{0, false}, {2, false}}, false, false}};
        m_buffer.resize(m_fields.size());
        sqlite3_prepare_v2(db,
                           "SELECT CODIGOFILIAL, CODIGOPRODUTO, NOMEPRODUTO, PRECO, SITUACAO "
                           "FROM PRODUTO WHERE _position = ?",
                           -1, &m_load, nullptr);
    }
    ~BenchTable() override { sqlite3_finalize(m_load); }

    QString prefix() const override { return "PRO"; }
    const std::vector<ViewField> &fields() const override { return m_fields; }
    const std::vector<ViewKey> &keys() const override { return m_keys; }
    sqlite3 *connection() override { return m_db; }
    QString tableName() const override { return "PRODUTO"; }
    QString noCaseCollation() const override { return "trev_upper"; }
    bool load(qint64 position, bool) override
    {
        sqlite3_bind_int64(m_load, 1, position);
        const bool found = sqlite3_step(m_load) == SQLITE_ROW;
        if (found)
            for (size_t i = 0; i < m_fields.size(); ++i)
                m_buffer[i] = SqlScalar::fromColumn(m_load, int(i)).toValue(m_fields[i]);
        sqlite3_reset(m_load);
        return found;
    }
    void clearRecord() override {}
    Value bufferValue(int field) const override { return m_buffer[size_t(field)]; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_load = nullptr;
    std::vector<ViewField> m_fields;
    std::vector<ViewKey> m_keys;
    std::vector<Value> m_buffer;
};

struct Data
{
    sqlite3 *db = nullptr;
    std::unique_ptr<BenchTable> table;
    int32_t numero1 = 7;

    Data()
    {
        sqlite3_open(":memory:", &db);
        expr::SqlFunctions::registerAll(db);
        sqlite3_exec(db,
                     "CREATE TABLE PRODUTO (_position INTEGER PRIMARY KEY AUTOINCREMENT, "
                     "CODIGOFILIAL INTEGER NOT NULL, CODIGOPRODUTO TEXT NOT NULL, "
                     "NOMEPRODUTO TEXT NOT NULL, PRECO INTEGER NOT NULL, SITUACAO TEXT NOT NULL)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO PRODUTO (CODIGOFILIAL, CODIGOPRODUTO, NOMEPRODUTO, PRECO, "
                           "SITUACAO) VALUES (?,?,?,?,?)",
                           -1, &insert, nullptr);
        const char *words[] = {"PARAFUSO", "PORCA",   "ARRUELA", "MARTELO", "ALICATE",
                               "CHAVE",    "SERROTE", "BROCA",   "LIXA",    "PREGO"};
        uint32_t seed = 12345;
        for (int i = 0; i < recordCount; ++i) {
            seed = seed * 1103515245u + 12345u;
            const QByteArray code = QByteArray::number(i).rightJustified(10, '0');
            const QByteArray name = QByteArray(words[(seed >> 8) % 10]) + ' ' +
                                    QByteArray::number((seed >> 4) % 100000);
            sqlite3_bind_int(insert, 1, int(seed >> 16) % 10 + 1);
            sqlite3_bind_text(insert, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 4, (seed >> 3) % 100000);
            sqlite3_bind_text(insert, 5, (seed % 7) == 0 ? "DESATIVO" : "", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "CREATE UNIQUE INDEX PRODUTO_CHAVE_01 ON PRODUTO (CODIGOFILIAL, "
                     "CODIGOPRODUTO COLLATE trev_upper); "
                     "CREATE INDEX PRODUTO_CHAVE_02 ON PRODUTO (CODIGOFILIAL, NOMEPRODUTO); "
                     "ANALYZE;",
                     nullptr, nullptr, nullptr);
        table = std::make_unique<BenchTable>(db);
        expr::GlobalNames::bind("Numero1", expr::Binding::of(numero1));
    }
};

Data &data()
{
    static Data d;
    return d;
}

void firstPage(benchmark::State &state, const QString &filter)
{
    Data &d = data();
    for (auto _ : state) {
        View view(*d.table);
        view.setOrder(1);
        view.setBatchSize(30);
        view.setStart({Value::number(d.numero1)});
        view.setFilter(filter);
        if (!view.open())
            state.SkipWithError("open failed");
        int rows = view.readPage(30, true, nullptr);
        benchmark::DoNotOptimize(rows);
    }
}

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

const char *scanFilter = "PRO:PRECO >= 999.00 AND MATCH(PRO:NOMEPRODUTO,'*9',17)";

void BM_FullScanView(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        View view(*d.table);
        view.setOrder(1);
        view.setBatchSize(256);
        view.setFilter(scanFilter);
        if (!view.open())
            state.SkipWithError("open failed");
        int rows = 0;
        while (view.next())
            ++rows;
        state.counters["rows"] = rows;
    }
}
BENCHMARK(BM_FullScanView)->Unit(benchmark::kMillisecond);

void BM_FullScanHandWrittenSql(benchmark::State &state)
{
    Data &d = data();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(d.db,
                       "SELECT _position, CODIGOFILIAL, CODIGOPRODUTO, NOMEPRODUTO, PRECO, "
                       "SITUACAO FROM PRODUTO WHERE PRECO >= 99900 AND NOMEPRODUTO LIKE '%9' "
                       "ORDER BY CODIGOFILIAL, NOMEPRODUTO, _position",
                       -1, &stmt, nullptr);
    for (auto _ : state) {
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 6; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
        sqlite3_reset(stmt);
        state.counters["rows"] = rows;
    }
    sqlite3_finalize(stmt);
}
BENCHMARK(BM_FullScanHandWrittenSql)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
