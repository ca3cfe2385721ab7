#pragma once

#include "BenchSupport.h"
#include "LedgerTwin.h"
#include "stock/ProductRebuildGuard.h"
#include "stock/PurchasePostings.h"

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/Audit.h"
#include "data/files/COMPRAS.h"
#include "data/files/FORNECE.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/triggers/FileTriggers.h"
#include "data/triggers/WriteGuard.h"
#include "platform/rt/Context.h"
#include "platform/win/Message.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdio>
#include <sqlite3.h>

// A purchase item of 2 at 6,00 posted by GravaCompraItem, and its hand-written twin on
// plain statements: one BEGIN IMMEDIATE ... COMMIT a posting with the item, the
// document's totals, the rebuild lock's look, the day's position by the day rule with the
// later days carried (LedgerTwin), the product with its compressed audit row and the
// posting date. What the posting benchmarks share.
namespace bench {

// The runs of a posting benchmark: Arg 0 and 1, three seconds each (a moment in a smoke
// run), timed in process CPU time beside the real time.
inline void postingRuns(benchmark::internal::Benchmark *b)
{
    b->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(smokeRun() ? 0.01 : 3)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

inline std::vector<files::DataFile *> purchasePostingFiles()
{
    return {&data::PRODUTO,  &data::POSESTOK, &data::LASTLANC, &data::COMPRAS,
            &data::MOVENTRA, &data::Audit,    &data::ABERTURA, &data::FORNECE};
}

// The purchase forms' side, holding their files open for a run of postings.
class PurchaseItemEngine
{
public:
    explicit PurchaseItemEngine(const QString &folder) : m_in(m_context)
    {
        for (auto *file : purchasePostingFiles())
            file->setName(folder + u'/' + file->label());
        data::installFileTriggers();
        stock::guardProductsDuringRebuild(); // as the program runs
        for (auto *file : held())
            data::FileUse::take(*file);
        // A posting's warning goes to the output: there is no screen to answer it.
        win::setMessageHook([](win::Message m) -> QCoro::Task<int> {
            fprintf(stderr, "%s: %s\n", qPrintable(m.caption), qPrintable(m.displayText()));
            co_return m.defaultAnswer();
        });
    }
    ~PurchaseItemEngine()
    {
        win::setMessageHook(nullptr);
        for (auto *file : held())
            data::FileUse::release(*file);
        data::removeFileTriggers();
        data::setWriteGuard(data::PRODUTO, {});
    }
    PurchaseItemEngine(const PurchaseItemEngine &) = delete;
    PurchaseItemEngine &operator=(const PurchaseItemEngine &) = delete;

    // The item form's part: the document (supplier 100, series "A", `number`), 2 at 6,00
    // of `code`, the product's new stock and cost price.
    static void prepareItem(const QString &code, quint32 number)
    {
        auto &com = data::COMPRAS.rec();
        com.CODIGOFILIAL = 1;
        com.FORNECE = 100;
        com.NUMERONOTAF = number;
        com.SERIE = "A";
        data::COMPRAS.watch();
        data::COMPRAS.get(com.CHAVE_01);
        auto &move = data::MOVENTRA.rec();
        move.clear();
        move.CODIGOFILIAL = 1;
        move.FORNECEDOR = 100;
        move.NUMERONOTAF = number;
        move.SERIE = "A";
        move.CODIGOPRODUTO = code;
        move.QUANTIDADE = 2;
        move.PRECOCUSTO = 6;
        move.VALORTOTAL = 12;
        com.VALORNOTAFISCAL += 12;
        com.VALORTOTALNF += 12;
        auto &pro = data::PRODUTO.rec();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = code;
        data::PRODUTO.watch();
        data::PRODUTO.get(pro.CHAVE_01);
        pro.ESTOQUEATUAL = pro.ESTOQUEATUAL.value() + 2;
        pro.PRECOCUSTO = 6;
    }
    static bool post() { return QCoro::waitFor(stock::GravaCompraItem(1)) == 0; }

private:
    // What the purchase item form holds: its items and the files it names.
    static std::vector<files::DataFile *> held()
    {
        return {&data::MOVENTRA, &data::COMPRAS,  &data::FORNECE,
                &data::LASTLANC, &data::POSESTOK, &data::PRODUTO};
    }

    rt::Context m_context;
    rt::ContextScope m_in;
};

// The same posting on its own connection to the folder's database.
class PurchaseItemTwin
{
public:
    explicit PurchaseItemTwin(const QString &folder)
    {
        m_db = openFolderDatabase(folder, "PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;");
        sqlite3_busy_timeout(m_db, 2000);
        m_ledger = std::make_unique<LedgerTwin>(m_db);
        m_begin = prepared(m_db, "BEGIN IMMEDIATE");
        m_commit = prepared(m_db, "COMMIT");
        m_rollback = prepared(m_db, "ROLLBACK");
        m_lock =
            prepared(m_db, "SELECT ESTACAO, BATIMENTO FROM RECONLCK WHERE CODIGOFILIAL = 1 AND "
                           "(CODIGOFILIAL<>0)");
        m_addItem = prepared(m_db, "INSERT INTO MOVENTRA(CODIGOFILIAL, FORNECEDOR, NUMERONOTAF, "
                                   "SERIE, CODIGOPRODUTO, QUANTIDADE, PRECOCUSTO, VALORTOTAL) "
                                   "VALUES(1, 100, ?2, 'A', ?1, 20000, 60000, 1200)");
        m_putDocument =
            prepared(m_db, "UPDATE COMPRAS SET VALORNOTAFISCAL = VALORNOTAFISCAL + 1200, "
                           "VALORTOTALNF = VALORTOTALNF + 1200, _changes = _changes + 1 "
                           "WHERE CODIGOFILIAL = 1 AND FORNECE = 100 AND NUMERONOTAF = ?1 "
                           "AND SERIE = 'A' COLLATE TREV_NOCASE AND (CODIGOFILIAL<>0 OR "
                           "FORNECE<>0 OR NUMERONOTAF<>0 OR SERIE<>'')");
        m_readProduct = prepared(m_db, "SELECT _position, ESTOQUEATUAL, PRECOCUSTOMEDIO, "
                                       "QUANTEMBALAGEM FROM PRODUTO WHERE CODIGOFILIAL = 1 AND "
                                       "CODIGOPRODUTO = ?1 AND (CODIGOFILIAL<>0 OR "
                                       "CODIGOPRODUTO<>'')");
        m_putProduct = prepared(m_db, "UPDATE PRODUTO SET ESTOQUEATUAL = ?2, PRECOCUSTOMEDIO = ?3, "
                                      "PRECOCUSTO = 600, _changes = _changes + 1 WHERE "
                                      "_position = ?1");
        m_lastAudit =
            prepared(m_db, "SELECT InternalNumber FROM Audit ORDER BY InternalNumber DESC LIMIT 1");
        m_addAudit = prepared(m_db, "INSERT INTO Audit(InternalNumber, COMPRESSIONFLAG, FileName, "
                                    "Date, Time, User, STATION, Operation, SearchKey, "
                                    "StoredRecord) VALUES(?1, 1, 'PRODUTO', ?4, 0, 1, "
                                    "'ESTACAO', 'AL', ?2, ?3)");
        m_readDate = prepared(m_db, "SELECT _position FROM LASTLANC WHERE ULTIMAATUALIZACAO = ?1 "
                                    "AND (ULTIMAATUALIZACAO<>0)");
        m_addDate = prepared(m_db, "INSERT INTO LASTLANC(ULTIMAATUALIZACAO) VALUES(?1)");
        m_putDate =
            prepared(m_db, "UPDATE LASTLANC SET _changes = _changes + 1 WHERE _position = ?1");
    }
    ~PurchaseItemTwin()
    {
        m_ledger.reset();
        for (auto *s :
             {m_begin, m_commit, m_rollback, m_lock, m_addItem, m_putDocument, m_readProduct,
              m_putProduct, m_lastAudit, m_addAudit, m_readDate, m_addDate, m_putDate})
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    PurchaseItemTwin(const PurchaseItemTwin &) = delete;
    PurchaseItemTwin &operator=(const PurchaseItemTwin &) = delete;

    // 2 at 6,00 of `code` on document `number` dated `day`; `image` is the product's
    // record image the audit row keeps. False when a step failed (rolled back).
    bool post(const QByteArray &code, int32_t day, quint32 number, const QByteArray &image)
    {
        if (!run(m_begin))
            return false;
        if (steps(code, day, number, image) && run(m_commit))
            return true;
        run(m_rollback);
        return false;
    }

    sqlite3 *db() const { return m_db; }

private:
    static bool run(sqlite3_stmt *s)
    {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    bool steps(const QByteArray &code, int32_t day, quint32 number, const QByteArray &image)
    {
        if (!run(m_lock))
            return false;
        sqlite3_bind_text(m_addItem, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_int64(m_addItem, 2, number);
        sqlite3_bind_int64(m_putDocument, 1, number);
        if (!run(m_addItem) || !run(m_putDocument))
            return false;
        sqlite3_bind_text(m_readProduct, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        if (sqlite3_step(m_readProduct) != SQLITE_ROW) {
            sqlite3_reset(m_readProduct);
            return false;
        }
        TwinMovement m;
        m.product = code;
        m.day = day;
        m.quantity = 2 * quantityScale;
        m.value = __int128(12) * valueScale;
        m.costPrice = 6 * averageScale;
        m.costBefore = 5 * averageScale; // as every product of the folder is made
        const int64_t productAt = sqlite3_column_int64(m_readProduct, 0);
        m.packageSize = sqlite3_column_int64(m_readProduct, 3);
        m.productAverage = sqlite3_column_int64(m_readProduct, 2);
        const int64_t stockBefore = sqlite3_column_int64(m_readProduct, 1);
        sqlite3_reset(m_readProduct);
        const auto stock = PackageSum(m.packageSize).add(stockBefore, m.quantity, 1);
        if (!stock)
            return false;
        m.stockAfter = *stock;
        const auto latest = m_ledger->post(m);
        if (!latest)
            return false;
        sqlite3_bind_int64(m_putProduct, 1, productAt);
        sqlite3_bind_int64(m_putProduct, 2, m.stockAfter);
        sqlite3_bind_int64(m_putProduct, 3, latest->average);
        return run(m_putProduct) && audit(code, day, image) && postingDate(day);
    }

    // The product's image, compressed, under the next audit number.
    bool audit(const QByteArray &code, int32_t day, const QByteArray &image)
    {
        const QByteArray packed = compressedImage(image);
        sqlite3_step(m_lastAudit);
        const int64_t number = sqlite3_column_int64(m_lastAudit, 0) + 1;
        sqlite3_reset(m_lastAudit);
        sqlite3_bind_int64(m_addAudit, 1, number);
        sqlite3_bind_text(m_addAudit, 2, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_blob(m_addAudit, 3, packed.constData(), int(packed.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_addAudit, 4, day);
        return run(m_addAudit);
    }

    bool postingDate(int32_t day)
    {
        sqlite3_bind_int(m_readDate, 1, day);
        if (sqlite3_step(m_readDate) == SQLITE_ROW) {
            const int64_t at = sqlite3_column_int64(m_readDate, 0);
            sqlite3_reset(m_readDate);
            sqlite3_bind_int64(m_putDate, 1, at);
            return run(m_putDate);
        }
        sqlite3_reset(m_readDate);
        sqlite3_bind_int(m_addDate, 1, day);
        return run(m_addDate);
    }

    sqlite3 *m_db = nullptr;
    std::unique_ptr<LedgerTwin> m_ledger;
    sqlite3_stmt *m_begin = nullptr, *m_commit = nullptr, *m_rollback = nullptr, *m_lock = nullptr,
                 *m_addItem = nullptr, *m_putDocument = nullptr, *m_readProduct = nullptr,
                 *m_putProduct = nullptr, *m_lastAudit = nullptr, *m_addAudit = nullptr,
                 *m_readDate = nullptr, *m_addDate = nullptr, *m_putDate = nullptr;
};

// A product's stock and average and every position of it (balance, average, cost and
// day sums), as one text with the day of each: what both sides must leave alike.
inline QByteArray ledgerOf(sqlite3 *db, const QByteArray &code)
{
    sqlite3_stmt *s = prepared(
        db, "SELECT 'product', ESTOQUEATUAL, PRECOCUSTOMEDIO, PRECOCUSTO, '', '', '', '' FROM "
            "PRODUTO WHERE CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 UNION ALL SELECT * FROM "
            "(SELECT ULTIMAATUALIZACAO, SALDO, PRECOCUSTOMEDIO, PRECOCUSTO, ENTRADAS, SAIDAS, "
            "SAIDASMEDIO, VALORENTRADAS || '/' || VALORSAIDAS FROM POSESTOK WHERE CODIGOFILIAL = "
            "1 AND CODIGOPRODUTO = ?1 ORDER BY ULTIMAATUALIZACAO)");
    sqlite3_bind_text(s, 1, code.constData(), int(code.size()), SQLITE_STATIC);
    QByteArray text;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            text += QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, c))) + ' ';
        text += "| ";
    }
    sqlite3_finalize(s);
    return text;
}

// The twin posts its item to a product left alike so far to the one the engine posted to:
// both must leave the same ledger, or the figures compare different work. Empty when alike.
inline QByteArray twinDisagreement(PurchaseItemTwin &twin, const QByteArray &engineCode,
                                   const QByteArray &twinCode, int32_t day, quint32 number,
                                   const QByteArray &image)
{
    if (!twin.post(twinCode, day, number, image))
        return "raw posting failed";
    const QByteArray engineLedger = ledgerOf(twin.db(), engineCode);
    const QByteArray twinLedger = ledgerOf(twin.db(), twinCode);
    if (engineLedger.isEmpty() || engineLedger != twinLedger)
        return "engine and raw differ: " + engineLedger + "/ " + twinLedger;
    return {};
}

} // namespace bench
