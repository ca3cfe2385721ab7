// A purchase item posted on the product's latest day (no later position: nothing carried)
// and one backdated 30 days on a product with one position a day (the 30 later positions
// closed again and rewritten), against a hand-written sqlite3 twin doing the same reads and
// rewrites: item, document, the day's opening and the positions around it, the day's sums,
// each later day, the product with its compressed audit row, the posting date. 2,000
// products of 60 daily positions; the rollback journal, synchronous=FULL on both sides.
#include "BenchSupport.h"
#include "stock/PurchasePostings.h"

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/Audit.h"
#include "data/files/COMPRAS.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/triggers/FileTriggers.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zlib.h>

namespace {

using namespace data;

constexpr int productCount = 2000;
constexpr int32_t firstDay = 80001;
constexpr int dayCount = 60;
constexpr int32_t latestDay = firstDay + dayCount - 1;
constexpr int32_t backdatedDay = latestDay - 30;
// The last two products are kept for the check that both sides post alike.
constexpr int half = (productCount - 2) / 2;

QString folder()
{
    return QDir::tempPath() + QStringLiteral("/trev_backdated_bench");
}

std::vector<files::DataFile *> postingFiles()
{
    return {&PRODUTO, &POSESTOK, &LASTLANC, &COMPRAS, &MOVENTRA, &Audit, &ABERTURA};
}

QString productCode(int i)
{
    return QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Each product bought 2 at 5,00 a day for 60 days; a purchase document on the latest day
// and one 30 days before it.
void prepareFolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    for (auto *file : postingFiles())
        file->setName(folder() + u'/' + file->label());
    rt::Context setup;
    rt::ContextScope in(setup);
    for (auto *file : postingFiles()) {
        file->create();
        file->open();
    }
    files::Transaction tx({&PRODUTO, &POSESTOK, &COMPRAS}, 5);
    auto &pro = PRODUTO.rec();
    auto &pose = POSESTOK.rec();
    for (int i = 0; i < productCount; ++i) {
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = productCode(i);
        pro.NOMEPRODUTO = QStringLiteral("PRODUTO %1").arg(i);
        pro.QUANTEMBALAGEM = 1;
        pro.ESTOQUEATUAL = 2 * dayCount;
        pro.PRECOCUSTO = 5;
        pro.PRECOCUSTOMEDIO = 5;
        PRODUTO.add();
        for (int d = 0; d < dayCount; ++d) {
            pose.clear();
            pose.CODIGOFILIAL = 1;
            pose.CODIGOPRODUTO = productCode(i);
            pose.ULTIMAATUALIZACAO = firstDay + d;
            pose.SALDO = 2 * (d + 1);
            pose.PRECOCUSTO = 5;
            pose.PRECOCUSTOMEDIO = 5;
            pose.ENTRADAS = 2;
            pose.VALORENTRADAS = 10;
            POSESTOK.add();
        }
    }
    auto &com = COMPRAS.rec();
    for (const int32_t day : {latestDay, backdatedDay}) {
        com.clear();
        com.CODIGOFILIAL = 1;
        com.FORNECE = 100;
        com.NUMERONOTAF = quint32(day);
        com.SERIE = "A";
        com.DATAMOVIMENTO = day;
        COMPRAS.add();
    }
    tx.commit();
    for (auto *file : postingFiles())
        file->close();
}

struct EngineSide
{
    EngineSide() : in(context)
    {
        for (auto *file : postingFiles())
            file->setName(folder() + u'/' + file->label());
        installFileTriggers();
        for (files::DataFile *file :
             std::initializer_list<files::DataFile *>{&COMPRAS, &MOVENTRA, &PRODUTO})
            FileUse::take(*file);
    }
    ~EngineSide()
    {
        for (files::DataFile *file :
             std::initializer_list<files::DataFile *>{&COMPRAS, &MOVENTRA, &PRODUTO})
            FileUse::release(*file);
        removeFileTriggers();
    }
    // The item form's part: the document of `day`, 2 at 6,00 of `code`, the new stock.
    static void prepareItem(const QString &code, int32_t day)
    {
        auto &com = COMPRAS.rec();
        com.CODIGOFILIAL = 1;
        com.FORNECE = 100;
        com.NUMERONOTAF = quint32(day);
        com.SERIE = "A";
        COMPRAS.watch();
        COMPRAS.get(com.CHAVE_01);
        auto &move = MOVENTRA.rec();
        move.clear();
        move.CODIGOFILIAL = 1;
        move.FORNECEDOR = 100;
        move.NUMERONOTAF = quint32(day);
        move.SERIE = "A";
        move.CODIGOPRODUTO = code;
        move.QUANTIDADE = 2;
        move.PRECOCUSTO = 6;
        move.VALORTOTAL = 12;
        com.VALORNOTAFISCAL += 12;
        com.VALORTOTALNF += 12;
        auto &pro = PRODUTO.rec();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = code;
        PRODUTO.watch();
        PRODUTO.get(pro.CHAVE_01);
        pro.ESTOQUEATUAL = pro.ESTOQUEATUAL.value() + 2;
        pro.PRECOCUSTO = 6;
    }

