// What the triggers cost a write: adding and updating products with their audit
// entries against the same writes without triggers, and a file whose trigger does
// nothing against the same file without one; postings (stock update, movement and
// audit entry in one transaction). Each figure has a twin written by hand on a
// connection set up as the engine's own (threading mode, page cache, rollback journal).
// The data folder holds 10,000 products.
#include "BenchSupport.h"
#include "data/audit/AuditCompression.h"
#include "data/audit/AuditSearchKey.h"
#include "data/audit/SaveAuditFile.h"
#include "data/files/Audit.h"
#include "data/files/GRUPO.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"
#include "data/triggers/FileTriggers.h"
#include "platform/files/Connection.h"
#include "platform/files/FileName.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <sqlite3.h>

namespace {

// The fill, the modulo that picks a product and the per-item rates share this count, so a product
// number taken modulo it always names a filled row.
const int productCount = bench::sized(10000, 300);

// The path is fixed, so only one Folder may live at a time: building a second would delete the
// files of the first.
QString benchFolder()
{
    return QDir::tempPath() + QStringLiteral("/trev_audit_bench");
}

// A fresh folder and a context of its own; `triggers` decides whether the files get them.
struct Folder
{
    explicit Folder(bool triggers)
    {
        // Leftovers of an earlier run go first; the benchmarks number their products from 0 and
        // count on empty tables.
        QDir(benchFolder()).removeRecursively();
        QDir().mkpath(benchFolder());
        data::PRODUTO.setName(benchFolder() + QStringLiteral("/PRODUTO"));
        data::GRUPO.setName(benchFolder() + QStringLiteral("/GRUPO"));
        data::Audit.setName(benchFolder() + QStringLiteral("/Audit"));
        // Both cases are set explicitly, so the outcome doesn't depend on what an earlier
        // benchmark left installed.
        if (triggers)
            data::installFileTriggers();
        else
            data::removeFileTriggers();
        context = std::make_unique<rt::Context>();
        scope = std::make_unique<rt::ContextScope>(*context);
        data::PRODUTO.create();
        data::PRODUTO.open();
        data::GRUPO.create();
        data::GRUPO.open();
        // Created with or without triggers, so both variants work on a folder with the same
        // tables.
        data::Audit.create();
        data::MOVENTRA.setName(benchFolder() + QStringLiteral("/MOVENTRA"));
        data::MOVENTRA.create();
        data::MOVENTRA.open();
    }
    // A connection of its own to the folder's database, for the hand-written twin.
    files::Connection &raw()
    {
        // Opened at the first call, when the constructor has already created the tables, and kept
        // for later calls. The hand-written statements reach GRUPO, MOVENTRA and Audit through it
        // too, so all four names must resolve to the same database.
        if (!m_raw)
            m_raw = files::Connection::open(files::FileName::resolve(data::PRODUTO.name()).database,
                                            false);
        return *m_raw;
    }
    ~Folder()
    {
        // The hand-written connection closes first, then the scope ends before the context it
        // refers to is destroyed. The files stay on disk until the next Folder clears them.
        m_raw.reset();
        scope.reset();
        context.reset();
        data::removeFileTriggers();
    }
    std::unique_ptr<rt::Context> context;
    std::unique_ptr<rt::ContextScope> scope;
    std::unique_ptr<files::Connection> m_raw;
};

// Steps a hand-written statement to its end; false on an error.
bool run(sqlite3_stmt *s)
{
    int rc;
    // Rows are dropped; only the final code counts. The reset lets the statement be bound again
    // for the next round, and rc is kept from the step so that the reset can't hide its error.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        ;
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

void bindText(sqlite3_stmt *s, int param, const QByteArray &text)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because callers pass
    // temporaries such as QByteArray::number(i).
    sqlite3_bind_text(s, param, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The search key as the table stores text: without trailing blanks.
QByteArray searchKeyOf(const QByteArray &image)
{
    // Both the stored entry and the lookup in rawPosting get their key here, so the two agree; a
    // key made of blanks alone ends up empty.
    QByteArray key = data::AuditSearchKey(image, u"PRODUTO").toUtf8();
    while (key.endsWith(' '))
        key.chop(1);
    return key;
}

// The product's columns as the hand-written twin reads them.
const char *const rawProductColumns =
    "SELECT _position,CODIGOFILIAL,CODIGOPRODUTO,CODIGOFORNE,SEQUENCIA,NOMEPRODUTO,COR,PESO,"
    "ESTAMPA,EMBALAGEM,SITUACAO,CA,Validade,IMAGEMDIR,CODIGO_BARRAS,ESTOQUEATUAL FROM PRODUTO ";
// The last condition leaves out rows whose branch is 0 and whose code is empty; BM_ReadProductsRaw
// applies the same one.
const char *const rawByCode = "WHERE CODIGOFILIAL=?1 AND CODIGOPRODUTO COLLATE TREV_NOCASE=?2 AND "
                              "(CODIGOFILIAL<>0 OR CODIGOPRODUTO<>'')";

// One row of rawProductColumns. The numbers passed to the column calls in read() are positions in
// that list, so a change to the list must be carried over here.
struct RawProduct
{
    // stock is a whole number of ten-thousandths: one unit is 10000, as rawPosting adds it.
    qint64 position = 0, filial = 0, stock = 0;
    QByteArray codigo, nome;
    QByteArray image; // laid out as the file's record, for the audit entry

    // The next row of `s` (reset at its end).
    bool read(sqlite3_stmt *s)
    {
        // An error ends the reading just like the last row. After the reset the next call starts
        // again at the first row, while a row that was found leaves the statement active, so a
        // caller wanting a single row resets it itself.
        if (sqlite3_step(s) != SQLITE_ROW) {
            sqlite3_reset(s);
            return false;
        }
        // Copies the text, since SQLite's pointer is valid only until the statement moves on or is
        // reset.
        const auto text = [&](int c) {
            return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                              sqlite3_column_bytes(s, c));
        };
        position = sqlite3_column_int64(s, 0);
        filial = sqlite3_column_int64(s, 1);
        codigo = text(2);
        nome = text(5);
        stock = sqlite3_column_int64(s, 15);
        const auto &layout = data::PRODUTO.layout();
        // Starting from blanks pads each text to its field's width. Only the three fields placed
        // below are filled; the others stay blank.
        image = QByteArray(layout.recordSize, ' ');
        const auto place = [&](const char *field, const QByteArray &bytes) {
            const auto &f = layout.fields[size_t(layout.fieldIndex(QString::fromLatin1(field)))];
            // Copies at most the field's size: a longer value is cut, a shorter one leaves the
            // blanks behind it.
            std::memcpy(image.data() + f.offset, bytes.constData(),
                        size_t(std::min<qsizetype>(f.size, bytes.size())));
        };
        // The branch goes in as a four-byte binary number in the machine's byte order, not as
        // digits.
        const quint32 filial32 = quint32(filial);
        place("CODIGOFILIAL", QByteArray(reinterpret_cast<const char *>(&filial32), 4));
        place("CODIGOPRODUTO", codigo);
        place("NOMEPRODUTO", nome);
        // These columns aren't used, but fetching them makes the twin pay for extracting them as
        // well.
        for (int c = 6; c <= 14; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        return true;
    }
};

// The audit entry a hand-written program would add: the next number, the compressed
// image, who, when and the search key.
bool rawAuditEntry(files::Connection &c, const RawProduct &product, const char *operation)
{
    // The highest number plus one, or 1 in an empty table. rawPosting calls this inside its
    // transaction, so no other writer can take the same number between this read and the insert.
    auto *last = c.prepare("SELECT InternalNumber FROM Audit ORDER BY InternalNumber DESC LIMIT 1");
    const qint64 number = sqlite3_step(last) == SQLITE_ROW ? sqlite3_column_int64(last, 0) + 1 : 1;
    sqlite3_reset(last);
    // Without a packed image no entry is written, and the false result makes rawPosting roll back
    // the whole posting.
    const auto packed = data::compressAuditImage(product.image, data::auditRecordLimit);
    if (!packed)
        return false;
    auto *add = c.prepare("INSERT INTO Audit(InternalNumber,COMPRESSIONFLAG,FileName,Date,Time,"
                          "User,STATION,PROCEDURENAME,Operation,SearchKey,StoredRecord) "
                          "VALUES(?1,1,'PRODUTO',?2,?3,1,'ESTACAO','',?4,?5,?6)");
    sqlite3_bind_int64(add, 1, number);
    sqlite3_bind_int64(add, 2, rt::today());
    sqlite3_bind_int64(add, 3, rt::clockNow());
    // No copy is made here: the operation is a string literal at both calls and outlives the
    // statement's run.
    sqlite3_bind_text(add, 4, operation, -1, SQLITE_STATIC);
    bindText(add, 5, searchKeyOf(product.image));
    sqlite3_bind_blob(add, 6, packed->constData(), int(packed->size()), SQLITE_TRANSIENT);
    return run(add);
}

// Codes are plain digits without padding, so key order is that of text: 0, 1, 10, 100 and so on.
// The record is cleared each turn so that no field of the previous product carries over.
void addProducts(int first, int count)
{
    auto &pro = data::PRODUTO.rec();
    for (int i = first; i < first + count; ++i) {
        pro.clear();
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QString::number(i);
        pro.NOMEPRODUTO = QStringLiteral("PRODUTO %1").arg(i);
        data::PRODUTO.add();
    }
}

// The starting products, in one transaction.
void fillProducts()
{
    files::Transaction tx({&data::PRODUTO}, 5);
    addProducts(0, productCount);
    tx.commit();
}

// Runs once without and once with triggers; the difference is what they cost an add. The file
// starts empty and next never repeats, so each add brings a new code.
void BM_AddProduct(benchmark::State &state)
{
    Folder folder(state.range(0) != 0);
    int next = 0;
    for (auto _ : state)
        addProducts(next++, 1);
}
// The iteration count is fixed because the file grows with each add: both variants and the
// hand-written twin then cover the same range of file sizes.
BENCHMARK(BM_AddProduct)->Arg(0)->Arg(1)->ArgName("triggers")->Iterations(bench::sized(500, 20));

void BM_UpdateProduct(benchmark::State &state)
{
    Folder folder(state.range(0) != 0);
    fillProducts();
    auto &pro = data::PRODUTO.rec();
    int i = 0;
    for (auto _ : state) {
        // The key fields are set anew each turn, since get() looks the record up by them and put()
        // then writes the record it found.
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = QString::number(i++ % productCount);
        data::PRODUTO.get(pro.CHAVE_05);
        // i has already moved on, so product 0 becomes "ALTERADO 1". The number keeps rising, so
        // each put has a new name to write.
        pro.NOMEPRODUTO = QStringLiteral("ALTERADO %1").arg(i);
        data::PRODUTO.put();
    }
}
BENCHMARK(BM_UpdateProduct)->Arg(0)->Arg(1)->ArgName("triggers")->Iterations(bench::sized(500, 20));

// A file whose trigger does nothing: what the engine's hooks cost an update.
void BM_UpdatePlainFile(benchmark::State &state)
{
    // The one record stays current after add(), so each put rewrites the same row without a new
    // lookup.
    Folder folder(state.range(0) != 0);
    auto &gru = data::GRUPO.rec();
    gru.clear();
    gru.CODIGOGRUPO = 1;
    data::GRUPO.add();
    int i = 0;
    for (auto _ : state) {
        gru.NOMEGRUPO = QStringLiteral("GRUPO %1").arg(++i);
        data::GRUPO.put();
    }
}
BENCHMARK(BM_UpdatePlainFile)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("triggers")
    ->Iterations(bench::sized(500, 20));

// There is no begin here, so SQLite commits each insert as a transaction of its own.
void BM_AddProductRaw(benchmark::State &state)
{
    Folder folder(false);
    auto &c = folder.raw();
    auto *add = c.prepare("INSERT INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO) "
                          "VALUES(1,?1,?2)");
    int next = 0;
    for (auto _ : state) {
        bindText(add, 1, QByteArray::number(next));
        // next rises only after its second use, so code and name carry the same number.
        bindText(add, 2, "PRODUTO " + QByteArray::number(next++));
        if (!run(add))
            state.SkipWithError("insert failed");
    }
}
BENCHMARK(BM_AddProductRaw)->Iterations(bench::sized(500, 20));

void BM_UpdateProductRaw(benchmark::State &state)
{
    Folder folder(false);
    fillProducts();
    auto &c = folder.raw();
    auto *get = c.prepare(QByteArray(rawProductColumns) + rawByCode);
    auto *update =
        c.prepare("UPDATE PRODUTO SET NOMEPRODUTO=?1,_changes=_changes+1 WHERE _position=?2");
    RawProduct product;
    int i = 0;
    for (auto _ : state) {
        // The transaction opens before the read, so the row can't change between lookup and
        // update.
        c.begin(5000);
        sqlite3_bind_int64(get, 1, 1);
        bindText(get, 2, QByteArray::number(i++ % productCount));
        if (!product.read(get))
            state.SkipWithError("not found");
        // A found row leaves the select active; resetting it ends the read and allows the next
        // binding.
        sqlite3_reset(get);
        bindText(update, 1, "ALTERADO " + QByteArray::number(i));
        sqlite3_bind_int64(update, 2, product.position);
        if (!run(update) || !c.commit())
            state.SkipWithError("update failed");
    }
}
BENCHMARK(BM_UpdateProductRaw)->Iterations(bench::sized(500, 20));

void BM_UpdatePlainFileRaw(benchmark::State &state)
{
    Folder folder(false);
    auto &c = folder.raw();
    c.exec("INSERT INTO GRUPO(CODIGOGRUPO) VALUES(1)");
    // Relies on the single row inserted above having _position 1, as the first of a fresh table.
    auto *get = c.prepare("SELECT _position,NOMEGRUPO FROM GRUPO WHERE _position=1");
    auto *update = c.prepare("UPDATE GRUPO SET NOMEGRUPO=?1,_changes=_changes+1 WHERE _position=1");
    int i = 0;
    for (auto _ : state) {
        c.begin(5000);
        // The values are dropped; the row is read only so that its cost counts.
        run(get);
        bindText(update, 1, "GRUPO " + QByteArray::number(++i));
        if (!run(update) || !c.commit())
            state.SkipWithError("update failed");
    }
}
BENCHMARK(BM_UpdatePlainFileRaw)->Iterations(bench::sized(500, 20));

// Postings: the stock of a product goes up, a movement records it and the audit trail
// gets its entry, in one transaction.
const int postingCount = bench::sized(10000, 100);

// No audit entry is written here: it comes from the installed triggers, so the folder must be
// built with them. An early return leaves the transaction uncommitted.
bool enginePosting(int i)
{
    auto &pro = data::PRODUTO.rec();
    auto &mov = data::MOVENTRA.rec();
    const auto code = QString::number(i % productCount);
    files::Transaction tx({&data::PRODUTO, &data::MOVENTRA, &data::Audit}, 5);
    pro.CODIGOFILIAL = 1;
    pro.CODIGOPRODUTO = code;
    if (!data::PRODUTO.get(pro.CHAVE_05))
        return false;
    pro.ESTOQUEATUAL = pro.ESTOQUEATUAL + rt::Decimal(1);
    if (!data::PRODUTO.put())
        return false;
    mov.clear();
    mov.CODIGOFILIAL = 1;
    mov.FORNECEDOR = 7;
    mov.NUMERONOTAF = 1000 + i;
    mov.SERIE = u"1";
    mov.CODIGOPRODUTO = code;
    mov.QUANTIDADE = rt::Decimal(1);
    // 1250 units at two decimals is 12.50; the twin writes the same price as a bare 1250, and the
    // quantity of 1 as 10000, at four decimals.
    mov.PRECOCUSTO = rt::Decimal::fromUnits(1250, 2);
    mov.VALORTOTAL = rt::Decimal::fromUnits(1250, 2);
    mov.DATAMOVIMENTO = rt::today();
    mov.DATAEMISSAO = rt::today();
    // The commit is reached only when the movement was added.
    return data::MOVENTRA.add() && tx.commit();
}

// The same posting by hand: the statements are the connection's cached ones.
bool rawPosting(files::Connection &c, int i)
{
    auto *get = c.prepare(QByteArray(rawProductColumns) + rawByCode);
    auto *latest = c.prepare("SELECT Operation FROM Audit WHERE SearchKey=?1 AND "
                             "FileName='PRODUTO' ORDER BY InternalNumber DESC LIMIT 1");
    auto *update =
        c.prepare("UPDATE PRODUTO SET ESTOQUEATUAL=?1,_changes=_changes+1 WHERE _position=?2");
    auto *move = c.prepare("INSERT INTO MOVENTRA(CODIGOFILIAL,FORNECEDOR,NUMERONOTAF,SERIE,"
                           "CODIGOPRODUTO,QUANTIDADE,PRECOCUSTO,VALORTOTAL,DATAMOVIMENTO,"
                           "DATAEMISSAO) VALUES(1,7,?1,'1',?2,10000,1250,1250,?3,?3)");
    RawProduct product;
    const auto code = QByteArray::number(i % productCount);
    // When the transaction can't begin there is nothing to roll back, so this returns at once.
    if (!c.begin(5000))
        return false;
    sqlite3_bind_int64(get, 1, 1);
    bindText(get, 2, code);
    bool ok = product.read(get);
    sqlite3_reset(get);
    // A reading entry first when the trail has none for this product.
    bindText(latest, 1, searchKeyOf(product.image));
    const bool known = sqlite3_step(latest) == SQLITE_ROW;
    sqlite3_reset(latest);
    // From here on ok guards each write, so nothing runs after a failure. A product already in the
    // trail skips this entry, so a posting adds one or two audit rows.
    ok = ok && (known || rawAuditEntry(c, product, "LE"));
    sqlite3_bind_int64(update, 1, product.stock + 10000);
    sqlite3_bind_int64(update, 2, product.position);
    ok = ok && run(update);
    // Takes the number after the reading entry, if one was just written, because the highest
    // number is read again. The image is the one read before the update.
    ok = ok && rawAuditEntry(c, product, "AL");
    sqlite3_bind_int64(move, 1, 1000 + i);
    bindText(move, 2, code);
    sqlite3_bind_int64(move, 3, rt::today());
    ok = ok && run(move);
    // Undoes the entries and the stock change together, so a failed posting leaves no part behind.
    if (!ok) {
        c.rollback();
        return false;
    }
    return c.commit();
}

void BM_Posting(benchmark::State &state)
{
    Folder folder(true);
    fillProducts();
    int i = 0;
    for (auto _ : state)
        if (!enginePosting(i++))
            state.SkipWithError("posting failed");
    // One item is one posting, so the reported item rate is postings per second.
    state.SetItemsProcessed(state.iterations());
}
// Wall-clock time is used because a commit's wait for the disk barely shows as processor time.
BENCHMARK(BM_Posting)->Unit(benchmark::kMillisecond)->Iterations(postingCount)->UseRealTime();

void BM_PostingRaw(benchmark::State &state)
{
    // Built with triggers like BM_Posting, so the products are filled the same way and both start
    // from the same trail.
    Folder folder(true);
    fillProducts();
    int i = 0;
    for (auto _ : state)
        if (!rawPosting(folder.raw(), i++))
            state.SkipWithError("posting failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostingRaw)->Unit(benchmark::kMillisecond)->Iterations(postingCount)->UseRealTime();

// Both in turn on the same folder, so that a disk shared with other work weighs on
// both alike: the rates and the engine's share of the raw rate.
void BM_PostingsInTurn(benchmark::State &state)
{
    Folder folder(true);
    fillProducts();
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, raw{};
    int i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // i rises twice a turn: the engine gets the even numbers and the twin the odd ones, so the
        // two never post to the same product within a turn.
        const bool engineOk = enginePosting(i++);
        // One reading ends the engine's share and starts the twin's, so no time between them is
        // lost.
        const auto middle = Clock::now();
        const bool rawOk = rawPosting(folder.raw(), i++);
        raw += Clock::now() - middle;
        engine += middle - start;
        if (!engineOk || !rawOk)
            state.SkipWithError("posting failed");
    }
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double n = double(state.iterations());
    state.counters["engine_per_s"] = n / seconds(engine);
    state.counters["raw_per_s"] = n / seconds(raw);
    // The count cancels out of the two rates, leaving raw time over engine time: 2 s raw against 4
    // s for the engine gives 0.5.
    state.counters["engine_share"] = seconds(raw) / seconds(engine);
}
// Each turn makes two postings, so half the count gives as many in all as the separate benchmarks.
BENCHMARK(BM_PostingsInTurn)->Unit(benchmark::kMillisecond)->Iterations(postingCount / 2);

// Reading in key order: the read hook of an audited file.
void BM_ReadProducts(benchmark::State &state)
{
    Folder folder(state.range(0) != 0);
    fillProducts();
    auto &pro = data::PRODUTO.rec();
    for (auto _ : state) {
        // Set again each turn so that reading restarts before the first record.
        data::PRODUTO.setKeyOrder(pro.CHAVE_05);
        int n = 0;
        while (data::PRODUTO.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * productCount);
}
BENCHMARK(BM_ReadProducts)->Arg(0)->Arg(1)->ArgName("triggers")->Unit(benchmark::kMillisecond);

void BM_ReadProductsRaw(benchmark::State &state)
{
    Folder folder(false);
    fillProducts();
    // Ordering ends with _position, so rows with equal keys still come in a fixed order.
    auto *all = folder.raw().prepare(QByteArray(rawProductColumns) +
                                     "WHERE (CODIGOFILIAL<>0 OR CODIGOPRODUTO<>'') ORDER BY "
                                     "CODIGOFILIAL, CODIGOPRODUTO COLLATE TREV_NOCASE, _position");
    RawProduct product;
    for (auto _ : state) {
        int n = 0;
        // read() resets the statement after the last row, so the next turn reads from the start
        // again.
        while (product.read(all))
            ++n;
        // Guards the rate below, which takes productCount rows a turn for granted.
        if (n != productCount)
            state.SkipWithError("different count");
    }
    state.SetItemsProcessed(state.iterations() * productCount);
}
BENCHMARK(BM_ReadProductsRaw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
