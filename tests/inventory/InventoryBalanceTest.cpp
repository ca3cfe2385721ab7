#include "InventoryFixture.h"
#include "StockFixture.h"
#include "WindowHarness.h"

#include "inventory/InventoryBalance.h"

#include "data/FileUse.h"
#include "data/FileUseGuard.h"
#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/COMPRAS.h"
#include "data/files/EPI.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/files/WORK_3.h"
#include "platform/files/FileErrors.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ProcessDeclaration.h"
#include "shell/run/WorkFolder.h"

using namespace data;

namespace {

// Room 1, product A with positions on days 3, 5 and 7; the balance of room 1, days 5 to
// 7, product A alone.
class InventoryBalanceTest : public StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        shell::bindProgramGlobals();
        shell::run::processTickInterval = 1;
        shell::SelectionRanges::Numero1 = 1;
        shell::SelectionRanges::Numero2 = 1;
        shell::SelectionRanges::Data1 = day5;
        shell::SelectionRanges::Data2 = day7;
        shell::SelectionRanges::Produto1 = u"A"_qs;
        shell::SelectionRanges::Produto2 = u"A"_qs;
        addProduct(1, u"A"_qs, 1, "12", "2");
        addPosition(1, u"A"_qs, day3, "10", "2");
        addPosition(1, u"A"_qs, day5, "13", "2");
        addPosition(1, u"A"_qs, day7, "12", "2");
    }
    void TearDown() override
    {
        shell::run::processTickInterval = 50;
        StockFixture::TearDown();
    }

    using BalanceItem = InventoryItem;

    void exit(quint32 number, int32_t day, std::initializer_list<BalanceItem> items)
    {
        storeElsewhere(VENDAS, [&] {
            auto &ven = VENDAS.rec();
            ven.CODIGOFILIAL = 1;
            ven.CODIGOCLIENTE = 4;
            ven.NUMERONOTAF = number;
            ven.SERIE = u"1"_qs;
            ven.DATAEMISSAO = day;
            ven.DATAMOVIMENTO = day;
        });
        for (const BalanceItem &item : items)
            storeElsewhere(MOVVENDA, [&] {
                auto &movv = MOVVENDA.rec();
                movv.CODIGOFILIAL = 1;
                movv.CODIGOCLIENTE = 4;
                movv.NUMERONOTAF = number;
                movv.SERIE = u"1"_qs;
                movv.CODIGOPRODUTO = QString::fromUtf16(item.product);
                movv.QUANTIDADE = d(item.quantity);
                movv.CANCELADA = QString::fromUtf16(item.cancelled);
            });
    }

    void adjustment(int32_t day, const QString &type, const char *quantity)
    {
        storeElsewhere(ACERTBAL, [&] {
            auto &ace = ACERTBAL.rec();
            ace.CODIGOFILIAL = 1;
            ace.CODIGOPRODUTO = u"A"_qs;
            ace.DATAMOVIMENTO = day;
            ace.TIPOMOVIMENTO = type;
            ace.QUANTIDADE = d(quantity);
        });
    }

    // The four steps on one work file, then its rows in the order room, product, day as
    // "room/product/day op in out before after".
    // `before`: a balance of days 9 to 9 run first on the same work file.
    QStringList runBalance(bool before = false)
    {
        QStringList rows;
        bool done = false;
        h.start([&]() -> QCoro::Task<> {
            shell::run::WorkFolder work({&WORK_3});
            if (before) {
                const int32_t from = shell::SelectionRanges::Data1;
                const int32_t to = shell::SelectionRanges::Data2;
                shell::SelectionRanges::Data1 = day9;
                shell::SelectionRanges::Data2 = day9;
                co_await inventory::GeraBalancoAberturas();
                co_await inventory::GeraBalancoCompras();
                co_await inventory::GeraBalancoSaidas();
                co_await inventory::GeraBalancoAcertos();
                co_await inventory::GeraBalancoEntregas();
                co_await inventory::FinalizaBalanco();
                shell::SelectionRanges::Data1 = from;
                shell::SelectionRanges::Data2 = to;
            }
            co_await inventory::GeraBalancoAberturas();
            co_await inventory::GeraBalancoCompras();
            co_await inventory::GeraBalancoSaidas();
            co_await inventory::GeraBalancoAcertos();
            co_await inventory::GeraBalancoEntregas();
            co_await inventory::FinalizaBalanco();
            const FileUseGuard use{&WORK_3};
            auto &wk = WORK_3.rec();
            EXPECT_TRUE(WORK_3.buildIndex(
                wk.INDICE_01,
                QStringLiteral("+WK3:CODIGOFILIAL,+WK3:CODIGOPRODUTO,+WK3:DataMovimento")));
            WORK_3.setKeyOrder(wk.INDICE_01);
            while (WORK_3.next())
                rows << QStringLiteral("%1/%2/%3 %4 %5 %6 %7 %8")
                            .arg(quint32(wk.CODIGOFILIAL))
                            .arg(wk.CODIGOPRODUTO.clipped())
                            .arg(int32_t(wk.DATAMOVIMENTO) - 80000)
                            .arg(int(wk.OPERACAO))
                            .arg(rt::Decimal(wk.ENTRADAS).toString(0))
                            .arg(rt::Decimal(wk.SAIDAS).toString(0))
                            .arg(rt::Decimal(wk.ESTOQUEANTERIOR).toString(0))
                            .arg(rt::Decimal(wk.ESTOQUEATUAL).toString(0));
            done = true;
        });
        EXPECT_TRUE(h.waitFor([&] { return done; }));
        return rows;
    }

    WindowHarness h;
};

