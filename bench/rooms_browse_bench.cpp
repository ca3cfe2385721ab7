// The stock-room browse over 1,000 stock rooms and 100,000 products: the highlight
// walks down the whole stock-room list and the product list is refilled for each
// stock room through its key, with the products the engine delivered per refill,
// beside the same walk in raw SQLite keyset queries (the next stock room, its product
// page); and the product page of the first stock room beside the last's.
#include "BenchSupport.h"
#include "rooms/RoomLists.h"

#include "data/files/FILIAIS.h"
#include "data/files/PRODUTO.h"
#include "platform/files/Transaction.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/DataFileBinding.h"
#include "platform/rt/Context.h"
#include "platform/win/browse/BrowseModel.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

using data::FILIAIS;
using data::PRODUTO;
using files::expr::Value;

const int roomCount = bench::sized(1000, 20);
const int productCount = bench::sized(100000, 2000);
constexpr int productRows = 8;

QString roomsBenchFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_rooms_browse_bench");
}

struct RoomsData
{
    RoomsData()
    {
        QDir(roomsBenchFolder()).removeRecursively();
        QDir().mkpath(roomsBenchFolder());
        FILIAIS.setName(roomsBenchFolder() + QStringLiteral("/FILIAIS"));
        PRODUTO.setName(roomsBenchFolder() + QStringLiteral("/PRODUTO"));
        context = std::make_unique<rt::Context>();
        scope = std::make_unique<rt::ContextScope>(*context);
        names = std::make_unique<files::expr::BindScope>();
        FILIAIS.create();
        FILIAIS.open();
        PRODUTO.create();
        PRODUTO.open();
        files::DataFileBinding::bind(FILIAIS);
        files::Transaction tx({&FILIAIS, &PRODUTO}, 5);
        auto &fil = FILIAIS.rec();
        for (int room = 1; room <= roomCount; ++room) {
            fil.clear();
            fil.CODIGOFILIAL = room;
            fil.NOMEFILIAL = QStringLiteral("SALA %1").arg(room, 4, 10, QLatin1Char('0'));
            FILIAIS.add();
        }
        auto &pro = PRODUTO.rec();
        for (int n = 0; n < productCount; ++n) {
            pro.clear();
            pro.CODIGOFILIAL = n % roomCount + 1;
            pro.CODIGOPRODUTO = QStringLiteral("P%1").arg(n);
            pro.NOMEPRODUTO = QStringLiteral("PRODUTO %1")
                                  .arg((n * 7919) % productCount, 6, 10, QLatin1Char('0'));
            PRODUTO.add();
        }
        tx.commit();
    }
    std::unique_ptr<rt::Context> context;
    std::unique_ptr<rt::ContextScope> scope;
    std::unique_ptr<files::expr::BindScope> names;
};

RoomsData &roomsData()
{
    static RoomsData d;
    return d;
}

Value followedRoom;

// The highlight goes down the whole stock-room list; each new stock room refills the
// product page from its first product.
void BM_WalkRoomsRefillingProducts(benchmark::State &state)
{
    roomsData();
    static const win::BrowseDeclaration rooms = rooms::roomList();
    static const win::BrowseDeclaration products = [] {
        win::BrowseDeclaration d = rooms::productList();
        d.tabs.front().rangeValue = [] { return followedRoom; };
        return d;
    }();
    qint64 maxPerRefill = 0, refills = 0;
    for (auto _ : state) {
        win::BrowseModel roomModel(rooms);
        roomModel.setPageRows(10);
        roomModel.setTab(1); // code order
        win::BrowseModel productModel(products);
        productModel.setPageRows(productRows);
        followedRoom = Value::number(rt::Decimal(qint64(FILIAIS.rec().CODIGOFILIAL)));
        productModel.setTab(0);
        for (int room = 1; room < roomCount; ++room) {
            roomModel.rowDown();
            followedRoom = Value::number(rt::Decimal(qint64(FILIAIS.rec().CODIGOFILIAL)));
            const qint64 before = productModel.recordsRead();
            productModel.top();
            maxPerRefill = std::max(maxPerRefill, productModel.recordsRead() - before);
            ++refills;
            benchmark::DoNotOptimize(productModel.rowCount());
        }
    }
    state.counters["refills"] = double(refills) / double(state.iterations());
    state.counters["max_products_read_per_refill"] = double(maxPerRefill);
}
BENCHMARK(BM_WalkRoomsRefillingProducts)->Unit(benchmark::kMillisecond);

