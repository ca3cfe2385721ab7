#include "RebuildFixture.h"
#include "TinyDisk.h"

#include "shell/run/IndexWindow.h"
#include "stock/ReconstituiSaldos.h"

using RebuildFullDiskTest = RebuildFixture;

// The rebuild's work folder on a full disk: the run stops and says the disk is full.
TEST_F(RebuildFullDiskTest, AFullWorkFolderStopsTheRunNamingTheFullDisk)
{
    TinyDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    ASSERT_TRUE(disk.fill());
    const qsizetype shown = recorder.messages.size();
    stock::BalanceRebuild run(1, day3, day7, disk.path());
    run.sliceMillis = 0;
    EXPECT_FALSE(QCoro::waitFor(run.run()));
    ASSERT_GT(recorder.messages.size(), shown);
    const QString failure = recorder.messages[shown].text;
    EXPECT_TRUE(failure.contains(QStringLiteral("Disco ou pasta temporária cheio")))
        << qPrintable(failure);
}

// Gathered, but the disk fills before the work file's index is built: the build fails for
// real, and the run stops naming the full disk with no position, stock or average changed.
TEST_F(RebuildFullDiskTest, AWorkFileThatCannotBeIndexedOnAFullDiskChangesNothing)
{
    TinyDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const QStringList before = positions();
    const QStringList stocksBefore = stocks();
    const auto average = [this] { return product(1, QStringLiteral("P1")).average.toString(); };
    const QString averageBefore = average();
    bool filled = false;
    shell::run::indexBuildFault = [&](const QString &) {
        filled = disk.fill();
        return false; // the build itself meets the full disk
    };
    const qsizetype shown = recorder.messages.size();
    {
        stock::BalanceRebuild run(1, day3, day7, disk.path());
        run.sliceMillis = 0;
        EXPECT_FALSE(QCoro::waitFor(run.run()));
    }
    shell::run::indexBuildFault = {};
    ASSERT_TRUE(filled);
    ASSERT_EQ(recorder.messages.size(), shown + 1);
    EXPECT_EQ(recorder.messages[shown].text,
              QStringLiteral("Não foi possível classificar o arquivo WORK_3: Disco ou pasta "
                             "temporária cheio.|O processo foi interrompido: é preciso "
                             "processá-lo novamente."));
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(stocks(), stocksBefore);
    EXPECT_EQ(average(), averageBefore);
}

// The temporary folder itself full (a small TMPDIR): the rebuild from the menu stops with
// the full disk's message, is not done, and changes nothing.
TEST_F(RebuildFullDiskTest, AFullTemporaryFolderStopsTheRebuildNamingTheFullDisk)
{
    TinyDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    ASSERT_TRUE(disk.fill());
    const QStringList before = positions();
    const QStringList stocksBefore = stocks();
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", disk.path().toLocal8Bit());
    const qsizetype shown = recorder.messages.size();
    const std::optional<bool> done = QCoro::waitFor(stock::runLockedRebuild(1, day3, day7, {}));
    qputenv("TMPDIR", savedTemp);
    EXPECT_NE(done, true);
    ASSERT_GT(recorder.messages.size(), shown);
    const QString failure = recorder.messages[shown].text;
    EXPECT_TRUE(failure.contains(QStringLiteral("Disco ou pasta temporária cheio")))
        << qPrintable(failure);
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(stocks(), stocksBefore);
}