    rt::Context context;
    rt::ContextScope in;
};

void BM_EnginePosting(benchmark::State &state)
{
    const int32_t day = state.range(0) != 0 ? backdatedDay : latestDay;
    prepareFolder();
    EngineSide engine;
    int next = state.range(0) != 0 ? 0 : productCount / 2;
    for (auto _ : state) {
        state.PauseTiming();
        EngineSide::prepareItem(
            productCode(next++ % (productCount / 2) + (state.range(0) != 0 ? 0 : productCount / 2)),
            day);
        state.ResumeTiming();
        if (QCoro::waitFor(stock::GravaCompraItem(1)) != 0)
            state.SkipWithError("posting failed");
    }
    state.counters["postings/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Quantities and values as the fields store them: units of their last place.
constexpr qint64 q4 = 10000;     // DECIMAL(11,4)
constexpr qint64 v8 = 100000000; // DECIMAL(19,8)
constexpr qint64 a2 = 100;       // DECIMAL(11,2)

struct Raw
{
    Raw()
    {
        sqlite3_open(qPrintable(folder() + QStringLiteral("/trevolandime.db3")), &db);
        files::registerNoCaseCollation(db);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;", nullptr, nullptr,
                     nullptr);
        prepare(begin, "BEGIN IMMEDIATE");
        prepare(commit, "COMMIT");
        prepare(addItem, "INSERT INTO MOVENTRA(CODIGOFILIAL, FORNECEDOR, NUMERONOTAF, SERIE, "
                         "CODIGOPRODUTO, QUANTIDADE, PRECOCUSTO, VALORTOTAL) "
                         "VALUES(1, 100, ?2, 'A', ?1, 20000, 60000, 1200)");
        prepare(putDocument, "UPDATE COMPRAS SET VALORNOTAFISCAL = VALORNOTAFISCAL + 1200, "
                             "VALORTOTALNF = VALORTOTALNF + 1200, _changes = _changes + 1 "
                             "WHERE CODIGOFILIAL = 1 AND FORNECE = 100 AND NUMERONOTAF = ?1 "
                             "AND SERIE = 'A' COLLATE TREV_NOCASE");
        prepare(readProduct, "SELECT _position, ESTOQUEATUAL, PRECOCUSTOMEDIO FROM PRODUTO "
                             "WHERE CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1");
        prepare(readOpening, "SELECT QUANTIDADE, PRECOCUSTOMEDIO FROM ABERTURA WHERE "
                             "CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 COLLATE TREV_NOCASE AND "
                             "DATA = ?2");
        prepare(nextOpening, "SELECT DATA FROM ABERTURA WHERE CODIGOFILIAL = 1 AND "
                             "CODIGOPRODUTO = ?1 COLLATE TREV_NOCASE AND DATA > ?2 "
                             "ORDER BY DATA LIMIT 1");
        prepare(readBefore, "SELECT SALDO, PRECOCUSTOMEDIO FROM POSESTOK WHERE "
                            "CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 COLLATE TREV_NOCASE AND "
                            "ULTIMAATUALIZACAO < ?2 ORDER BY ULTIMAATUALIZACAO DESC LIMIT 1");
        prepare(readDay, "SELECT _position, ENTRADAS, VALORENTRADAS, SAIDAS, VALORSAIDAS, "
                         "SAIDASMEDIO FROM POSESTOK WHERE CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 "
                         "COLLATE TREV_NOCASE AND ULTIMAATUALIZACAO = ?2");
        prepare(putDay, "UPDATE POSESTOK SET SALDO = ?2, PRECOCUSTOMEDIO = ?3, PRECOCUSTO = 600, "
                        "ENTRADAS = ?4, VALORENTRADAS = ?5, _changes = _changes + 1 "
                        "WHERE _position = ?1");
        prepare(readLater, "SELECT _position, SALDO, PRECOCUSTOMEDIO, ENTRADAS, VALORENTRADAS, "
                           "SAIDAS, VALORSAIDAS, SAIDASMEDIO FROM POSESTOK WHERE CODIGOFILIAL = 1 "
                           "AND CODIGOPRODUTO = ?1 COLLATE TREV_NOCASE AND ULTIMAATUALIZACAO > ?2 "
                           "ORDER BY ULTIMAATUALIZACAO");
        prepare(putLater, "UPDATE POSESTOK SET SALDO = ?2, PRECOCUSTOMEDIO = ?3, "
                          "_changes = _changes + 1 WHERE _position = ?1");
        prepare(putProduct, "UPDATE PRODUTO SET ESTOQUEATUAL = ?2, PRECOCUSTOMEDIO = ?3, "
                            "PRECOCUSTO = 600, _changes = _changes + 1 WHERE _position = ?1");
        prepare(lastAudit, "SELECT InternalNumber FROM Audit ORDER BY InternalNumber DESC LIMIT 1");
        prepare(addAudit, "INSERT INTO Audit(InternalNumber, COMPRESSIONFLAG, FileName, Date, "
                          "Time, User, STATION, Operation, SearchKey, StoredRecord) "
                          "VALUES(?1, 1, 'PRODUTO', 80007, 0, 1, 'ESTACAO', 'AL', ?2, ?3)");
        prepare(readDate, "SELECT _position FROM LASTLANC WHERE ULTIMAATUALIZACAO = ?1");
        prepare(addDate, "INSERT INTO LASTLANC(ULTIMAATUALIZACAO) VALUES(?1)");
        prepare(putDate, "UPDATE LASTLANC SET _changes = _changes + 1 WHERE _position = ?1");
    }
    ~Raw()
    {
        for (auto *s : {begin, commit, addItem, putDocument, readProduct, readOpening, nextOpening,
                        readBefore, readDay, putDay, readLater, putLater, putProduct, lastAudit,
                        addAudit, readDate, addDate, putDate})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void prepare(sqlite3_stmt *&s, const char *sql)
    {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(db));
    }
    static bool run(sqlite3_stmt *s)
    {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    void bindKey(sqlite3_stmt *s, const QByteArray &code, int32_t day)
    {
        sqlite3_bind_text(s, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, day);
    }
    // The day rule: balance and average (units of 0,0001 and 0,01) from the start and sums.
    static std::pair<qint64, qint64> close(qint64 balance, qint64 average, qint64 in,
                                           qint64 inValue, qint64 out, qint64 outValue,
                                           qint64 atAverage)
    {
        const qint64 end = balance + in - out - atAverage;
        // Value in units of 10^-8: balance (10^-4) × average (10^-2) is 10^-6.
        const __int128 value = __int128(balance) * average * 100 + inValue - outValue -
                               __int128(atAverage) * average * 100;
        if (end <= 0 || value < 0)
            return {end, average};
        // value / end in units of 10^-4, rounded half away to 10^-2.
        const __int128 quotient = value * 100 / end; // 10^-8 / 10^-4 * 100 = 10^-2 * 100
        return {end, qint64((quotient + 50) / 100)};
    }

    bool post(const QByteArray &code, int32_t day, const QByteArray &image)
    {
        if (!run(begin))
            return false;
        sqlite3_bind_text(addItem, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_int(addItem, 2, day);
        run(addItem);
        sqlite3_bind_int(putDocument, 1, day);
        run(putDocument);
        sqlite3_bind_text(readProduct, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_step(readProduct);
        const qint64 productAt = sqlite3_column_int64(readProduct, 0);
        const qint64 stock = sqlite3_column_int64(readProduct, 1) + 2 * q4;
        sqlite3_reset(readProduct);
        bindKey(readOpening, code, day);
        run(readOpening); // none in this folder
        bindKey(readBefore, code, day);
        sqlite3_step(readBefore);
        qint64 balance = sqlite3_column_int64(readBefore, 0);
        qint64 average = sqlite3_column_int64(readBefore, 1);
        sqlite3_reset(readBefore);
        bindKey(readDay, code, day);
        sqlite3_step(readDay);
        const qint64 dayAt = sqlite3_column_int64(readDay, 0);
        const qint64 in = sqlite3_column_int64(readDay, 1) + 2 * q4;
        const qint64 inValue = sqlite3_column_int64(readDay, 2) + 12 * v8;
        const qint64 out = sqlite3_column_int64(readDay, 3);
        const qint64 outValue = sqlite3_column_int64(readDay, 4);
        const qint64 atAverage = sqlite3_column_int64(readDay, 5);
        sqlite3_reset(readDay);
        std::tie(balance, average) = close(balance, average, in, inValue, out, outValue, atAverage);
        sqlite3_bind_int64(putDay, 1, dayAt);
        sqlite3_bind_int64(putDay, 2, balance);
        sqlite3_bind_int64(putDay, 3, average);
        sqlite3_bind_int64(putDay, 4, in);
        sqlite3_bind_int64(putDay, 5, inValue);
        run(putDay);
        bindKey(readLater, code, day);
        bool looked = false;
        while (sqlite3_step(readLater) == SQLITE_ROW) {
            if (!looked) {
                bindKey(nextOpening, code, day);
                run(nextOpening); // none in this folder
                looked = true;
            }
            const auto [b, a] =
                close(balance, average, sqlite3_column_int64(readLater, 3),
                      sqlite3_column_int64(readLater, 4), sqlite3_column_int64(readLater, 5),
                      sqlite3_column_int64(readLater, 6), sqlite3_column_int64(readLater, 7));
            if (b != sqlite3_column_int64(readLater, 1) ||
                a != sqlite3_column_int64(readLater, 2)) {
                sqlite3_bind_int64(putLater, 1, sqlite3_column_int64(readLater, 0));
                sqlite3_bind_int64(putLater, 2, b);
                sqlite3_bind_int64(putLater, 3, a);
                run(putLater);
            }
            balance = b;
            average = a;
        }
        sqlite3_reset(readLater);
        sqlite3_bind_int64(putProduct, 1, productAt);
        sqlite3_bind_int64(putProduct, 2, stock);
        sqlite3_bind_int64(putProduct, 3, average);
        run(putProduct);
        uLongf size = compressBound(image.size());
        QByteArray packed(int(size), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                  reinterpret_cast<const Bytef *>(image.constData()), image.size(), 9);
        sqlite3_step(lastAudit);
        const qint64 number = sqlite3_column_int64(lastAudit, 0) + 1;
        sqlite3_reset(lastAudit);
        sqlite3_bind_int64(addAudit, 1, number);
        sqlite3_bind_text(addAudit, 2, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_blob(addAudit, 3, packed.constData(), int(size), SQLITE_STATIC);
        run(addAudit);
        sqlite3_bind_int(readDate, 1, day);
        if (sqlite3_step(readDate) == SQLITE_ROW) {
            const qint64 at = sqlite3_column_int64(readDate, 0);
            sqlite3_reset(readDate);
            sqlite3_bind_int64(putDate, 1, at);
            run(putDate);
        } else {
            sqlite3_reset(readDate);
            sqlite3_bind_int(addDate, 1, day);
            run(addDate);
        }
        return run(commit);
    }

    sqlite3 *db = nullptr;
    sqlite3_stmt *begin = nullptr, *commit = nullptr, *addItem = nullptr, *putDocument = nullptr,
                 *readProduct = nullptr, *readOpening = nullptr, *nextOpening = nullptr,
                 *readBefore = nullptr, *readDay = nullptr, *putDay = nullptr, *readLater = nullptr,
                 *putLater = nullptr, *putProduct = nullptr, *lastAudit = nullptr,
                 *addAudit = nullptr, *readDate = nullptr, *addDate = nullptr, *putDate = nullptr;
};

// Every position of a product, as one text.
QByteArray positionsOf(sqlite3 *db, const QByteArray &code)
{
    sqlite3_stmt *s = bench::prepared(db, "SELECT SALDO, PRECOCUSTOMEDIO FROM POSESTOK WHERE "
                                          "CODIGOFILIAL = 1 AND CODIGOPRODUTO = ?1 ORDER BY "
                                          "ULTIMAATUALIZACAO");
    sqlite3_bind_text(s, 1, code.constData(), int(code.size()), SQLITE_STATIC);
    QByteArray text;
    while (sqlite3_step(s) == SQLITE_ROW)
        text += QByteArray::number(sqlite3_column_int64(s, 0)) + '/' +
                QByteArray::number(sqlite3_column_int64(s, 1)) + ' ';
    sqlite3_finalize(s);
    return text;
}

void BM_RawStatements(benchmark::State &state)
{
    const int32_t day = state.range(0) != 0 ? backdatedDay : latestDay;
    prepareFolder();
    ProdutoRecord image;
    image.CODIGOFILIAL = 1;
    image.NOMEPRODUTO = "PRODUTO";
    const QByteArray bytes = image.image();
    // Both sides post the same item to two products alike so far: the same positions after.
    const QByteArray engineCode = productCode(productCount - 1).toUtf8();
    const QByteArray rawCode = productCode(productCount - 2).toUtf8();
    {
        EngineSide engine;
        EngineSide::prepareItem(QString::fromLatin1(engineCode), day);
        if (QCoro::waitFor(stock::GravaCompraItem(1)) != 0)
            state.SkipWithError("engine posting failed");
    }
    Raw raw;
    if (!raw.post(rawCode, day, bytes))
        state.SkipWithError("raw posting failed");
    const QByteArray enginePositions = positionsOf(raw.db, engineCode);
    if (enginePositions != positionsOf(raw.db, rawCode))
        state.SkipWithError(
            ("engine and raw differ: " + enginePositions + "/ " + positionsOf(raw.db, rawCode))
                .constData());
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray code =
            productCode(next++ % (productCount / 2) + (state.range(0) != 0 ? productCount / 4 : 0))
                .toUtf8();
        state.ResumeTiming();
        if (!raw.post(code, day, bytes))
            state.SkipWithError("raw posting failed");
    }
    state.counters["postings/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Arg 0: dated on the product's latest day; 1: backdated 30 days.
BENCHMARK(BM_EnginePosting)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3)
    ->UseRealTime();
BENCHMARK(BM_RawStatements)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3)
    ->UseRealTime();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
