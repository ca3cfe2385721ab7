// A detail list over 1,000,000 purchase items (10,000 purchases of 100 items): the
// parent selection moves over 1,000 purchases spread through the file and each move
// runs the full refresh of the related lists, which reads the new purchase's first
// page of items; the records the engine delivered per move are counted. Beside it,
// the raw SQLite keyset query of the same page.
#include "BenchSupport.h"

#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/files/Transaction.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/DataFileBinding.h"
#include "platform/rt/Context.h"
#include "platform/win/browse/BrowseModel.h"
#include "platform/win/browse/RelatedLists.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

using data::COMPRAS;
using data::MOVENTRA;
using files::expr::Value;

// A parent key held in the COMPRAS record buffer drives a list of MOVENTRA items.
// highlightPurchase writes the key, and RelatedLists::refresh reads it through parentKey and
// brings the item list up to date through the callbacks registered for it. The list's range and
// filter take their values from the key parts RelatedLists keeps under the BRW5 names. RelatedData
// creates both files once for the two benchmarks, and the raw one visits the same purchases in the
// same order over its own connection.
const int purchaseCount = bench::sized(10000, 100);
constexpr int itemsPerPurchase = 100;
// Not above purchaseCount, so that the moves of one pass go to different purchases.
const int moves = bench::sized(1000, 50);
constexpr int itemRows = 8;

QString relatedBenchFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_related_lists_bench");
}

struct RelatedData
{
    // COMPRAS is created and opened but gets no records, since the benchmark needs just its
    // buffer. The name scope is set up before the COMPRAS fields are bound.
    RelatedData()
    {
        QDir(relatedBenchFolder()).removeRecursively();
        QDir().mkpath(relatedBenchFolder());
        COMPRAS.setName(relatedBenchFolder() + QStringLiteral("/COMPRAS"));
        MOVENTRA.setName(relatedBenchFolder() + QStringLiteral("/MOVENTRA"));
        context = std::make_unique<rt::Context>();
        scope = std::make_unique<rt::ContextScope>(*context);
        names = std::make_unique<files::expr::BindScope>();
        COMPRAS.create();
        COMPRAS.open();
        MOVENTRA.create();
        MOVENTRA.open();
        files::DataFileBinding::bind(COMPRAS);
        // All items go in under one transaction, up to 1,000,000 of them, instead of paying for a
        // commit per item.
        files::Transaction tx({&MOVENTRA}, 5);
        auto &item = MOVENTRA.rec();
        for (int n = 0; n < purchaseCount * itemsPerPurchase; ++n) {
            item.clear();
            item.CODIGOFILIAL = 1;
            // Evaluated left to right as (n / 100) % 50. Item 12345 belongs to purchase 124,
            // supplier 24, product P45.
            item.FORNECEDOR = 1 + n / itemsPerPurchase % 50;
            item.NUMERONOTAF = 1 + n / itemsPerPurchase;
            item.SERIE = QStringLiteral("1");
            item.CODIGOPRODUTO = QStringLiteral("P%1").arg(n % itemsPerPurchase);
            MOVENTRA.add();
        }
        tx.commit();
    }
    std::unique_ptr<rt::Context> context;
    std::unique_ptr<rt::ContextScope> scope;
    std::unique_ptr<files::expr::BindScope> names;
};

RelatedData &relatedData()
{
    static RelatedData d;
    return d;
}

// The purchase highlighted in the parent list, as its row leaves it in the buffer.
void highlightPurchase(int number)
{
    auto &com = COMPRAS.rec();
    com.CODIGOFILIAL = 1;
    // Must follow the supplier formula used for the items, or the filter matches nothing: purchase
    // 124 gives 1 + 123 % 50 = 24, as in the load.
    com.FORNECE = 1 + (number - 1) % 50;
    com.NUMERONOTAF = number;
    com.SERIE = QStringLiteral("1");
}

