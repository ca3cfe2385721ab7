#include "RebuildFixture.h"

#include "stock/ReconstituiSaldos.h"

#include "data/files/CONVLOG.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Ini.h"
#include "shell/ProgramGlobals.h"
#include "shell/ProgramStartup.h"
#include "shell/run/IndexWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The files this process holds open inside `folder`, as the system lists them.
QStringList openFilesIn(const QString &folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath() + u'/';
    QStringList open;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd :
         descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        if (target.startsWith(root))
            open << target;
    }
    return open;
}

} // namespace

// The program as it starts on a folder kept the old way, whose one-time conversions
// rebuild every room in work folders of their own: once they ended, well or not, and once
// a rebuild from the menu ended, well or not, no work file stays open in the temporary
// folder (a removed file held open keeps its space until the program ends).
class StartupWorkFilesTest : public RebuildFixture
{
protected:
    void SetUp() override
    {
        RebuildFixture::SetUp();
        ASSERT_TRUE(m_temp.isValid());
        m_savedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_temp.path().toLocal8Bit());
        m_savedFolder = QDir::currentPath();
        m_program = pathOf(QStringLiteral("prog"));
        ASSERT_TRUE(QDir().mkpath(m_program));
        const QString ini = QDir(m_program).filePath(QStringLiteral("TREVOLANDIME.INI"));
        rt::putIni(QStringLiteral("Preserved"), QStringLiteral("GLO:DefaultPath"), folder(), ini);
        rt::putIni(QStringLiteral("Preserved"), QStringLiteral("GLO:SetDefaultPath"),
                   QStringLiteral("1"), ini);
        // The messages stay with the test's recorder: a switch that is neither 0 nor 1.
        rt::putIni(QStringLiteral("0"), QStringLiteral("MessageHook"), QStringLiteral("2"),
                   QDir(m_program).filePath(QStringLiteral("preferences.ini")));
        stock::registerProcedures(); // the stock room's conversions join the program's
    }
    void TearDown() override
    {
        shell::run::indexBuildFault = {};
        QDir::setCurrent(m_savedFolder);
        qputenv("TMPDIR", m_savedTemp);
        RebuildFixture::TearDown();
    }

    // The start-up with `frame` standing for the frame; its exit status.
    int start(win::Procedure frame)
    {
        shell::StartupParts parts;
        parts.programFolder = m_program;
        parts.main = std::move(frame);
        parts.selectPath = []() -> QCoro::Task<> { co_return; };
        parts.shiftHeld = [] { return false; };
        return QCoro::waitFor(shell::ProgramStartup(parts));
    }

    // The full disk a work file's index meets, on every rebuild while armed.
    static void failEveryIndex()
    {
        shell::run::indexBuildFault = [](const QString &) {
            files::setError(files::FileSystemError,
                            QStringLiteral("Disco ou pasta temporária cheio"));
            return true;
        };
    }

    // "Reconstituição dos Saldos" of room 1 over the period, as the menu's window runs it
    // once OK is pressed: its answer.
    static QCoro::Task<int> menuRebuild()
    {
        shell::SelectionRanges::Numero1 = 1;
        shell::SelectionRanges::Data1 = day3;
        shell::SelectionRanges::Data2 = day7;
        co_await stock::runBalanceRebuild();
        co_return rt::Context::current().resposta;
    }

    QStringList openTempFiles() const { return openFilesIn(m_temp.path()); }

    QStringList logged()
    {
        return dump(data::CONVLOG, [] { return data::CONVLOG.rec().NOME.clipped(); });
    }

private:
    QTemporaryDir m_temp;
    QByteArray m_savedTemp;
    QString m_savedFolder;
    QString m_program;
};

TEST_F(StartupWorkFilesTest, NoWorkFileStaysOpenAfterTheConversionsOrAFailedRebuild)
{
    QStringList afterConversions, afterFailedRebuild, afterRebuild;
    int failed = 0, done = 0;
    const int status = start([&]() -> QCoro::Task<> {
        afterConversions = openTempFiles();
        failEveryIndex();
        failed = co_await menuRebuild();
        shell::run::indexBuildFault = {};
        afterFailedRebuild = openTempFiles(); // its window would still be open
        done = co_await menuRebuild();
        afterRebuild = openTempFiles();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(logged().size(), 6) << qPrintable(logged().join(u'\n'));
    EXPECT_EQ(afterConversions, QStringList());
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(afterFailedRebuild, QStringList());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(afterRebuild, QStringList());
    EXPECT_EQ(positions(), rebuiltPositions);
}

// Conversions stopped by a full disk run again at the next start; meanwhile their work
// files are given back, and a rebuild from the menu right after them succeeds.
TEST_F(StartupWorkFilesTest, ARebuildRightAfterFailedConversionsSucceeds)
{
    QStringList afterConversions;
    int done = 0;
    failEveryIndex();
    const int status = start([&]() -> QCoro::Task<> {
        shell::run::indexBuildFault = {};
        afterConversions = openTempFiles();
        done = co_await menuRebuild();
    });
    EXPECT_EQ(status, 0);
    EXPECT_LT(logged().size(), 3) << "a failed conversion is not logged as done";
    EXPECT_EQ(afterConversions, QStringList());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(openTempFiles(), QStringList());
}
