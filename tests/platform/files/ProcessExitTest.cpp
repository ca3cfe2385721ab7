#include "FilesFixture.h"
#include "Patience.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

using ProcessExitTest = FilesTest;

// Run by the test below as a separate process: ends with a file open in the main
// context, as a program closed without closing its files or ending its transaction does.
TEST(FilesExitWorker, ExitsWithAFileOpen)
{
    const auto folder = qEnvironmentVariable("TREV_FILES_EXIT_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the worker of ExitWithFileOpen";
    ITEM.setName(folder + u"/ITEM"_s);
    ASSERT_TRUE(ITEM.open()) << files::error().toStdString();
    auto &r = ITEM.rec();
    ITEM.watch();
    r.CODIGO = 1;
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    // And a transaction left open with a store in it.
    ASSERT_TRUE(files::logout(2, {&ITEM}));
    r.NOME = u"B"_s;
    ASSERT_TRUE(ITEM.put());
}

TEST_F(ProcessExitTest, ExitWithAFileOpenInTheMainContextIsClean)
{
    ASSERT_TRUE(addItem(1, u"A"_s));
    ITEM.close();
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TREV_FILES_EXIT_FOLDER"), folder());
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=FilesExitWorker.*")});
    ASSERT_TRUE(process.waitForFinished(testing_patience::limit));
    const auto output = QString::fromLocal8Bit(process.readAll());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test")) << output.toStdString();

    ASSERT_TRUE(ITEM.open());
    auto &r = ITEM.rec();
    r.CODIGO = 1;
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    EXPECT_EQ(r.NOME.clipped(), u"A"_s); // the open transaction went with the process
}

} // namespace