// The product list refilled again and again for the first (arg 0) or the last (arg 1)
// stock room: the last room's page must cost what the first's does.
void BM_RefillOneRoom(benchmark::State &state)
{
    roomsData();
    static const win::BrowseDeclaration products = [] {
        win::BrowseDeclaration d = rooms::productList();
        d.tabs.front().rangeValue = [] { return followedRoom; };
        return d;
    }();
    const int room = state.range(0) != 0 ? roomCount : 1;
    FILIAIS.rec().CODIGOFILIAL = room; // the highlighted stock room, as the room list leaves it
    followedRoom = Value::number(rt::Decimal(qint64(room)));
    win::BrowseModel productModel(products);
    productModel.setPageRows(productRows);
    productModel.setTab(0);
    qint64 read = 0;
    for (auto _ : state) {
        const qint64 before = productModel.recordsRead();
        productModel.top();
        read = productModel.recordsRead() - before;
        benchmark::DoNotOptimize(productModel.rowCount());
    }
    state.counters["products_read_per_refill"] = double(read);
    if (productModel.rowCount() != productRows)
        state.SkipWithError("the room's page is not full");
}
BENCHMARK(BM_RefillOneRoom)->Arg(0)->Arg(1)->ArgName("last_room")->Unit(benchmark::kMicrosecond);

// The same walk written by hand: the next stock room by a keyset query on its code, then
// one keyset query of its product page.
void BM_RawProductPagePerRoom(benchmark::State &state)
{
    roomsData();
    sqlite3 *db = nullptr;
    sqlite3_open_v2((roomsBenchFolder() + QStringLiteral("/trevolandime.db3")).toUtf8().constData(),
                    &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *nextRoom = nullptr, *page = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT CODIGOFILIAL, * FROM FILIAIS WHERE CODIGOFILIAL > ?1 "
                           "ORDER BY CODIGOFILIAL LIMIT 1",
                           -1, &nextRoom, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "SELECT * FROM PRODUTO WHERE CODIGOFILIAL = ?1 AND "
                           "(CODIGOFILIAL<>0 OR NOMEPRODUTO<>'') " // the key's partial index
                           "ORDER BY CODIGOFILIAL, NOMEPRODUTO, _position LIMIT 8",
                           -1, &page, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    int rows = 0, rooms = 0;
    for (auto _ : state) {
        rooms = 0;
        for (sqlite3_int64 room = 0;;) {
            sqlite3_bind_int64(nextRoom, 1, room);
            const bool found = sqlite3_step(nextRoom) == SQLITE_ROW;
            if (found)
                room = sqlite3_column_int64(nextRoom, 0);
            sqlite3_reset(nextRoom);
            if (!found)
                break;
            ++rooms;
            sqlite3_bind_int64(page, 1, room);
            rows = 0;
            while (sqlite3_step(page) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_text(page, 3));
                ++rows;
            }
            sqlite3_reset(page);
        }
    }
    state.counters["rooms"] = rooms;
    state.counters["rows_per_room"] = rows;
    if (rooms != roomCount)
        state.SkipWithError("the walk missed stock rooms");
    sqlite3_finalize(nextRoom);
    sqlite3_finalize(page);
    sqlite3_close(db);
}
BENCHMARK(BM_RawProductPagePerRoom)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, [] {
        FILIAIS.close();
        PRODUTO.close();
    });
}
