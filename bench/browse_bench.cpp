// A browse over 1,000,000 manufacturers in name order (a NOCASE key): opening it
// (the order's first and last record for the scroll-bar steps, then the first page)
// and paging at the end of the file, beside the same keyset statements on a plain
// sqlite3 connection.
#include "BenchSupport.h"
#include "data/files/FABRICAN.h"
#include "platform/files/Files.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/win/browse/BrowseDeclaration.h"
#include "platform/win/browse/BrowseModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using data::FABRICAN;

namespace {

// Times opening a browse over FABRICAN, jumping to its end and paging there, with plain sqlite3
// statements set beside the last two. The first benchData() call fills a temporary folder and
// keeps, for the rest of the run, the browse declaration and a raw connection to the database in
// that folder. The BM_Browse cases build a BrowseModel from that declaration; the BM_Raw cases
// give the raw connection to a RawPage, which prepares its statements once and then only binds,
// steps and resets them. RawPage finalizes its statements when its case ends, before main's
// callback closes the connection.
int recordCount()
{
    // An unset or non-numeric variable reads as 0 and, like a negative one, falls back to
    // bench::sized.
    const int n = qEnvironmentVariableIntValue("BROWSE_BENCH_RECORDS");
    return n > 0 ? n : bench::sized(1000000, 10000);
}

// Used both as the browse's page height and as the raw statements' row limit, so the two sides
// fetch pages of the same size.
constexpr int pageRows = 15;

// The name (five letters counting the record) sorts as the record's number.
QString nameOf(int n)
{
    QString letters;
    // Writes n in base 26 with A as zero, lowest digit first, each one prepended: 27 gives B, then
    // B, then three As, so AAABB. Five letters stay unique up to 26^5 = 11,881,376 records.
    for (int i = 0, v = n; i < 5; ++i, v /= 26)
        letters.prepend(QChar(u'A' + v % 26));
    return QStringLiteral("FABRICANTE ") + letters;
}

struct Data
{
    QTemporaryDir folder;
    win::BrowseDeclaration declaration;
    sqlite3 *raw = nullptr;

