/*
 * Fills a data folder with products, positions, openings and movements, then runs the balance
 * rebuild of room 1 over it and states the result to expect. SetUp writes records straight into
 * the files instead of using the postings, so stocks and positions can disagree with the movements
 * on purpose. The writing helpers take a file, add to it and release it, leaving no use behind.
 * Tests may add further records before calling rebuild() and compare the files with the expected
 * lists, which hold only for the unchanged starting data.
 */
#pragma once

#include "StockFixture.h"
#include "StockRecords.h"

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/Audit.h"
#include "data/files/CANCELA1.h"
#include "data/files/COMPRAS.h"
#include "data/files/EPI.h"
#include "data/files/FILIAIS.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"

#include "stock/BalanceRebuild.h"

#include "platform/files/FileErrors.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// The files of a data folder the rebuild's child processes name.
inline const std::vector<files::DataFile *> &rebuildFolderFiles()
{
    // The pointers refer to the global file objects and own nothing; the list is built once, on
    // the first call.
    static const std::vector<files::DataFile *> files = {
        &data::PRODUTO,  &data::POSESTOK, &data::LASTLANC, &data::ACERTBAL, &data::EPI,
        &data::CANCELA1, &data::COMPRAS,  &data::MOVENTRA, &data::VENDAS,   &data::MOVVENDA,
        &data::FILIAIS,  &data::Audit,    &data::ABERTURA};
    return files;
}

// These two days lie just outside the period of 80003 to 80007: what is dated on them must not
// count as a movement of the run.
inline constexpr int32_t rebuildBefore = 80001;
inline constexpr int32_t rebuildAfter = 80009;

struct RebuildItem
{
    // The texts are not copied, so they must outlive the item; string literals do.
    const char *code;
    const char *quantity;
    bool cancelled = false;
    // Items cost 0 unless a test says otherwise, which is why the expected averages fall with each
    // purchase.
    const char *price = "0";
    bool invoice = false; // an NF-e's item: dated, as the import dates it
};

// Room 1, period day3..day7: positions before, in and after it, cancelled documents and
// items, an exit without consumer, adjustments both ways, loose units, a lower-case code.
class RebuildFixture : public StockFixture
{
protected:
    using FileUse = data::FileUse;
    void SetUp() override
    {
        StockFixture::SetUp();
        // The stored 999 is wrong on purpose. The rebuild has to arrive at 14 from the position of
        // 10 and the movements of the period.
        addProduct(1, "P1", 1, "999", "5.00", "4.00");
        addProduct(1, "ab", 12, "0", "0");
        addProduct(1, "P2", 1, "77", "0");
        addProduct(1, "P3", 1, "8", "0");
        addProduct(2, "P1", 1, "50", "0");
        addPosition(1, "P1", rebuildBefore, "10", "5.00", "4.00");
        addPosition(1, "P1", day5, "999", "1.00", "1.00"); // out of step: rebuilt
        addPosition(1, "P2", rebuildAfter, "77", "0");
        addOpening(1, "P2", rebuildAfter, "77", "0", "0");
        addPosition(1, "P3", day5, "8", "0");
        addOpening(1, "P3", day5, "8", "0", "0"); // no movement: the opening explains it
        addPosition(2, "P1", day5, "50", "0");

        // With packs of 12, "ab" gets 29.06 + 0.06 = 30.00 on this day. The cancelled 100 of P1
        // must not count.
        purchase(1, 1, day3, {{"P1", "5"}, {"P1", "100", true}, {"ab", "29.06"}, {"ab", "0.06"}});
        // Only the document is marked here, not its item, so the rebuild has to look at the
        // document to pass over these 50.
        purchase(1, 2, day3, {{"P1", "50"}}, true);
        purchase(1, 3, day5, {{"P2", "4"}});
        purchase(1, 4, rebuildAfter, {{"P1", "7"}});
        // Room 2 is outside the run: its stock stays at 50 despite this purchase.
        purchase(2, 5, day5, {{"P1", "3"}});
        exitOf(1, 0, 1, day5, {{"P1", "2"}, {"ab", "0.06"}}); // no consumer
        exitOf(1, 10, 2, day7, {{"P1", "1"}});
        // Dated on the day of the starting position, whose 10 already stands for everything up to
        // then, so these 6 are not taken off.
        exitOf(1, 10, 3, rebuildBefore, {{"P1", "6"}});
        exitOf(1, 10, 4, day7, {{"P1", "9"}}, true);
        adjustment(1, "P1", day7, "E", "3");
        adjustment(1, "P1", day5, "S", "1");
        adjustment(1, "P1", rebuildAfter, "E", "40");
        room(1, "CENTRAL");
        room(2, "FILIAL NORTE");
        ASSERT_TRUE(work.isValid());
    }

