// The data-file engine against hand-written SQLite statements on the same table of
// 1,000,000 records, on a connection set up as the engine's own (threading mode, page
// cache, journal): a page of 30 in key order at the start, middle and end (a plain key
// and a NOCASE one with duplicates), a lookup, GET by key, and a transaction that
// updates 5 files. Both sides must read the same records.
#include "BenchSupport.h"

#include "platform/files/Connection.h"
#include "platform/files/FileName.h"
#include "platform/files/Files.h"
#include "platform/files/NoCaseCollation.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Must not fall below smallCount, because the transaction benchmarks look up the same codes in MOV
// as in the small files.
const int recordCount = bench::sized(1000000, 3000);
constexpr int smallCount = 1000;
// The prepared page statements have LIMIT 30 written in their text, so a change here needs the
// same change there.
constexpr int pageSize = 30;

// The layout shared by all five tables. The INSERT in fill, the column list in Raw and the column
// numbers in Raw::read repeat these names by hand and must follow a change made here.
struct MovRecord : files::Record<MovRecord>
{
    files::GroupField GRUPO_01{this, "GRUPO_01", 2};
    files::ULongField FILIAL{this, "FILIAL"};
    files::StringField CODIGO{this, "CODIGO", 15};
    files::StringField NOME{this, "NOME", 50};
    files::LongField DATA{this, "DATA"};
    // Stored as an integer count of the last decimal place: with three places, a raw 10 is 0.010.
    // VALOR has two places and CUSTO four.
    files::DecimalField QUANTIDADE{this, "QUANTIDADE", 11, 3};
    files::DecimalField VALOR{this, "VALOR", 11, 2};
    files::StringField DOCUMENTO{this, "DOCUMENTO", 10};
    files::LongField HORA{this, "HORA"};
    files::StringField OBS{this, "OBS", 40};
    files::ULongField FORNECEDOR{this, "FORNECEDOR"};
    files::DecimalField CUSTO{this, "CUSTO", 13, 4};
    // Members are initialised in the order they are declared, so the keys come after the fields
    // they refer to.
    files::Key CHAVE_01{this, "CHAVE_01", {FILIAL, CODIGO}, files::Primary};
    files::Key CHAVE_02{this, "CHAVE_02", {FILIAL, NOME}, files::Dup | files::NoCase};
};

// Each file has its own record buffer, reached through rec(), although they share one record type.
files::File<MovRecord> MOV{"MOV", "MOV"};
files::File<MovRecord> F1{"F1", "F1"};
files::File<MovRecord> F2{"F2", "F2"};
files::File<MovRecord> F3{"F3", "F3"};
files::File<MovRecord> F4{"F4", "F4"};

QString benchFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_files_bench");
}

// Nine padded digits make text order equal number order: 42 becomes P000000042, which sorts before
// P000000100. startOf depends on this to find the middle and the end of the key. The ten
// characters and the closing zero fit the buffer.
std::string codeOf(int i)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "P%09d", i);
    return buffer;
}

