#include "NfeText.h"
#include "Patience.h"
#include "StockThroughWindows.h"
#include "WarningRecorder.h"

#include "inventory/CatalogueCopy.h"
#include "inventory/InventoryBalance.h"
#include "stock/BalanceRebuild.h"
#include "stock/RebuildLock.h"
#include "stock/RebuildWorkFolder.h"

#include "data/files/FILIAIS.h"
#include "platform/files/CreateRoots.h"
#include "platform/files/Files.h"
#include "platform/rt/Ini.h"
#include "platform/rt/OwnedTempFolder.h"
#include "ui/preview/PreviewWindow.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>

namespace {

const QString workerFolder = QStringLiteral("TREV_WALK_REBUILD_FOLDER");
const QString workerRoom = QStringLiteral("TREV_WALK_REBUILD_ROOM");
const QString workerFrom = QStringLiteral("TREV_WALK_REBUILD_FROM");
const QString workerTo = QStringLiteral("TREV_WALK_REBUILD_TO");
const QString workerKillAt = QStringLiteral("TREV_WALK_REBUILD_KILL_AT_PRODUCT");
const QString workerNote = QStringLiteral("rebuild-work-folder.txt");

// One invoice of one supplier with one item of W1 "LUVA NITRILICA", issued on `day`.
QByteArray gloveInvoice(quint32 number, int32_t day, const char *quantity, const char *price,
                        const char *value)
{
    QString xml = QString::fromUtf8(nfeInvoice(number, QStringLiteral("11222333000181"), 1));
    const QString item = QStringLiteral("<cProd>%1-1</cProd><xProd>ITEM 1</xProd><qCom>2</qCom>"
                                        "<vUnCom>1.50</vUnCom><vProd>3.00</vProd>")
                             .arg(number);
    EXPECT_TRUE(xml.contains(item));
    xml.replace(item, QStringLiteral("<cProd>W1</cProd><xProd>LUVA NITRILICA</xProd><qCom>%1"
                                     "</qCom><vUnCom>%2</vUnCom><vProd>%3</vProd>")
                          .arg(QLatin1StringView(quantity), QLatin1StringView(price),
                               QLatin1StringView(value)));
    EXPECT_TRUE(xml.contains(QStringLiteral("2024-03-15T")));
    xml.replace(QStringLiteral("2024-03-15T"),
                rt::toQDate(day).toString(QStringLiteral("yyyy-MM-dd")) + u'T');
    return xml.toUtf8();
}

} // namespace

// The killed run: this same program, started by the walk below on the walk's own data
// folder, takes the room's lock and work folder as the window's run does, notes where the
// folder is and kills itself once the product named by its count is written inside its
// (uncommitted) transaction.
TEST(StockWalkRebuildWorker, RebuildsARoomUntilKilled)
{
    const QString folder = qEnvironmentVariable(qPrintable(workerFolder));
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the killed rebuild of the stock walk";
    // The walk's folder is the data folder, as it is the parent's; the run's work files go
    // to its own folder.
    CurrentFolder current(folder);
    files::CreateRoot root(folder); // its missing files are made there, as in the parent
    rt::IniLocations::setUserFolder(folder);
    rt::IniLocations::setWorkingFolder(folder);
    for (files::DataFile *file : files::DataFile::all())
        if (file->nameKind() == files::NameKind::Variable && !file->label().startsWith(u"WORK"))
            file->setName(QDir(folder).filePath(file->label()));
    WarningRecorder recorder; // a message must not wait for a user
    rt::Context context;
    rt::ContextScope scope(context);
    const auto room = quint32(qEnvironmentVariableIntValue(qPrintable(workerRoom)));
    const int killAt = qEnvironmentVariableIntValue(qPrintable(workerKillAt));
    stock::RebuildLock lock;
    const QString station = stock::rebuildStation();
    ASSERT_TRUE(lock.acquire(room, station)) << qPrintable(lock.error());
    rt::OwnedTempFolder work(stock::rebuildWorkPrefix());
    ASSERT_TRUE(work.isValid());
    QFile note(QDir(folder).filePath(workerNote));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly) && note.write(work.path().toUtf8()) > 0);
    note.close();
    stock::BalanceRebuild run(room, qEnvironmentVariableIntValue(qPrintable(workerFrom)),
                              qEnvironmentVariableIntValue(qPrintable(workerTo)), work.path());
    run.sliceMillis = 0;
    run.heartbeat = [&lock] { return lock.beat(); };
    int products = 0;
    run.productWritten = [&](const QString &) {
        if (++products == killAt)
            std::raise(SIGKILL);
    };
    const bool done = QCoro::waitFor(run.run());
    QStringList shown;
    for (const win::Message &m : recorder.messages)
        shown << m.text;
    FAIL() << "the kill point was never reached: " << products << " products, "
           << (done ? "done" : "failed") << ' ' << qPrintable(shown.join(u'\n'));
}

