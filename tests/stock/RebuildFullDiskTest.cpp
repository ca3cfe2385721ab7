#include "RebuildFixture.h"
#include "TinyDisk.h"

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