TEST_F(InventoryBalanceTest, ListsTheDaysMovementsWithTheStockBeforeAndAfterEachDay)
{
    // Day 5: one item of A listed; B is outside the product range, one item cancelled.
    storePurchase(1, 10, day5, day5, {{u"A", "3"}, {u"B", "1"}, {u"A", "4", u"S"}});
    // Cancelled as a whole; issued before the period; another room.
    storePurchase(1, 11, day5, day5, {{u"A", "5"}}, u"S"_qs);
    storePurchase(1, 12, day3, day5, {{u"A", "6"}});
    storePurchase(2, 14, day5, day5, {{u"A", "7"}});
    // Day 7: an exit, an entry adjustment and one of an unknown type form one day.
    exit(20, day7, {{u"A", "2"}, {u"A", "5", u"S"}}); // any mark cancels an exit item
    adjustment(day7, u"E"_qs, "1");
    adjustment(day7, u"X"_qs, "9");
    adjustment(day9, u"S"_qs, "1"); // after the period

    const QStringList rows = runBalance();
    ASSERT_EQ(rows.size(), 4) << qPrintable(rows.join(u'\n'));
    EXPECT_EQ(rows[0], u"1/A/5 1 3 0 10 13"_qs);
    // The day's first row carries the stock before, its last the stock at the end.
    QStringList day7Ops;
    for (int i = 1; i < 4; ++i) {
        const QStringList fields = rows[i].split(u' ');
        day7Ops << fields[1];
        EXPECT_EQ(fields[0], u"1/A/7"_qs);
        EXPECT_EQ(fields[4], i == 1 ? u"13"_qs : u"0"_qs) << qPrintable(rows[i]);
        EXPECT_EQ(fields[5], i == 3 ? u"12"_qs : u"0"_qs) << qPrintable(rows[i]);
        if (fields[1] == u"0") {
            EXPECT_EQ(fields[2] + fields[3], u"00"_qs); // no quantity for an unknown type
        }
    }
    day7Ops.sort();
    EXPECT_EQ(day7Ops, (QStringList{u"0"_qs, u"2"_qs, u"777"_qs}));
}

TEST_F(InventoryBalanceTest, APositionAfterTheDayGivesNoStockBefore)
{
    addPosition(1, u"C"_qs, day9, "4", "1");
    shell::SelectionRanges::Produto2 = u"C"_qs;
    storePurchase(1, 10, day5, day5, {{u"C", "4"}});
    EXPECT_EQ(runBalance(), QStringList{u"1/C/5 1 4 0 0 4"_qs});
}

TEST_F(InventoryBalanceTest, ANewBalanceStartsFromAnEmptyWorkFile)
{
    storePurchase(1, 10, day9, day9, {{u"A", "3"}});
    EXPECT_EQ(runBalance(), QStringList{});
    // The rows of the balance before are gone.
    EXPECT_EQ(runBalance(true), QStringList{});
}

TEST_F(InventoryBalanceTest, ItemsWhoseSeriesDiffersInCaseOnlyBelongToTheirDocument)
{
    // The items' key ignores case: the document's items stay together under it.
    storeElsewhere(COMPRAS, [] {
        auto &com = COMPRAS.rec();
        com.CODIGOFILIAL = 1;
        com.FORNECE = 7;
        com.NUMERONOTAF = 10;
        com.SERIE = u"a"_qs;
        com.DATAEMISSAO = day5;
        com.DATAMOVIMENTO = day5;
    });
    storeElsewhere(MOVENTRA, [] {
        auto &move = MOVENTRA.rec();
        move.CODIGOFILIAL = 1;
        move.FORNECEDOR = 7;
        move.NUMERONOTAF = 10;
        move.SERIE = u"A"_qs;
        move.CODIGOPRODUTO = u"A"_qs;
        move.QUANTIDADE = rt::Decimal(3);
    });
    EXPECT_EQ(runBalance(), QStringList{u"1/A/5 1 3 0 10 13"_qs});
}

