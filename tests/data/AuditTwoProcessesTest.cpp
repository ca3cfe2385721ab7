/*
 * Checks that two processes writing PRODUTO at the same time leave one unbroken audit trail. The
 * fixture test creates Audit, then starts this same executable twice with a filter that selects
 * the worker test, passing the folder and a worker number in environment variables. Each worker
 * adds and then changes its products under its own CODIGOFILIAL, retrying while the folder is
 * locked. When both have ended, the parent reads the trail and checks its length, its numbering
 * and the order of operations for each key.
 */
#include "AuditFixture.h"
#include "Patience.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <map>

namespace {

using namespace data;

constexpr int productsPerProcess = 80;

// Retries a write that found the folder locked by the other process for too long.
template <class F> bool retrying(F write)
{
    // The limit of 50 attempts makes a lock that never clears fail the test instead of repeating
    // the write for ever.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (write())
            return true;
        // Only a locked folder is worth another try; with any other error the write is given up at
        // once.
        if (files::errorCode() != files::FileLocked)
            return false;
    }
    return false;
}

// The worker: run by the test below as a separate process of this same program.
TEST(AuditWorker, AddsAndUpdatesProducts)
{
    const auto folder = qEnvironmentVariable("TREV_AUDIT_WORKER_FOLDER");
    // In an ordinary run of the whole program the variable is unset, so the worker skips itself.
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the worker of AuditTwoProcessesTest";
    const int id = qEnvironmentVariableIntValue("TREV_AUDIT_WORKER_ID");
    PRODUTO.setName(folder + QStringLiteral("/PRODUTO"));
    Audit.setName(folder + QStringLiteral("/Audit"));
    installFileTriggers();
    rt::Context context;
    rt::ContextScope scope(context);
    ASSERT_TRUE(PRODUTO.open()) << files::error().toStdString();
    auto &pro = PRODUTO.rec();
    for (int i = 1; i <= productsPerProcess; ++i) {
        const QString codigo = QString::number(i);
        ASSERT_TRUE(retrying([&] {
            // The buffer is filled again on each attempt, so a retry does not depend on what the
            // failed add left in it.
            pro.clear();
            pro.CODIGOFILIAL = id;
            pro.CODIGOPRODUTO = codigo;
            pro.NOMEPRODUTO = "NOVO";
            return PRODUTO.add();
        })) << files::error().toStdString();
        ASSERT_TRUE(retrying([&] {
            pro.CODIGOFILIAL = id;
            pro.CODIGOPRODUTO = codigo;
            // The record is read again on each attempt, so the change is made to what is stored
            // now.
            if (!PRODUTO.get(pro.CHAVE_05))
                return false;
            pro.NOMEPRODUTO = "ALTERADO";
            return PRODUTO.put();
        })) << files::error().toStdString();
    }
    PRODUTO.close();
    removeFileTriggers();
}

using AuditTwoProcessesTest = AuditFixture;

TEST_F(AuditTwoProcessesTest, NumbersStayConsecutiveAndNoEntryIsLost)
{
    ASSERT_TRUE(Audit.create()); // as the start-up's opening would have
    PRODUTO.close();

    std::vector<std::unique_ptr<QProcess>> workers;
    for (int id = 1; id <= 2; ++id) {
        auto process = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TREV_AUDIT_WORKER_FOLDER"), folder());
        env.insert(QStringLiteral("TREV_AUDIT_WORKER_ID"), QString::number(id));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=AuditWorker.*")});
        workers.push_back(std::move(process));
    }
    // Both workers were started before the first wait, so their writes can overlap.
    for (auto &process : workers) {
        ASSERT_TRUE(process->waitForFinished(testing_patience::limit));
        const auto output = QString::fromLocal8Bit(process->readAll());
        EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
        // A skipped test also exits with 0, so the summary must show that the worker really ran
        // and passed.
        EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test")) << output.toStdString();
    }

    const auto all = entries();
    // 2 workers x 2 operations x 80 products = 320 entries.
    ASSERT_EQ(int(all.size()), 2 * 2 * productsPerProcess);
    std::map<QString, QStringList> byKey;
    for (int i = 0; i < int(all.size()); ++i) {
        EXPECT_EQ(all[i].number, i + 1);
        byKey[all[i].key] << all[i].operation;
    }
    // Both workers use the codes 1 to 80, so 160 keys come out only if the key also tells the two
    // CODIGOFILIAL values apart.
    EXPECT_EQ(int(byKey.size()), 2 * productsPerProcess);
    for (const auto &[key, ops] : byKey)
        EXPECT_EQ(ops, (QStringList{"IN", "AL"})) << key.toStdString();
}

} // namespace