    Data()
    {
        FABRICAN.setName(folder.filePath("FABRICAN"));
        FABRICAN.create();
        FABRICAN.open();
        auto &fab = FABRICAN.rec();
        // Only whole batches are written: a count of 25,000 gives 2 batches and 20,000 records.
        for (int batch = 0; batch < recordCount() / 10000; ++batch) {
            files::Transaction tx({&FABRICAN}, 10);
            for (int i = batch * 10000; i < (batch + 1) * 10000; ++i) {
                fab.clear();
                fab.CODFABRICANTE = i + 1;
                fab.NOMEFABRICANTE = nameOf(i);
                fab.CIDADER = "CURITIBA";
                fab.ESTADOR = "PR";
                FABRICAN.add();
            }
            tx.commit();
        }
        declaration.procedure = QStringLiteral("PesquisaBench");
        declaration.file = &FABRICAN;
        declaration.rows = pageRows;
        win::BrowseTab byName;
        byName.key = FABRICAN.layout().keyIndex(u"CHAVE_02");
        byName.thumb = win::ThumbKind::Text;
        declaration.tabs = {byName};
        for (const char *name : {"CODFABRICANTE", "NOMEFABRICANTE", "CIDADER", "ESTADOR"}) {
            win::BrowseColumn column;
            column.field = FABRICAN.fieldIndex(QString::fromLatin1(name));
            declaration.columns.push_back(column);
        }
        // Index 0 is CODFABRICANTE, because the columns follow the order of the name list above.
        declaration.columns[0].picture = QStringLiteral("@n_6");
        sqlite3_open(folder.filePath("trevolandime.db3").toUtf8().constData(), &raw);
        // A collation belongs to a connection, not to the database file, so without this the
        // RawPage statements naming TREV_NOCASE would fail to prepare.
        files::registerNoCaseCollation(raw);
    }
};

Data &benchData()
{
    // Built on the first call and only once. The cases call this before their timed loops, so
    // filling the file is not measured.
    static Data d;
    return d;
}

void BM_BrowseOpen(benchmark::State &state)
{
    Data &d = benchData();
    qint64 reads = 0;
    for (auto _ : state) {
        // The model is built inside the loop because opening is what is measured; reads is
        // overwritten on each pass and so reports one open, not a sum.
        win::BrowseModel model(d.declaration);
        model.setTab(0);
        reads = model.recordsRead();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["records read"] = double(reads);
}
BENCHMARK(BM_BrowseOpen)->Unit(benchmark::kMicrosecond);

void BM_BrowseEnd(benchmark::State &state)
{
    Data &d = benchData();
    win::BrowseModel model(d.declaration);
    model.setTab(0);
    for (auto _ : state) {
        model.bottom();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_BrowseEnd)->Unit(benchmark::kMicrosecond);

// Page up and down again at the end of the file: each brings a page in.
void BM_BrowsePagingAtTheEnd(benchmark::State &state)
{
    Data &d = benchData();
    win::BrowseModel model(d.declaration);
    model.setTab(0);
    model.bottom();
    // Moves away from the last page first, so that the timed page down has records below it to
    // bring in.
    for (int i = 0; i < 3; ++i)
        model.pageUp();
    // Taken after the opening moves, so that their reads stay out of the average.
    const qint64 before = model.recordsRead();
    for (auto _ : state) {
        model.pageUp();
        model.pageDown();
    }
    // Each pass makes two page moves: 30,000 records over 1,000 passes would show as 15 per page.
    state.counters["records per page"] =
        double(model.recordsRead() - before) / double(2 * state.iterations());
}
BENCHMARK(BM_BrowsePagingAtTheEnd)->Unit(benchmark::kMicrosecond);

// The same pages as plain keyset statements over the key's index.
struct RawPage
{
    sqlite3_stmt *last = nullptr, *before = nullptr, *after = nullptr;
    explicit RawPage(sqlite3 *db)
    {
        const char *columns = "_position, CODFABRICANTE, NOMEFABRICANTE, CIDADER, ESTADOR";
        const QByteArray from =
            QByteArray("SELECT ") + columns + " FROM FABRICAN WHERE NOMEFABRICANTE<>''";
        sqlite3_prepare_v2(db,
                           from + " ORDER BY NOMEFABRICANTE COLLATE TREV_NOCASE DESC, _position "
                                  "DESC LIMIT ?1",
                           -1, &last, nullptr);
        // The position breaks ties between equal names: from the edge (X, 9) the pair comparison
        // still admits (X, 5) but not (X, 9) itself. The plain comparison on the name alone
        // excludes no further rows; it gives SQLite a simple range bound on the key.
        sqlite3_prepare_v2(db,
                           from + " AND NOMEFABRICANTE COLLATE TREV_NOCASE <= ?1 AND "
                                  "(NOMEFABRICANTE COLLATE TREV_NOCASE, _position) < (?1, ?2) "
                                  "ORDER BY NOMEFABRICANTE COLLATE TREV_NOCASE DESC, _position "
                                  "DESC LIMIT ?3",
                           -1, &before, nullptr);
        sqlite3_prepare_v2(db,
                           from + " AND NOMEFABRICANTE COLLATE TREV_NOCASE >= ?1 AND "
                                  "(NOMEFABRICANTE COLLATE TREV_NOCASE, _position) > (?1, ?2) "
                                  "ORDER BY NOMEFABRICANTE COLLATE TREV_NOCASE, _position LIMIT ?3",
                           -1, &after, nullptr);
    }
    ~RawPage()
    {
        sqlite3_finalize(last);
        sqlite3_finalize(before);
        sqlite3_finalize(after);
    }
    // Steps a statement; keeps the edge row's key and position.
    static int run(sqlite3_stmt *stmt, QByteArray &name, qint64 &position, bool keepLast)
    {
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // With keepLast the values are overwritten on every row and end as the last one;
            // without it only the first row is kept. If no row comes back, both keep what they
            // held before.
            if (keepLast || rows == 0) {
                position = sqlite3_column_int64(stmt, 0);
                name = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
            }
            for (int c = 1; c < 5; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
        // A statement must be reset before it can be bound again; its bindings survive the reset.
        sqlite3_reset(stmt);
        return rows;
    }
    // Fits before and after, which share this parameter order; last takes only a row limit, as its
    // parameter 1.
    static void bindKey(sqlite3_stmt *stmt, const QByteArray &name, qint64 position)
    {
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 2, position);
        sqlite3_bind_int(stmt, 3, pageRows);
    }
};

void BM_RawEnd(benchmark::State &state)
{
    RawPage raw(benchData().raw);
    QByteArray name;
    qint64 position = 0;
    for (auto _ : state) {
        sqlite3_bind_int(raw.last, 1, pageRows);
        benchmark::DoNotOptimize(RawPage::run(raw.last, name, position, true));
    }
}
BENCHMARK(BM_RawEnd)->Unit(benchmark::kMicrosecond);

void BM_RawPagingAtTheEnd(benchmark::State &state)
{
    RawPage raw(benchData().raw);
    QByteArray top, bottom;
    qint64 topPosition = 0, bottomPosition = 0;
    // Descending from the end, the last of 4 * 15 = 60 rows is the top row of the fourth page from
    // the end.
    sqlite3_bind_int(raw.last, 1, 4 * pageRows);
    RawPage::run(raw.last, top, topPosition, true); // the page four pages from the end
    QByteArray unused;
    qint64 unusedPosition = 0;
    for (auto _ : state) {
        // Page up from the page's top row, then down again from the new page's bottom.
        RawPage::bindKey(raw.before, top, topPosition);
        // The rows come in descending order, so the first one, nearest the old top, is the new
        // page's bottom row.
        RawPage::run(raw.before, bottom, bottomPosition, false);
        RawPage::bindKey(raw.after, bottom, bottomPosition);
        // The edge found here is dropped and top never changes, so every pass reads the same two
        // pages.
        RawPage::run(raw.after, unused, unusedPosition, false);
    }
}
BENCHMARK(BM_RawPagingAtTheEnd)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, [] {
        // The static Data, and its temporary folder with it, is destroyed only after main returns,
        // so the files are closed before the folder is removed.
        FABRICAN.close();
        if (benchData().raw)
            sqlite3_close(benchData().raw);
    });
}