    // An opening alone, with its cost; the day's position is the test's.
    void addOpening(quint32 fil, const QString &code, int32_t day, const char *quantity,
                    const char *cost, const char *average)
    {
        // The average goes before the cost in the record, the other way round from this method's
        // parameters.
        writeOpening({fil, code, day, d(quantity), d(average), d(cost)});
    }

    void room(quint16 code, const char *name)
    {
        FileUse::take(data::FILIAIS);
        auto &fil = data::FILIAIS.rec();
        fil.clear();
        fil.CODIGOFILIAL = code;
        fil.NOMEFILIAL = name;
        // EXPECT rather than ASSERT in these helpers: an ASSERT would return at once and skip the
        // release below.
        EXPECT_TRUE(data::FILIAIS.add()) << qPrintable(files::error());
        FileUse::release(data::FILIAIS);
    }

    void purchase(quint32 fil, quint32 number, int32_t day, std::vector<RebuildItem> items,
                  bool cancelled = false)
    {
        FileUse::take(data::COMPRAS);
        FileUse::take(data::MOVENTRA);
        auto &com = data::COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = fil;
        com.FORNECE = 100;
        com.NUMERONOTAF = number;
        com.SERIE = "A";
        com.DATAMOVIMENTO = day;
        com.DATAEMISSAO = day;
        com.CANCELADA = cancelled ? "C" : "";
        EXPECT_TRUE(data::COMPRAS.add()) << qPrintable(files::error());
        for (const RebuildItem &item : items) {
            auto &move = data::MOVENTRA.rec();
            move.clear();
            move.CODIGOFILIAL = fil;
            move.FORNECEDOR = 100;
            move.NUMERONOTAF = number;
            move.SERIE = "A";
            move.CODIGOPRODUTO = item.code;
            move.QUANTIDADE = d(item.quantity);
            move.PRECOCUSTO = d(item.price);
            move.CANCELADA = item.cancelled ? "C" : "";
            // Other items carry no date of their own, so their day can come only from the document
            // they belong to.
            if (item.invoice) {
                move.DATAMOVIMENTO = day;
                move.DATAEMISSAO = day;
            }
            EXPECT_TRUE(data::MOVENTRA.add()) << qPrintable(files::error());
        }
        FileUse::release(data::MOVENTRA);
        FileUse::release(data::COMPRAS);
    }

    void exitOf(quint32 fil, quint32 consumer, quint32 number, int32_t day,
                std::vector<RebuildItem> items, bool cancelled = false)
    {
        FileUse::take(data::VENDAS);
        FileUse::take(data::MOVVENDA);
        auto &ven = data::VENDAS.rec();
        ven.clear();
        ven.CODIGOFILIAL = fil;
        ven.CODIGOCLIENTE = 10;
        // A consumer of 0 stands for none; such an exit still lowers the stock, as the 2 of P1 on
        // day5 show.
        ven.CODIGOVENDED = consumer;
        ven.NUMERONOTAF = number;
        ven.DATAMOVIMENTO = day;
        ven.DATAEMISSAO = day;
        ven.CANCELADA = cancelled ? "C" : "";
        EXPECT_TRUE(data::VENDAS.add()) << qPrintable(files::error());
        for (const RebuildItem &item : items) {
            auto &movv = data::MOVVENDA.rec();
            movv.clear();
            movv.CODIGOFILIAL = fil;
            movv.CODIGOCLIENTE = 10;
            movv.NUMERONOTAF = number;
            movv.CODIGOPRODUTO = item.code;
            movv.QUANTIDADE = d(item.quantity);
            movv.PRECO = d(item.price);
            movv.CANCELADA = item.cancelled ? "C" : "";
            EXPECT_TRUE(data::MOVVENDA.add()) << qPrintable(files::error());
        }
        FileUse::release(data::MOVVENDA);
        FileUse::release(data::VENDAS);
    }