void BM_MoveParentOverOneMillionDetails(benchmark::State &state)
{
    relatedData();
    win::RelatedLists lists;
    // Static, so the rangeValue callback can use it without capturing it and sees the number that
    // lists.add assigns later.
    static int itemList = -1;
    static win::BrowseDeclaration items = [] {
        win::BrowseDeclaration d;
        d.file = &MOVENTRA;
        win::BrowseTab tab;
        tab.key = MOVENTRA.layout().keyIndex(u"CHAVE_01");
        tab.rangeField = QStringLiteral("MOVE:CODIGOFILIAL");
        // The range covers CODIGOFILIAL alone, which is 1 for all items, so these three conditions
        // are what narrows the list to one purchase. The BRW5 names must be spelled as in the
        // lists.add call.
        tab.filter = QStringLiteral(
            "MOVE:FORNECEDOR = BRW5::Sort1:Reset:COM:FORNECE AND MOVE:NUMERONOTAF = "
            "BRW5::Sort1:Reset:COM:NUMERONOTAF AND MOVE:SERIE = BRW5::Sort1:Reset:COM:SERIE");
        d.tabs = {tab};
        d.columns.resize(1);
        d.columns[0].field = MOVENTRA.fieldIndex(u"CODIGOPRODUTO");
        return d;
    }();
    win::BrowseModel model(items);
    model.setPageRows(itemRows);
    // items outlives this call while lists is local, so the callback is replaced on each run to
    // refer to the current lists. Part 0 is CODIGOFILIAL, the first value of parentKey.
    items.tabs.front().rangeValue = [&lists] { return lists.resetValue(itemList, 0); };
    win::RelatedLists::List list;
    // The values must stand in the order of the names passed to lists.add, because they are
    // matched by position.
    list.parentKey = [] {
        std::vector<Value> key;
        auto &com = COMPRAS.rec();
        key.push_back(Value::number(rt::Decimal(qint64(com.CODIGOFILIAL))));
        key.push_back(Value::number(rt::Decimal(qint64(com.FORNECE))));
        key.push_back(Value::number(rt::Decimal(qint64(com.NUMERONOTAF))));
        key.push_back(Value::string(com.SERIE.clipped()));
        return key;
    };
    // A negative tab means none has been chosen yet: the first fill selects tab 0, and later ones
    // go back to the first row.
    list.fromStart = [&model] {
        if (model.tab() < 0)
            model.setTab(0);
        else
            model.top();
    };
    list.atBuffer = [&model] { model.rebuild(); };
    highlightPurchase(1);
    itemList = lists.add(list, {QStringLiteral("BRW5::Sort1:Reset:COM:CODIGOFILIAL"),
                                QStringLiteral("BRW5::Sort1:Reset:COM:FORNECE"),
                                QStringLiteral("BRW5::Sort1:Reset:COM:NUMERONOTAF"),
                                QStringLiteral("BRW5::Sort1:Reset:COM:SERIE")});
    // The first fill happens before timing, so the loop measures moves and not the opening of the
    // list.
    lists.refresh();
    qint64 maxPerMove = 0, rows = 0;
    for (auto _ : state) {
        for (int m = 0; m < moves; ++m) {
            // 7919 has no factor in common with 10,000 or 100, so a pass repeats no purchase. It
            // goes 1, 7920, 5839 and so on, far apart in the file.
            highlightPurchase(1 + (m * 7919) % purchaseCount);
            const qint64 before = model.recordsRead();
            lists.refresh();
            // recordsRead is a running total, so the difference is the cost of this move. The
            // largest one is kept, which lets a single expensive move show in the counter.
            maxPerMove = std::max(maxPerMove, model.recordsRead() - before);
            rows = model.rowCount();
            benchmark::DoNotOptimize(rows);
        }
    }
    state.counters["moves"] = moves;
    state.counters["rows_shown"] = double(rows);
    state.counters["max_items_read_per_move"] = double(maxPerMove);
}
BENCHMARK(BM_MoveParentOverOneMillionDetails)->Unit(benchmark::kMillisecond);

// The same pages written by hand: one keyset query per purchase.
void BM_RawItemPagePerPurchase(benchmark::State &state)
{
    relatedData();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(
        (relatedBenchFolder() + QStringLiteral("/trevolandime.db3")).toUtf8().constData(), &db,
        SQLITE_OPEN_READONLY, nullptr);
    files::registerNoCaseCollation(db); // the index's collation: the statement seeks
    sqlite3_stmt *s = nullptr;
    // The statement names TREV_NOCASE, so preparing it fails unless the collation is registered on
    // this connection. The OR group is already true with CODIGOFILIAL = 1 and drops no row; SQLite
    // uses a partial index when the query's conditions imply the index's own. LIMIT 8 repeats
    // itemRows and must change with it.
    if (sqlite3_prepare_v2(db,
                           "SELECT * FROM MOVENTRA WHERE CODIGOFILIAL = 1 AND FORNECEDOR = ?1 "
                           "AND NUMERONOTAF = ?2 AND SERIE = '1' COLLATE TREV_NOCASE AND "
                           "(CODIGOFILIAL<>0 OR FORNECEDOR<>0 OR NUMERONOTAF<>0 OR SERIE<>'') "
                           "ORDER BY CODIGOFILIAL, FORNECEDOR, NUMERONOTAF, "
                           "SERIE COLLATE TREV_NOCASE, _position LIMIT 8",
                           -1, &s, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    int rows = 0;
    for (auto _ : state) {
        for (int m = 0; m < moves; ++m) {
            // The same number and supplier formulas as in highlightPurchase, so both benchmarks
            // read the same pages.
            const int number = 1 + (m * 7919) % purchaseCount;
            sqlite3_bind_int(s, 1, 1 + (number - 1) % 50);
            sqlite3_bind_int(s, 2, number);
            rows = 0;
            while (sqlite3_step(s) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_text(s, 5));
                ++rows;
            }
            // Needed before the next purchase can be bound.
            sqlite3_reset(s);
        }
    }
    state.counters["rows_per_purchase"] = rows;
    sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_RawItemPagePerPurchase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Both files are closed in this callback, while the application object still exists.
    return bench::runBenchmarks(argc, argv, [] {
        COMPRAS.close();
        MOVENTRA.close();
    });
}
