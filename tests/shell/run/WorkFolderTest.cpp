#include "shell/run/WorkFolder.h"

#include "data/files/WORK_6.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"

#include "TempFolderTest.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using data::WORK_6;

namespace {

class WorkFolderTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        saved = QDir::currentPath();
        QDir::setCurrent(folder());
    }
    void TearDown() override { QDir::setCurrent(saved); }

    static bool addWorkRow(const QString &name)
    {
        if (!WORK_6.createIfMissing() || !WORK_6.open())
            return false;
        WORK_6.rec().clear();
        WORK_6.rec().NOMEPRODUTO = name;
        const bool added = WORK_6.add();
        WORK_6.close();
        return added;
    }
    static qint64 workRows()
    {
        if (!WORK_6.open())
            return -1;
        const qint64 rows = WORK_6.records();
        WORK_6.close();
        return rows;
    }

    QString saved;
    rt::Context context;
    rt::ContextScope scope{context};
};

// Rows written during a run stay in its folder and go with it; the shared work file
// in the current folder is left alone, and an inner run keeps the outer run's folder.
TEST_F(WorkFolderTest, RowsStayInTheRunsFolderAndGoWithIt)
{
    ASSERT_TRUE(addWorkRow(QStringLiteral("COMPARTILHADO")));
    QString outerPath;
    {
        shell::run::WorkFolder outer({&WORK_6});
        ASSERT_TRUE(outer.isValid());
        outerPath = outer.path();
        EXPECT_TRUE(WORK_6.name().startsWith(outerPath));
        ASSERT_TRUE(addWorkRow(QStringLiteral("DA RODADA")));
        ASSERT_TRUE(addWorkRow(QStringLiteral("DA RODADA 2")));
        {
            shell::run::WorkFolder inner({&WORK_6});
            EXPECT_TRUE(WORK_6.name().startsWith(outerPath)); // the builder inside the grid
            EXPECT_EQ(workRows(), 2);
        }
        EXPECT_TRUE(WORK_6.name().startsWith(outerPath));
        EXPECT_TRUE(QFileInfo::exists(outerPath));
        ASSERT_TRUE(WORK_6.open()); // left open: the folder closes it
    }
    EXPECT_FALSE(WORK_6.isOpen());
    EXPECT_FALSE(QFileInfo::exists(outerPath));
    EXPECT_FALSE(WORK_6.name().startsWith(outerPath));
    EXPECT_EQ(workRows(), 1);
}

// Another context sees the shared name while a run has its own.
TEST_F(WorkFolderTest, OtherContextsKeepTheSharedName)
{
    const QString shared = WORK_6.name();
    shell::run::WorkFolder run({&WORK_6});
    QString seenElsewhere;
    {
        rt::Context other;
        rt::ContextScope otherScope(other);
        seenElsewhere = WORK_6.name();
    }
    EXPECT_EQ(seenElsewhere, shared);
    EXPECT_NE(WORK_6.name(), shared);
}

// The run's folder takes its work files while the run lives, and no longer after it.
TEST_F(WorkFolderTest, TheRunsFolderTakesNewFilesOnlyWhileTheRunLives)
{
    QString runPath;
    {
        shell::run::WorkFolder run({&WORK_6});
        ASSERT_TRUE(run.isValid());
        runPath = run.path();
        EXPECT_TRUE(WORK_6.create()) << files::error().toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(runPath)); // the same folder, made again by someone else
    const QString shared = WORK_6.name();
    WORK_6.setName(QDir(runPath).filePath(QStringLiteral("WORK_6")));
    EXPECT_FALSE(WORK_6.create());
    EXPECT_EQ(files::errorCode(), files::AccessDenied);
    EXPECT_TRUE(QDir(runPath).isEmpty());
    WORK_6.setName(shared);
    QDir(runPath).removeRecursively();
}

} // namespace
