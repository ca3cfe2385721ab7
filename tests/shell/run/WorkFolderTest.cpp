#include "shell/run/WorkFolder.h"

#include "data/files/WORK_6.h"
#include "platform/files/Connection.h"
#include "platform/files/ContextFiles.h"
#include "platform/files/FileName.h"
#include "platform/files/Files.h"
#include "platform/rt/Context.h"

#include "TempFolderTest.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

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

    // journal_mode and synchronous of the connection WORK_6 is open on now.
    static std::pair<QString, int> workJournal()
    {
        files::Connection *c = files::ContextFiles::current().heldConnection(
            files::FileName::resolve(WORK_6.name()).database);
        if (!c)
            return {};
        auto pragma = [&](const char *sql) {
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(c->db(), sql, -1, &s, nullptr);
            QString text;
            if (sqlite3_step(s) == SQLITE_ROW)
                text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
            sqlite3_finalize(s);
            return text;
        };
        return {pragma("PRAGMA journal_mode"), pragma("PRAGMA synchronous").toInt()};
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

// A run's own work file waits for no disk at its commits: nobody else opens it and it
// goes with the run. Its journal is kept in memory, so a rollback still undoes; the
// shared files keep their journal on disk and every commit synchronous.
TEST_F(WorkFolderTest, TheRunsWorkFileCommitsWithoutWaitingForTheDiskAndStillRollsBack)
{
    ASSERT_TRUE(WORK_6.createIfMissing() && WORK_6.open());
    EXPECT_EQ(workJournal(), std::make_pair(QStringLiteral("delete"), 2));
    WORK_6.close();
    {
        shell::run::WorkFolder run({&WORK_6});
        ASSERT_TRUE(run.isValid());
        ASSERT_TRUE(addWorkRow(QStringLiteral("GRAVADA")));
        ASSERT_TRUE(WORK_6.open());
        EXPECT_EQ(workJournal(), std::make_pair(QStringLiteral("memory"), 0));
        ASSERT_TRUE(files::logout(1, {&WORK_6}));
        WORK_6.rec().clear();
        WORK_6.rec().NOMEPRODUTO = QStringLiteral("DESFEITA");
        ASSERT_TRUE(WORK_6.add());
        files::rollback();
        WORK_6.close();
        EXPECT_EQ(workRows(), 1);
        ASSERT_TRUE(WORK_6.open());
        WORK_6.setRecordOrder();
        ASSERT_TRUE(WORK_6.next());
        EXPECT_EQ(WORK_6.rec().NOMEPRODUTO.clipped(), QStringLiteral("GRAVADA"));
        WORK_6.close();
    }
    ASSERT_TRUE(WORK_6.open()); // the shared file as it was
    EXPECT_EQ(workJournal(), std::make_pair(QStringLiteral("delete"), 2));
    WORK_6.close();
}

} // namespace