namespace {

class StockWalkTest : public StockThroughWindowsTest
{
protected:
    void SetUp() override
    {
        StockThroughWindowsTest::SetUp();
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::FILIAIS.open());
        auto &fil = data::FILIAIS.rec();
        fil.clear();
        fil.CODIGOFILIAL = 2;
        fil.NOMEFILIAL = QStringLiteral("FILIAL NORTE");
        fil.SALDOCAIXA = 100; // its exits numbered apart from room 1's
        ASSERT_TRUE(data::FILIAIS.add());
        data::FILIAIS.close();
    }
    void TearDown() override
    {
        stock::RebuildLock::setClock(nullptr);
        shell::ShellGlobals::filialAtual = 1;
        StockThroughWindowsTest::TearDown();
    }

    // An exit of the working room dated today with one item typed in its form.
    void exitThroughForm(quint16 room, const QString &product, const QString &quantity)
    {
        const quint32 exit = addExit(rt::today(), {}, {}, room);
        rt::Context &typing = openItem(1, exit);
        win::FormPanel *item = form(itemProcedure, &typing);
        ASSERT_TRUE(item);
        retype(item, QStringLiteral("?MOVV:CODIGOPRODUTO"), product);
        retype(item, QStringLiteral("?MOVV:QUANTIDADE"), quantity);
        ASSERT_TRUE(press(item, QStringLiteral("?OK")));
        ASSERT_TRUE(harness.waitFor([&] { return itemAnswer == 1; }))
            << qPrintable(messageTexts().join(u'\n'));
    }

    // The rebuild of the room run in a child process killed partway; true when it was
    // killed, `workFolder` the work folder it left.
    bool killedRebuild(quint32 room, int32_t from, int32_t to, int killAtProduct,
                       QString &workFolder)
    {
        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(workerFolder, folder());
        env.insert(workerRoom, QString::number(room));
        env.insert(workerFrom, QString::number(from));
        env.insert(workerTo, QString::number(to));
        env.insert(workerKillAt, QString::number(killAtProduct));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=StockWalkRebuildWorker.*")});
        EXPECT_TRUE(process.waitForFinished(testing_patience::limit));
        const bool killed = process.exitStatus() == QProcess::CrashExit;
        EXPECT_TRUE(killed) << process.readAll().toStdString();
        QFile note(pathOf(workerNote));
        workFolder = note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()) : QString();
        return killed;
    }

    // "Copia o Cadastro de Produtos para outro Trevolandime" from room 1 to room 2.
    void copyThroughWindow()
    {
        bool ended = false;
        harness.start([&ended]() -> QCoro::Task<> {
            co_await inventory::Copia_PRODUTOS();
            ended = true;
        });
        ASSERT_NO_FATAL_FAILURE(typeEntries({{QStringLiteral("?Numero1"), QStringLiteral("1")},
                                             {QStringLiteral("?Numero2"), QStringLiteral("2")}}));
        ASSERT_TRUE(harness.click(harness.find<QPushButton>(QStringLiteral("?OkButton"))));
        ASSERT_TRUE(harness.waitFor([&] { return ended; }));
    }

    // The inventory balance of rooms 1 and 2 over the period, on its preview.
    void balancePreviewShot(int32_t from, int32_t to, const QString &name)
    {
        QImage page;
        ASSERT_NO_FATAL_FAILURE(page = balancePreview(from, to, 2));
        if (const QString shots = qEnvironmentVariable("TREV_SHOTS"); !shots.isEmpty())
            page.save(QDir(shots).filePath(name));
    }
};