    void adjustment(quint32 fil, const char *code, int32_t day, const char *type,
                    const char *quantity)
    {
        FileUse::take(data::ACERTBAL);
        auto &ace = data::ACERTBAL.rec();
        ace.clear();
        // Counts up from 1 within a test, so that no two adjustments share a sequence number.
        ace.SEQUENCIA = ++m_sequence;
        ace.CODIGOFILIAL = fil;
        ace.CODIGOPRODUTO = code;
        ace.DATAMOVIMENTO = day;
        // "E" adds to the stock and "S" takes from it: on day5 the 1 goes off P1, on day7 the 3 go
        // on.
        ace.TIPOMOVIMENTO = type;
        ace.QUANTIDADE = d(quantity);
        EXPECT_TRUE(data::ACERTBAL.add()) << qPrintable(files::error());
        FileUse::release(data::ACERTBAL);
    }

    // A run on the runner; `failure` gets the first message it showed.
    bool rebuild(QString *failure = nullptr, int sliceMillis = 50)
    {
        // Messages shown earlier in the test are counted first, so that only a message of this run
        // is reported. If the run showed none, the failure text is set to a null string.
        const qsizetype shown = recorder.messages.size();
        stock::BalanceRebuild run(1, day3, day7, work.path());
        run.sliceMillis = sliceMillis;
        const bool done = QCoro::waitFor(run.run());
        if (failure)
            *failure = recorder.messages.size() > shown ? recorder.messages[shown].text : QString();
        return done;
    }

    QStringList stocks()
    {
        // The order must match rebuiltStocks, which is compared by place.
        return {product(1, "P1").stock.toString(), product(1, "ab").stock.toString(),
                product(1, "P2").stock.toString(), product(1, "P3").stock.toString(),
                product(2, "P1").stock.toString()};
    }

    // The state one clean run leaves. P1 runs on from 10 at 5,00: + 5 at 0 gives 15 at
    // 50 / 15 = 3,33; − 2 − 1 at 0 gives 12 at 49,95 / 12 = 4,16; − 1 + 3 at 0 gives 14 at
    // 49,92 / 14 = 3,57; its cost price stays the 4,00 it started from, which purchases at 0
    // do not raise (the stored 1,00 out of step goes). P2's later position is an opening:
    // the carry stops there; P3's day is an opening.
    const QStringList rebuiltPositions = {
        "1/ab/80003 30.0000 0.00 0.00", "1/ab/80005 29.0600 0.00 0.00",
        "1/P1/80001 10.0000 5.00 4.00", "1/P1/80003 15.0000 3.33 4.00",
        "1/P1/80005 12.0000 4.16 4.00", "1/P1/80007 14.0000 3.57 4.00",
        "1/P2/80005 4.0000 0.00 0.00",  "1/P2/80009 77.0000 0.00 0.00",
        "1/P3/80005 8.0000 0.00 0.00",  "2/P1/80005 50.0000 0.00 0.00"};
    // P1 ends at 10 + 5 - 3 + 2 = 14; the 7 and 40 dated after the period are not added. P2 keeps
    // the 77 of its later opening, not the 4 of day5.
    const QStringList rebuiltStocks = {"14.0000", "29.0600", "77.0000", "8.0000", "50.0000"};

    // A delivery of the product to consumer 7 of department 1.
    void deliverProduct(quint32 fil, const QString &code, int32_t day, qint32 quantity)
    {
        FileUse::take(data::EPI);
        auto &epi = data::EPI.rec();
        epi.clear();
        epi.CODIGOEMPRESA = 1;
        epi.MATRICULA = 7;
        epi.DATAENTREGA = day;
        epi.QUANTIDADE = quantity;
        epi.CODIGOFILIAL = static_cast<quint16>(fil);
        epi.CODIGOPRODUTO = code;
        EXPECT_TRUE(data::EPI.add()) << qPrintable(files::error());
        FileUse::release(data::EPI);
    }

    // A copy of the data folder, made while nothing writes to it; kept until the test ends.
    QString copyOfFolder()
    {
        // Each copy gets a new empty folder, since QFile::copy refuses to overwrite a file. Only
        // plain files are listed, so subfolders are not copied.
        copies.push_back(std::make_unique<QTemporaryDir>());
        const QString to = copies.back()->path();
        for (const QString &name : QDir(folder()).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(QDir(folder()).filePath(name), QDir(to).filePath(name)));
        return to;
    }
    // A QTemporaryDir deletes its folder when destroyed, so the objects are kept here for the
    // paths handed out to stay valid.
    std::vector<std::unique_ptr<QTemporaryDir>> copies;

    // The folder given to the rebuild to work in, apart from the data folder; SetUp checks that it
    // could be created.
    QTemporaryDir work;
    quint32 m_sequence = 0;
};