TEST_F(InventoryBalanceTest, EachDayTakesTheStockOfItsOwnPositionsOnly)
{
    addPosition(1, u"A"_qs, day7 + 1, "15", "2"); // the day after a position's day
    shell::SelectionRanges::Data1 = day3;
    shell::SelectionRanges::Data2 = day9;
    storePurchase(1, 10, day3 + 1, day3 + 1, {{u"A", "1"}}); // between two positions
    storePurchase(1, 11, day7, day7, {{u"A", "1"}});         // on a position's day
    storePurchase(1, 12, day9, day9, {{u"A", "1"}});         // after the last position
    EXPECT_EQ(runBalance(), (QStringList{u"1/A/4 1 1 0 10 13"_qs, u"1/A/7 1 1 0 13 12"_qs,
                                         u"1/A/9 1 1 0 15 15"_qs}));
}

// Live deliveries stand among the exits under an operation of their own; a code that
// differs in case only is the same product's day.
TEST_F(InventoryBalanceTest, DeliveriesAreListedAmongTheExitsUnderTheirOwnOperation)
{
    {
        data::FileUseGuard use{&PRODUTO};
        auto &pro = PRODUTO.rec();
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = u"A"_qs;
        ASSERT_TRUE(PRODUTO.get(pro.CHAVE_01));
        pro.CA = 4321;
        ASSERT_TRUE(PRODUTO.put()) << qPrintable(files::error());
    }
    const auto deliver = [](quint16 room, const QString &code, qint32 ca, qint32 quantity,
                            const QString &cancelled = {}) {
        storeElsewhere(EPI, [&] {
            auto &epi = EPI.rec();
            epi.CODIGOEMPRESA = 1;
            epi.MATRICULA = 2;
            epi.DATAENTREGA = day7;
            epi.CA = ca;
            epi.QUANTIDADE = quantity;
            epi.CODIGOFILIAL = room;
            epi.CODIGOPRODUTO = code;
            epi.CANCELADA = cancelled;
        });
    };
    exit(20, day7, {{u"A", "2"}});
    deliver(1, u"a"_qs, 0, 1);
    deliver(1, u"A"_qs, 0, 5, u"C"_qs); // cancelled
    deliver(2, u"A"_qs, 0, 6);          // another room
    deliver(0, {}, 4321, 3);            // older: its CA names A of room 1 alone
    const QStringList rows = runBalance();
    ASSERT_EQ(rows.size(), 3) << qPrintable(rows.join(u'\n'));
    QStringList ops;
    for (int i = 0; i < 3; ++i) {
        const QStringList fields = rows[i].split(u' ');
        ops << fields[1] + u':' + fields[3];
        EXPECT_EQ(fields[0].toUpper(), u"1/A/7"_qs);
        EXPECT_EQ(fields[4], i == 0 ? u"13"_qs : u"0"_qs) << qPrintable(rows[i]);
        EXPECT_EQ(fields[5], i == 2 ? u"12"_qs : u"0"_qs) << qPrintable(rows[i]);
    }
    ops.sort();
    EXPECT_EQ(ops, (QStringList{u"2:2"_qs, u"3:1"_qs, u"3:3"_qs}));
}

} // namespace

namespace {

// An opening heads its day as the change it makes: the 6 the room held before, 4 more
// entering to the opening's 10. The running balances add up: 6 + 4 + 3 = 13, 13 − 2 = 11.
TEST_F(InventoryBalanceTest, AnOpeningIsTheChangeItMakesFromTheStockBefore)
{
    shell::SelectionRanges::Data1 = day3;
    shell::SelectionRanges::Data2 = day9;
    shell::SelectionRanges::Produto1 = u"O"_qs;
    shell::SelectionRanges::Produto2 = u"O"_qs;
    addPosition(1, u"O"_qs, day3, "6", "1");
    addPosition(1, u"O"_qs, day3 + 1, "13", "2");
    addPosition(1, u"O"_qs, day7, "11", "2");
    storeElsewhere(ABERTURA, [] {
        auto &abe = ABERTURA.rec();
        abe.CODIGOFILIAL = 1;
        abe.CODIGOPRODUTO = u"O"_qs;
        abe.DATA = day3 + 1;
        abe.QUANTIDADE = rt::Decimal(10);
        abe.PRECOCUSTOMEDIO = rt::Decimal(2);
    });
    storePurchase(1, 10, day3 + 1, day3 + 1, {{u"O", "3"}});
    exit(20, day7, {{u"O", "2"}});
    EXPECT_EQ(runBalance(), (QStringList{u"1/O/4 950 4 0 6 0"_qs, u"1/O/4 1 3 0 0 13"_qs,
                                         u"1/O/7 2 0 2 13 11"_qs}));
}

} // namespace