// Fills a table made by the engine straight through SQL (fast), same layout.
void fill(files::DataFile &file, int count)
{
    // The file's name must already be set and its table created, as prepareFiles does, because
    // this only inserts.
    const auto name = files::FileName::resolve(file.name());
    sqlite3 *db = nullptr;
    sqlite3_open(name.database.toUtf8().constData(), &db);
    // Collations belong to a connection, and SQLite cannot maintain an index that uses one the
    // connection doesn't know.
    files::registerNoCaseCollation(db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    const std::string sql = "INSERT INTO \"" + name.table.toStdString() +
                            "\"(FILIAL,CODIGO,NOME,DATA,QUANTIDADE,VALOR,DOCUMENTO,HORA,OBS,"
                            "FORNECEDOR,CUSTO) VALUES(?,?,?,?,?,?,?,?,?,?,?)";
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    for (int i = 0; i < count; ++i) {
        const std::string code = codeOf(i);
        // 7919 is prime and divides none of the counts used, so each number below count appears
        // once, scattered against the code order: with 3,000 records, i = 1 gives 1919 and i = 2
        // gives 838. Name order therefore jumps about in the table. The LL keeps the product from
        // overflowing an int.
        const std::string nome = "PRODUTO " + std::to_string((i * 7919LL) % count) + " AÇO";
        sqlite3_bind_int64(s, 1, 1);
        // The two strings live for one pass of the loop, so SQLite is told to copy them; the
        // literals below can be bound as static.
        sqlite3_bind_text(s, 2, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, nome.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 4, 80000 + i % 3000);
        sqlite3_bind_int64(s, 5, i * 10);
        sqlite3_bind_int64(s, 6, i * 3);
        sqlite3_bind_text(s, 7, "NF 123", -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 8, i % 8640000);
        sqlite3_bind_text(s, 9, "observação de teste", -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 10, i % 500);
        sqlite3_bind_int64(s, 11, i * 1234);
        sqlite3_step(s);
        // A statement that has been stepped must be reset before it takes new values.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Every benchmark calls this before it touches MOV or raw(). The flag makes later calls free.
void prepareFiles()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QDir().mkpath(benchFolder());
    struct BenchFile
    {
        files::DataFile *file;
        const char *name;
        int count;
    };
    for (auto bench : {BenchFile{&MOV, "MOV", recordCount}, BenchFile{&F1, "F1", smallCount},
                       BenchFile{&F2, "F2", smallCount}, BenchFile{&F3, "F3", smallCount},
                       BenchFile{&F4, "F4", smallCount}}) {
        // The name comes first because open, create and fill all go by it.
        bench.file->setName(benchFolder() + u'/' + QLatin1String(bench.name));
        // Tables from an earlier run are kept if the record count matches. Only the count is
        // compared, so after a change to what fill writes, the folder must be deleted by hand.
        if (bench.file->open() && bench.file->records() == bench.count)
            continue;
        // The engine's file is closed while it is created anew and filled through a separate
        // connection, then opened again.
        bench.file->close();
        bench.file->create();
        fill(*bench.file, bench.count);
        bench.file->open();
    }
}

// ---- hand-written statements ----

struct RawRow
{
    // Decimal fields are held as their stored integers, so a valor of 100 is 1.00.
    sqlite3_int64 position, changes, filial, data, quantidade, valor, hora, fornecedor, custo;
    std::string codigo, nome, documento, obs;
};

// Keeps one connection and its prepared statements for the whole process, so the timed loops only
// bind, step and reset.
struct Raw
{
    std::unique_ptr<files::Connection> connection;
    sqlite3 *db = nullptr;
    sqlite3_stmt *page = nullptr;
    sqlite3_stmt *pageNoCase = nullptr;
    sqlite3_stmt *lookup = nullptr;
    sqlite3_stmt *get = nullptr;
    sqlite3_stmt *select[5] = {};
    sqlite3_stmt *update[5] = {};

    Raw()
    {
        const auto name = files::FileName::resolve(MOV.name());
        connection = files::Connection::open(name.database, false);
        db = connection->db();
        const char *columns = "SELECT _position,_changes,FILIAL,CODIGO,NOME,DATA,QUANTIDADE,VALOR,"
                              "DOCUMENTO,HORA,OBS,FORNECEDOR,CUSTO FROM ";
        // A row comparison that continues after a given (FILIAL, CODIGO, _position). The position
        // breaks ties, which gives the page a definite order and lets it start anywhere without
        // counting the records before it.
        sqlite3_prepare_v2(db,
                           (std::string(columns) + "MOV WHERE (FILIAL,CODIGO,_position)>(?,?,?) "
                                                   "ORDER BY FILIAL,CODIGO,_position LIMIT 30")
                               .c_str(),
                           -1, &page, nullptr);
        sqlite3_prepare_v2(db,
                           (std::string(columns) +
                            "MOV WHERE FILIAL=?1 AND NOME COLLATE TREV_NOCASE >= ?2 "
                            "ORDER BY NOME COLLATE TREV_NOCASE, _position LIMIT 30")
                               .c_str(),
                           -1, &pageNoCase, nullptr);
        // Uses >= rather than =, so like the engine's set and next it lands on the following code
        // when the wanted one is absent.
        sqlite3_prepare_v2(db,
                           (std::string(columns) + "MOV WHERE FILIAL=?1 AND CODIGO >= ?2 "
                                                   "ORDER BY CODIGO, _position LIMIT 1")
                               .c_str(),
                           -1, &lookup, nullptr);
        sqlite3_prepare_v2(db, (std::string(columns) + "MOV WHERE FILIAL=? AND CODIGO=?").c_str(),
                           -1, &get, nullptr);
        // The same five files, in the same order, as the engine's transaction uses.
        const char *tables[] = {"MOV", "F1", "F2", "F3", "F4"};
        for (int i = 0; i < 5; ++i) {
            sqlite3_prepare_v2(
                db, (std::string(columns) + tables[i] + " WHERE FILIAL=? AND CODIGO=?").c_str(), -1,
                &select[i], nullptr);
            // Finds the record by the _position that the select returned, and counts the change in
            // _changes as well as storing the value.
            sqlite3_prepare_v2(db,
                               (std::string("UPDATE ") + tables[i] +
                                " SET VALOR=?,_changes=_changes+1 WHERE _position=?")
                                   .c_str(),
                               -1, &update[i], nullptr);
        }
    }
    // This body runs before the connection member is destroyed, so the statements are finalized
    // while their connection is still open. Finalizing a null statement does nothing.
    ~Raw()
    {
        for (auto *s : {page, pageNoCase, lookup, get})
            sqlite3_finalize(s);
        for (int i = 0; i < 5; ++i)
            sqlite3_finalize(select[i]), sqlite3_finalize(update[i]);
    }

    // Column numbers follow the SELECT list in the constructor. Texts are copied into the row,
    // because SQLite's own pointers end with the next step or reset.
    static void read(sqlite3_stmt *s, RawRow &row)
    {
        const auto text = [&](int c) {
            return std::string(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                               sqlite3_column_bytes(s, c));
        };
        row.position = sqlite3_column_int64(s, 0);
        row.changes = sqlite3_column_int64(s, 1);
        row.filial = sqlite3_column_int64(s, 2);
        row.codigo = text(3);
        row.nome = text(4);
        row.data = sqlite3_column_int64(s, 5);
        row.quantidade = sqlite3_column_int64(s, 6);
        row.valor = sqlite3_column_int64(s, 7);
        row.documento = text(8);
        row.hora = sqlite3_column_int64(s, 9);
        row.obs = text(10);
        row.fornecedor = sqlite3_column_int64(s, 11);
        row.custo = sqlite3_column_int64(s, 12);
    }
};

// Built on the first call, when the constructor resolves MOV's name and prepares against its
// tables, so prepareFiles has to run before it.
Raw &raw()
{
    static Raw instance;
    return instance;
}

// With 1,000,000 records the starts are 0, 500000 and 999970; the last leaves exactly one page of
// 30.
int startOf(int where, int count)
{
    return where == 0 ? 0 : where == 1 ? count / 2 : count - pageSize;
}

// A page in key order from the buffer's values; the positions read.
std::vector<sqlite3_int64> enginePage(const files::Key &key, int rows)
{
    std::vector<sqlite3_int64> positions;
    // set takes its starting point from the key fields in the record buffer, so the caller fills
    // them before each page. The loop ends early if the file runs out of records.
    MOV.set(key);
    while (int(positions.size()) < rows && MOV.next())
        positions.push_back(MOV.pointer());
    return positions;
}

// The hand-written page: `bind` sets the statement's values.
std::vector<sqlite3_int64> rawPage(sqlite3_stmt *s, const std::function<void()> &bind)
{
    std::vector<sqlite3_int64> positions;
    RawRow row;
    bind();
    while (sqlite3_step(s) == SQLITE_ROW) {
        // The whole row is decoded although only its position is kept, so that this side also pays
        // for reading full records.
        Raw::read(s, row);
        positions.push_back(row.position);
    }
    // Leaves the shared statement ready to be bound again by the next call.
    sqlite3_reset(s);
    return positions;
}

// The last start leaves a little more than a page of names after it.
const char *const noCaseStarts[] = {"", "produto 5",
                                    bench::smokeRun() ? "produto 97" : "produto 9999"};

std::vector<sqlite3_int64> rawPageOf(int where, bool noCase, int rows)
{
    auto &db = raw();
    const auto value =
        noCase ? std::string(noCaseStarts[where]) : codeOf(startOf(where, recordCount));
    // noCase is tested first, and that statement has a fixed limit of 30, so a lookup of one row
    // is possible only in code order.
    sqlite3_stmt *s = noCase ? db.pageNoCase : rows == 1 ? db.lookup : db.page;
    return rawPage(s, [&] {
        sqlite3_bind_int64(s, 1, 1);
        sqlite3_bind_text(s, 2, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
        // Only the page statement has a third value. With position -1, the record holding the
        // start code passes the strict comparison, so the page begins on it, as the other two
        // statements do through >=.
        if (s == db.page)
            sqlite3_bind_int64(s, 3, -1);
    });
}

std::vector<sqlite3_int64> enginePageOf(int where, bool noCase, int rows)
{
    auto &r = MOV.rec();
    r.FILIAL = 1;
    if (noCase) {
        // The lower-case starts meet the upper-case names only through the NOCASE key. In the
        // small run "produto 97" leaves 33 names: 97, 98, 99 and 970 to 999.
        r.NOME = QString::fromLatin1(noCaseStarts[where]);
        return enginePage(r.CHAVE_02, rows);
    }
    r.CODIGO = QString::fromStdString(codeOf(startOf(where, recordCount)));
    return enginePage(r.CHAVE_01, rows);
}

// Pages (or a lookup of one record) at the start, middle and end: the last page must
// cost what the first does.
void page(benchmark::State &state, bool engine, bool noCase, int rows)
{
    // Preparing the files and reading the expected page both happen before the timing, which also
    // builds raw() and its statements outside the loop.
    prepareFiles();
    const int where = int(state.range(0));
    const auto wanted = rawPageOf(where, noCase, rows);
    std::vector<sqlite3_int64> got;
    for (auto _ : state)
        got = engine ? enginePageOf(where, noCase, rows) : rawPageOf(where, noCase, rows);
    // Compares the positions of the last pass. The size test also catches the case where both
    // sides agree on too few records.
    if (got != wanted || int(got.size()) != rows)
        state.SkipWithError("the engine and the hand-written SQL read different records");
}

void BM_EnginePage(benchmark::State &state)
{
    page(state, true, false, pageSize);
}
BENCHMARK(BM_EnginePage)->Arg(0)->Arg(1)->Arg(2)->ArgName("start_middle_end");

void BM_RawPage(benchmark::State &state)
{
    page(state, false, false, pageSize);
}
BENCHMARK(BM_RawPage)->Arg(0)->Arg(1)->Arg(2)->ArgName("start_middle_end");

void BM_EnginePageNoCase(benchmark::State &state)
{
    page(state, true, true, pageSize);
}
BENCHMARK(BM_EnginePageNoCase)->Arg(0)->Arg(1)->Arg(2)->ArgName("start_middle_end");

void BM_RawPageNoCase(benchmark::State &state)
{
    page(state, false, true, pageSize);
}
BENCHMARK(BM_RawPageNoCase)->Arg(0)->Arg(1)->Arg(2)->ArgName("start_middle_end");

// The usual lookup: position on a value and read the one record there.
void BM_EngineSetAndNextOne(benchmark::State &state)
{
    page(state, true, false, 1);
}
// Looks up only the middle code, P000500000 at full size.
BENCHMARK(BM_EngineSetAndNextOne)->Arg(1);

void BM_RawSetAndNextOne(benchmark::State &state)
{
    // One row makes rawPageOf choose the lookup statement instead of the page.
    page(state, false, false, 1);
}
BENCHMARK(BM_RawSetAndNextOne)->Arg(1);

void BM_EngineGet(benchmark::State &state)
{
    prepareFiles();
    auto &r = MOV.rec();
    int i = 0;
    std::vector<QString> codes;
    // The codes are made before the timing. Steps of 7919 spread them over the file (k = 1 gives
    // 7919, k = 127 gives 5713 of a million), and the modulo keeps each one among the existing
    // records.
    for (int k = 0; k < 1000; ++k)
        codes.push_back(QString::fromStdString(codeOf(int((k * 7919LL) % recordCount))));
    for (auto _ : state) {
        r.FILIAL = 1;
        r.CODIGO = codes[i++ % codes.size()];
        if (!MOV.get(r.CHAVE_01))
            state.SkipWithError("not found");
    }
}
BENCHMARK(BM_EngineGet);

void BM_RawGet(benchmark::State &state)
{
    prepareFiles();
    auto &db = raw();
    int i = 0;
    std::vector<std::string> codes;
    for (int k = 0; k < 1000; ++k)
        codes.push_back(codeOf(int((k * 7919LL) % recordCount)));
    RawRow row;
    for (auto _ : state) {
        sqlite3_bind_int64(db.get, 1, 1);
        const auto &code = codes[i++ % codes.size()];
        // No copy is needed, since the codes vector outlives the loop and isn't changed in it.
        sqlite3_bind_text(db.get, 2, code.c_str(), int(code.size()), SQLITE_STATIC);
        if (sqlite3_step(db.get) != SQLITE_ROW)
            state.SkipWithError("not found");
        Raw::read(db.get, row);
        sqlite3_reset(db.get);
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_RawGet);

void BM_EngineTransactionOf5Files(benchmark::State &state)
{
    prepareFiles();
    files::File<MovRecord> *all[] = {&MOV, &F1, &F2, &F3, &F4};
    int i = 0;
    for (auto _ : state) {
        // Stays below smallCount because F1 to F4 hold only that many records; MOV contains the
        // same low codes.
        const auto code = QString::fromStdString(codeOf(i++ % smallCount));
        files::Transaction tx({&MOV, &F1, &F2, &F3, &F4}, 2);
        for (auto *file : all) {
            auto &r = file->rec();
            r.FILIAL = 1;
            r.CODIGO = code;
            if (!file->get(r.CHAVE_01))
                state.SkipWithError("not found");
            // Adds one whole unit, the same as the 100 added to the stored integer on the raw
            // side. The values keep growing from run to run, which the page checks don't notice,
            // as they compare positions only.
            r.VALOR = r.VALOR + 1;
            if (!file->put())
                state.SkipWithError("put failed");
        }
        if (!tx.commit())
            state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_EngineTransactionOf5Files)->Unit(benchmark::kMillisecond);

void BM_RawTransactionOf5Files(benchmark::State &state)
{
    prepareFiles();
    auto &db = raw();
    int i = 0;
    RawRow row;
    for (auto _ : state) {
        const auto code = codeOf(i++ % smallCount);
        // Takes the write lock at the start, so the reads that follow need no later upgrade to a
        // writing transaction.
        sqlite3_exec(db.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int f = 0; f < 5; ++f) {
            sqlite3_bind_int64(db.select[f], 1, 1);
            sqlite3_bind_text(db.select[f], 2, code.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(db.select[f]) != SQLITE_ROW)
                state.SkipWithError("not found");
            // The row is copied before the reset, because the update below needs its value and
            // position.
            Raw::read(db.select[f], row);
            sqlite3_reset(db.select[f]);
            sqlite3_bind_int64(db.update[f], 1, row.valor + 100);
            sqlite3_bind_int64(db.update[f], 2, row.position);
            sqlite3_step(db.update[f]);
            sqlite3_reset(db.update[f]);
        }
        if (sqlite3_exec(db.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_RawTransactionOf5Files)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