// Invoices arrive out of date order, room 1's catalogue is copied to room 2 and room 2
// moves the same day, a rebuild of room 2 dies partway and runs again. Worked by hand:
//   Room 1, W1, bought 2 × 2.9717 on D2, then 6 × 7.155 on D1 (the day before):
//     D1: 6 at 42.93 / 6 = 7.155 → 7.16
//     D2: (6 × 7.16 + 5.9434) / 8 = 48.9034 / 8 = 6.1129 → 8 at 6.11
//   Exit of 1 today at the product's cost (the invoice of the later date, D2's 2.9717,
//   kept as 2.97, whatever the order they came in):
//     today: (8 × 6.11 − 2.97) / 7 = 45.91 / 7 = 6.5586 → 7 at 6.56
//   Copy to room 2 today: an opening of 7 at 6.56. Then an exit of 2 at 2.97 and a
//   delivery of 1 the same day, at the average the priced exit leaves:
//     today: (7 × 6.56 − 5.94) / 5 = 39.98 / 5 = 7.996 → 8.00, less 1 delivered → 4 at
//   8.00, the product's too, before and after the rebuild.
//   P1 and P2 (no movements, no average) open room 2 with their stocks, 30 and 10, at
//   their cost prices 12.50 and 4.00.
TEST_F(StockWalkTest, OutOfOrderInvoicesACopyMovedTheSameDayAndAKilledRebuildKeepTheFigures)
{
    const int32_t today = rt::today();
    const int32_t d1 = today - 20;
    const int32_t d2 = today - 19;
    const QString w1 = QStringLiteral("W1");

    ASSERT_NO_FATAL_FAILURE(importThroughWindow(
        written(QStringLiteral("nfe-2.xml"), gloveInvoice(2, d2, "2", "2.9717", "5.94"))));
    EXPECT_EQ(stored(w1), QStringLiteral("2.00 2.97"));
    ASSERT_NO_FATAL_FAILURE(importThroughWindow(
        written(QStringLiteral("nfe-1.xml"), gloveInvoice(1, d1, "6", "7.155", "42.93"))));
    EXPECT_EQ(positions(1, w1), (QStringList{shown(d1) + QStringLiteral(" 6.00 7.16"),
                                             shown(d2) + QStringLiteral(" 8.00 6.11")}));
    EXPECT_EQ(stored(w1), QStringLiteral("8.00 6.11"));

    ASSERT_NO_FATAL_FAILURE(exitThroughForm(1, w1, QStringLiteral("1")));
    const QStringList room1{shown(d1) + QStringLiteral(" 6.00 7.16"),
                            shown(d2) + QStringLiteral(" 8.00 6.11"),
                            shown(today) + QStringLiteral(" 7.00 6.56")};
    EXPECT_EQ(positions(1, w1), room1);
    EXPECT_EQ(stored(w1), QStringLiteral("7.00 6.56"));

    // The CA the delivery in room 2 asks for, carried by the copy.
    ASSERT_NO_FATAL_FAILURE(changeProduct(w1, [](data::ProdutoRecord &pro) { pro.CA = 4321; }));
    ASSERT_NO_FATAL_FAILURE(copyThroughWindow());
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_EQ(stored(w1, 2), QStringLiteral("7.00 6.56"));

    shell::ShellGlobals::filialAtual = 2;
    ASSERT_NO_FATAL_FAILURE(exitThroughForm(2, w1, QStringLiteral("2")));
    rt::Context &delivering = startDelivery(10, 1);
    win::FormPanel *delivery = form(deliveryProcedure, &delivering);
    ASSERT_TRUE(delivery);
    retype(delivery, QStringLiteral("?EPI:DATAENTREGA"), shown(today));
    retype(delivery, QStringLiteral("?EPI:CA"), QStringLiteral("4321"));
    retype(delivery, QStringLiteral("?EPI:QUANTIDADE"), QStringLiteral("1"));
    retype(delivery, QStringLiteral("?EPI:VALIDADE"), QStringLiteral("12"));
    ASSERT_TRUE(press(delivery, QStringLiteral("?OK")));
    ASSERT_TRUE(closed(delivering)) << qPrintable(messageTexts().join(u'\n'));
    EXPECT_EQ(deliveryAnswer, 1);
    const QStringList room2{QStringLiteral("P1 30.00 12.50"), QStringLiteral("P2 10.00 4.00"),
                            QStringLiteral("W1 4.00 8.00")};
    EXPECT_EQ(positions(2), room2);
    EXPECT_EQ(stored(w1, 2), QStringLiteral("4.00 8.00"));

    // The rebuild of room 2 dies inside its second product. Its lock's heartbeat is
    // fresh, but a run of this machine whose process is gone holds nothing: the window's
    // run takes over at once.
    QString deadWork;
    ASSERT_TRUE(killedRebuild(2, d1, today, 2, deadWork));
    ASSERT_FALSE(deadWork.isEmpty());
    EXPECT_TRUE(QDir(deadWork).exists());
    ASSERT_NO_FATAL_FAILURE(rebuildThroughWindow(d1, today, 2));
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_FALSE(QDir(deadWork).exists()); // the dead run's work folder went with its lock
    EXPECT_EQ(positions(2), room2);
    EXPECT_EQ(stored(w1, 2), QStringLiteral("4.00 8.00"));
    EXPECT_EQ(stored(QStringLiteral("P1"), 2), QStringLiteral("30.00 12.50"));

    // Room 1 rebuilt over the same period keeps its figures too.
    shell::ShellGlobals::filialAtual = 1;
    ASSERT_NO_FATAL_FAILURE(rebuildThroughWindow(d1, today, 1));
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_EQ(positions(1, w1), room1);
    EXPECT_EQ(stored(w1), QStringLiteral("7.00 6.56"));

    ASSERT_NO_FATAL_FAILURE(productListShot(QStringLiteral("ledger-walk-produtos-1.png")));
    shell::ShellGlobals::filialAtual = 2;
    ASSERT_NO_FATAL_FAILURE(productListShot(QStringLiteral("ledger-walk-produtos-2.png")));
    ASSERT_NO_FATAL_FAILURE(
        balancePreviewShot(d1, today, QStringLiteral("ledger-walk-balanco.png")));
}

} // namespace
