/*
 * Runs two copies of the test program against one data folder, posting purchases and exits of one
 * product, to check that no item is lost, doubled or half written. SetUp stores the product, its
 * opening position and one purchase and one exit header for each worker. startWorker then launches
 * this executable again with a filter and TREV_ variables that turn the StockWorker test, skipped
 * in a normal run, into the posting loop. Items travel through the shared record buffers, so each
 * record is read and filled before its posting call. Afterwards the parent compares stock, day
 * position, average, audit entries and row counts with its own calculation.
 */
#include "MovementFixture.h"
#include "Patience.h"

#include "stock/CalculaEstoque.h"
#include "stock/ExitPostings.h"
#include "stock/PurchasePostings.h"

#include "data/FileUse.h"
#include "data/audit/AuditCompression.h"
#include "data/audit/AuditIdentity.h"
#include "data/files/ABERTURA.h"
#include "data/files/Audit.h"
#include "data/files/CANCELA1.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/triggers/FileTriggers.h"

#include "platform/files/FileErrors.h"
#include "platform/files/NoCaseCollation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <sqlite3.h>

using namespace data;

namespace {

// Must stay even: the worker posts purchases at even i and exits at odd i, and the expected stock
// below counts postingsPerWorker / 2 of each kind.
constexpr int postingsPerWorker = 200;

// What each worker posts: its own documents, and quantities that tell, by the stock's
// step, which worker committed which kind of item.
struct WorkerPlan
{
    // Multiplied by the price as it stands: 1 × 5.25 = 5.25 for worker 1, 2 × 6.125 = 12.25 for
    // worker 2.
    const char *purchaseQuantity;
    const char *purchasePrice;
    const char *exitQuantity;
    const char *exitPrice;
};
// Indexed by worker id minus one. The four quantities must differ, because the replay recognises
// an item only by the stock it leads to. The kill test also repeats the first purchase as literals
// (one unit of stock, 5.25 of value), so a change here has to be made there too.
const WorkerPlan plans[] = {{"1", "5.2500", "0.05", "5.00"}, {"2", "6.1250", "0.07", "4.00"}};

rt::Decimal dec(const char *text)
{
    return rt::Decimal::parse(std::string_view(text)).value();
}

// The worker is a plain TEST without MovementFixture, so it has to point the files at the parent's
// folder itself, before it takes the first of them. The casts give the braces one element type.
void setFileNames(const QString &folder)
{
    for (auto *file :
         {static_cast<files::DataFile *>(&PRODUTO), static_cast<files::DataFile *>(&POSESTOK),
          static_cast<files::DataFile *>(&LASTLANC), static_cast<files::DataFile *>(&COMPRAS),
          static_cast<files::DataFile *>(&MOVENTRA), static_cast<files::DataFile *>(&VENDAS),
          static_cast<files::DataFile *>(&MOVVENDA), static_cast<files::DataFile *>(&FILIAIS),
          static_cast<files::DataFile *>(&CANCELA1), static_cast<files::DataFile *>(&Audit),
          static_cast<files::DataFile *>(&ABERTURA)})
        file->setName(folder + u'/' + file->label());
}

// Reads `file` by `key` watched, trying again while the other process holds the lock.
bool readWatched(files::DataFile &file, const files::Key &key)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Repeated before each get, so that a read that succeeds on a later attempt is a watched
        // one as well.
        file.watch();
        if (file.get(key))
            return true;
        // Only a lock is worth another attempt; with a different error, such as a missing record,
        // the answer would stay the same.
        if (files::errorCode() != files::FileLocked)
            return false;
    }
    return false;
}

// One item as its form posts it: product read watched, new stock computed, posted;
// after 2 (or a lock not obtained) the user reads again and posts again.
template <class Post> int postAsAUser(const char *operation, const rt::Decimal &quantity, Post post)
{
    // The new stock is put into this shared buffer before post() runs; the posting call gets no
    // item as an argument. Returns the number of attempts used, so 1 means the first posting
    // succeeded, or -1 when the product can't be read or 200 attempts were not enough.
    auto &pro = PRODUTO.rec();
    for (int attempt = 1; attempt <= 200; ++attempt) {
        pro.CODIGOFILIAL = 1;
        pro.CODIGOPRODUTO = "P1";
        if (!readWatched(PRODUTO, pro.CHAVE_01))
            return -1;
        // Replaces the stock just read with the computed one. A refused posting therefore needs
        // the fresh read at the top of the loop: computing again from this buffer would apply the
        // quantity twice, and the other worker's committed items would be missing.
        pro.ESTOQUEATUAL = *stock::CalculaEstoque(
            QString::fromLatin1(operation), rt::Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM)),
            quantity, pro.ESTOQUEATUAL);
        if (QCoro::waitFor(post()) == 0)
            return attempt;
    }
    return -1;
}

// The worker: this same program, started by the tests below as another station.
TEST(StockWorker, PostsPurchaseAndExitItems)
{
    const QString folder = qEnvironmentVariable("TREV_STOCK_WORKER_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as a worker of the two-process posting tests";
    const int id = qEnvironmentVariableIntValue("TREV_STOCK_WORKER_ID");
    const int count = qEnvironmentVariableIntValue("TREV_STOCK_WORKER_POSTINGS");
    const bool purchasesOnly = qEnvironmentVariableIsSet("TREV_STOCK_WORKER_PURCHASES_ONLY");
    // The id has to be 1 or 2; it also serves as the document number, which keeps each worker on
    // its own headers.
    const WorkerPlan &plan = plans[id - 1];
    setFileNames(folder);
    installFileTriggers();
    AuditIdentity::setStationSource([id] { return QStringLiteral("ESTACAO-%1").arg(id); });
    WarningRecorder recorder; // a warning must not wait for a user
    rt::Context context;
    rt::ContextScope scope(context);
    for (auto *file :
         {static_cast<files::DataFile *>(&COMPRAS), static_cast<files::DataFile *>(&MOVENTRA),
          static_cast<files::DataFile *>(&VENDAS), static_cast<files::DataFile *>(&MOVVENDA),
          static_cast<files::DataFile *>(&PRODUTO)})
        FileUse::take(*file);

    auto &com = COMPRAS.rec();
    auto &ven = VENDAS.rec();
    int retries = 0;
    for (int i = 0; i < count; ++i) {
        // A mixed run of 200 gives 100 purchases and 100 exits, while a purchases-only run never
        // reaches the exit branch.
        const bool purchase = purchasesOnly || i % 2 == 0;
        if (purchase) {
            com.CODIGOFILIAL = 1;
            com.FORNECE = 100;
            com.NUMERONOTAF = static_cast<quint32>(id);
            com.SERIE = "A";
            ASSERT_TRUE(readWatched(COMPRAS, com.CHAVE_01)) << qPrintable(files::error());
            auto &move = MOVENTRA.rec();
            move.clear();
            move.CODIGOFILIAL = 1;
            move.FORNECEDOR = 100;
            move.NUMERONOTAF = static_cast<quint32>(id);
            move.SERIE = "A";
            move.CODIGOPRODUTO = "P1";
            move.QUANTIDADE = dec(plan.purchaseQuantity);
            move.PRECOCUSTO = dec(plan.purchasePrice);
            move.VALORTOTAL = move.QUANTIDADE.value() * move.PRECOCUSTO.value();
            // The header was read again just above and its totals are raised here, once for each
            // item. Inside postAsAUser they would grow again with each retry.
            com.VALORNOTAFISCAL += move.VALORTOTAL.value();
            com.VALORTOTALNF += move.VALORTOTAL.value();
            const int attempts =
                postAsAUser("+", move.QUANTIDADE.value(), [] { return stock::GravaCompraItem(1); });
            ASSERT_GT(attempts, 0) << i;
            retries += attempts - 1;
        } else {
            // Same sequence as for a purchase: header read watched, item filled, totals raised,
            // then the product read and posted. The header must already exist, since SetUp creates
            // it and the worker only changes it.
            ven.CODIGOFILIAL = 1;
            ven.CODIGOCLIENTE = 10;
            ven.NUMERONOTAF = static_cast<quint32>(id);
            ven.SERIE = "U";
            ASSERT_TRUE(readWatched(VENDAS, ven.CHAVE_01)) << qPrintable(files::error());
            auto &movv = MOVVENDA.rec();
            movv.clear();
            movv.CODIGOFILIAL = 1;
            movv.CODIGOCLIENTE = 10;
            movv.NUMERONOTAF = static_cast<quint32>(id);
            movv.SERIE = "U";
            movv.CODIGOPRODUTO = "P1";
            movv.QUANTIDADE = dec(plan.exitQuantity);
            movv.PRECO = dec(plan.exitPrice);
            movv.VALORTOTAL = movv.QUANTIDADE.value() * movv.PRECO.value();
            ven.VALORNOTAFISCAL += movv.VALORTOTAL.value();
            ven.VALORTOTALNF += movv.VALORTOTAL.value();
            const int attempts =
                postAsAUser("-", movv.QUANTIDADE.value(), [] { return stock::GravaSaidaItem(1); });
            ASSERT_GT(attempts, 0) << i;
            retries += attempts - 1;
        }
        // Printed after the third item. The flush matters because stdout is a pipe here, and
        // buffered text would reach the parent much later.
        if (i == 2)
            std::fputs("worker-posting\n", stdout), std::fflush(stdout);
    }
    // The parent searches the output for this word and copies the rest of the line into its own
    // report.
    std::printf("retries %d\n", retries);
    removeFileTriggers();
}

class TwoProcessPostingTest : public MovementFixture
{
protected:
    // All headers carry day 7 while the opening position is of day 3, so the first committed item
    // has to open a day 7 position and the later ones have to share it.
    void SetUp() override
    {
        MovementFixture::SetUp();
        addProduct(1, "P1", 12, "1000", "5.00", "5.00");
        addPosition(1, "P1", day3, "1000", "5.00", "5.00");
        rt::Context setup;
        rt::ContextScope in(setup);
        for (int id = 1; id <= 2; ++id) {
            FileUse::take(COMPRAS);
            auto &com = COMPRAS.rec();
            com.clear();
            com.CODIGOFILIAL = 1;
            com.FORNECE = 100;
            com.NUMERONOTAF = static_cast<quint32>(id);
            com.SERIE = "A";
            com.DATAMOVIMENTO = day7;
            ASSERT_TRUE(COMPRAS.add());
            FileUse::release(COMPRAS);
            FileUse::take(VENDAS);
            auto &ven = VENDAS.rec();
            ven.clear();
            ven.CODIGOFILIAL = 1;
            ven.CODIGOCLIENTE = 10;
            ven.NUMERONOTAF = static_cast<quint32>(id);
            ven.SERIE = "U";
            ven.DATAMOVIMENTO = day7;
            ASSERT_TRUE(VENDAS.add());
            FileUse::release(VENDAS);
        }
    }

    // Returns without waiting for the worker, so two can run side by side. The caller must keep
    // the pointer until the process has finished, because destroying a QProcess kills it. The
    // merged channels put error text into the output that the parent prints on failure.
    std::unique_ptr<QProcess> startWorker(int id, int postings, bool purchasesOnly = false)
    {
        auto process = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TREV_STOCK_WORKER_FOLDER"), folder());
        env.insert(QStringLiteral("TREV_STOCK_WORKER_ID"), QString::number(id));
        env.insert(QStringLiteral("TREV_STOCK_WORKER_POSTINGS"), QString::number(postings));
        if (purchasesOnly)
            env.insert(QStringLiteral("TREV_STOCK_WORKER_PURCHASES_ONLY"), QStringLiteral("1"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=StockWorker.*")});
        return process;
    }

    // The product's audited images of updates, in the order they were committed.
    std::vector<std::pair<rt::Decimal, rt::Decimal>> auditedStocks()
    {
        std::vector<std::pair<rt::Decimal, rt::Decimal>> out;
        rt::Context reader;
        rt::ContextScope in(reader);
        FileUse::take(Audit);
        auto &aud = Audit.rec();
        Audit.setKeyOrder(aud.BYINTNUMBER);
        // A record of its own, so that unpacking the images leaves the shared PRODUTO buffer
        // alone.
        ProdutoRecord image;
        while (Audit.next()) {
            if (!(aud.FILENAME == u"PRODUTO") || !(aud.OPERATION == u"AL"))
                continue;
            const auto bytes = inflateAuditImage(aud.STOREDRECORD.bytes(), 8000);
            EXPECT_TRUE(bytes.has_value());
            image.setImage(*bytes);
            // First the stock, second the average cost, as they stood after that update.
            out.emplace_back(image.ESTOQUEATUAL.value(), image.PRECOCUSTOMEDIO.value());
        }
        FileUse::release(Audit);
        return out;
    }

    // Asks SQLite directly, past the data classes. Several problem rows would be joined into one
    // text, and a statement that can't be prepared gives no row and an empty text, so both differ
    // from the expected "ok".
    QString integrity()
    {
        sqlite3 *db = nullptr;
        sqlite3_open(qPrintable(pathOf("trevolandime.db3")), &db);
        // SQLite knows a custom collation only on the connection where it was registered, and
        // can't check an index that uses it without it.
        files::registerNoCaseCollation(db);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        QString result;
        while (sqlite3_step(st) == SQLITE_ROW)
            result += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return result;
    }
};

// Checks the outcome twice: the final stock, which doesn't depend on the order of the items, and
// then each audited step, because the rounded average has to be followed in commit order.
TEST_F(TwoProcessPostingTest, StockAndAverageMatchAReplayOfTheCommittedItems)
{
    const int auditStart = auditEntries();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int id = 1; id <= 2; ++id)
        workers.push_back(startWorker(id, postingsPerWorker));
    for (auto &process : workers) {
        ASSERT_TRUE(process->waitForFinished(testing_patience::limit));
        const auto output = QString::fromLocal8Bit(process->readAll());
        EXPECT_EQ(process->exitCode(), 0) << qPrintable(output);
        // Exit code 0 alone is not enough: a worker that skipped its test would also end with 0,
        // but would report no passed test.
        EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test")) << qPrintable(output);
        const auto retries = output.indexOf(u"retries ");
        if (retries >= 0)
            std::printf("worker %s\n",
                        qPrintable(output.mid(retries, output.indexOf(u'\n', retries) - retries)));
    }

    // Final stock: the start plus every item, in package notation (size 12).
    rt::Decimal expected = dec("1000");
    for (const auto &plan : plans)
        for (int i = 0; i < postingsPerWorker / 2; ++i) {
            expected = *stock::CalculaEstoque(u"+", 12, dec(plan.purchaseQuantity), expected);
            expected = *stock::CalculaEstoque(u"-", 12, dec(plan.exitQuantity), expected);
        }
    const auto pro = product(1, "P1");
    EXPECT_EQ(pro.stock, expected);
    EXPECT_EQ(positions().size(), 2); // day 3 and the one record of day 7
    const auto day = position(1, "P1", day7);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->saldo, expected);
    EXPECT_EQ(day->average, pro.average);
    EXPECT_EQ(postingDates(), QList<int32_t>{day7});

    // Replay in commit order: each stock step names the worker and kind of its item.
    const auto steps = auditedStocks();
    // One product update for each item, 2 × 200 = 400. Refused attempts must leave no entry, or
    // the count would be higher.
    ASSERT_EQ(int(steps.size()), 2 * postingsPerWorker);
    rt::Decimal stockNow = dec("1000");
    rt::Decimal average = dec("5.00");
    // Opens at 1000 × 5.00 = 5000 and is never rounded itself; only the average taken from it is.
    rt::Decimal dayValue = stockNow * average;
    for (size_t k = 0; k < steps.size(); ++k) {
        bool matched = false;
        for (const auto &plan : plans) {
            for (bool entry : {true, false}) {
                const rt::Decimal q = dec(entry ? plan.purchaseQuantity : plan.exitQuantity);
                const rt::Decimal price = dec(entry ? plan.purchasePrice : plan.exitPrice);
                // Tries the four possible items on the stock reached so far; the one that gives
                // the audited stock is the item committed at this step.
                const auto next = *stock::CalculaEstoque(entry ? u"+" : u"-", 12, q, stockNow);
                // Once an item matched, stockNow has moved on, so the remaining candidates must be
                // passed over or one of them could be counted in the same step.
                if (matched || next != steps[k].first)
                    continue;
                matched = true;
                // Every item falls on day 7: the day's average comes from its start and
                // all its values so far, rounded once.
                dayValue += entry ? q * price : -(q * price);
                // Worker 1's purchase as first step gives 5005.25 / 1001 = 5.0002…, rounded to
                // 5.00. With no stock left or a negative value, the previous average stays.
                if (next > rt::Decimal() && !dayValue.isNegative())
                    average = (dayValue / next).rounded(2);
                stockNow = next;
            }
        }
        ASSERT_TRUE(matched) << "step " << k << ": " << qPrintable(steps[k].first.toString());
        ASSERT_EQ(steps[k].second, average) << "step " << k;
    }
    EXPECT_EQ(pro.average, average);

    // Both workers together: 2 × 100 purchases here and 2 × 100 exits below, which happens to
    // equal postingsPerWorker.
    EXPECT_EQ(dump(MOVENTRA, [] { return QString(); }).size(), postingsPerWorker);
    EXPECT_EQ(dump(MOVVENDA, [] { return QString(); }).size(), postingsPerWorker);
    // The replay already found 400 product updates, so this also shows that the items and headers
    // add no audit entries of their own.
    EXPECT_EQ(auditEntries(), auditStart + 2 * postingsPerWorker);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

// Worker 1 posts purchases only, so the number of item rows alone foretells stock, position, audit
// and header total. A posting cut in half would make one of them disagree.
TEST_F(TwoProcessPostingTest, KilledPostingProcessLeavesOnlyWholePostings)
{
    auto worker = startWorker(1, 100000, true);
    // The first output of any kind ends this wait, even the test library's own banner; the loop
    // below is what makes sure that items were committed.
    ASSERT_TRUE(worker->waitForReadyRead(testing_patience::limit));
    // Let it commit a good number of postings, then kill it in the middle of one.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < testing_patience::limit &&
           dump(MOVENTRA, [] { return QString(); }).size() < 30)
        QThread::msleep(50);
    worker->kill();
    // Counting may start only when the process is gone, since it could otherwise still commit
    // between two of the reads below.
    ASSERT_TRUE(worker->waitForFinished(testing_patience::limit));

    const int items = dump(MOVENTRA, [] { return QString(); }).size();
    ASSERT_GE(items, 30);
    const auto pro = product(1, "P1");
    // Each item adds 1 to the stock: 30 items give 1030, and a header total of 30 × 5.25 = 157.5
    // further down.
    EXPECT_EQ(pro.stock, dec("1000") + items);
    const auto day = position(1, "P1", day7);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->saldo, pro.stock);
    EXPECT_EQ(int(auditedStocks().size()), items);
    EXPECT_EQ(purchases()[0], QStringLiteral("1/100/1/A %1 %1 -")
                                  .arg((rt::Decimal(items) * dec("5.25")).rounded(2).toString()));
    EXPECT_EQ(postingDates(), QList<int32_t>{day7});
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

} // namespace
