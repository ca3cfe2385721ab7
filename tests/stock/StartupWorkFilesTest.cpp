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

// An older folder whose cost prices followed the order of posting: "R" imported from an
// invoice of day 5 at 4,00 and then from one of day 3 at 6,00 holds 6,00, and P1's day 5
// holds a 1,00 no purchase gave. The program's start realigns them once, logging it (R
// takes its latest day's with its average): R holds 4,00, every P1 day 4,00; a second
// start and a rebuild from the menu change no cost price.
TEST_F(StartupWorkFilesTest, AnOlderFoldersCostPricesAreRealignedOnceAtStart)
{
    addProduct(1, "R", 1, "4", "5.00", "6.00");
    addPosition(1, "R", day3, "2", "6.00", "6.00");
    addPosition(1, "R", day5, "4", "5.00", "4.00");
    purchase(1, 40, day5, {{"R", "2", false, "4.00", true}});
    purchase(1, 41, day3, {{"R", "2", false, "6.00", true}});
    const auto costs = [this] {
        QStringList lines; // each day's cost price, then the products'
        for (const QString &line : positions())
            lines << line.section(u' ', 0, 0) + u' ' + line.section(u' ', 3, 3);
        for (const char *code : {"R", "P1"})
            lines << QStringLiteral("%1 %2")
                         .arg(QLatin1StringView(code))
                         .arg(product(1, QString::fromLatin1(code)).cost.toString());
        return lines;
    };
    const auto costLine = [this] {
        const QStringList lines = dump(data::CONVLOG, [] {
            const auto &l = data::CONVLOG.rec();
            return QStringLiteral("%1: %2").arg(l.NOME.clipped(), l.RESUMO.clipped());
        });
        return lines.filter(u"Preço de custo"_qs);
    };
    ASSERT_EQ(start([]() -> QCoro::Task<> { co_return; }), 0);
    ASSERT_EQ(costLine().size(), 1) << qPrintable(logged().join(u'\n'));
    EXPECT_TRUE(costLine().front().contains(u"1/P1"_qs)) << qPrintable(costLine().front());
    const QStringList converted = costs();
    EXPECT_TRUE(converted.contains(u"R 4.00"_qs)) << qPrintable(converted.join(u'\n'));
    EXPECT_EQ(position(1, "P1", day5)->cost, d("4.00"));
    EXPECT_EQ(position(1, "R", day5)->cost, d("4.00"));

    int done = 0;
    ASSERT_EQ(start([&]() -> QCoro::Task<> { done = co_await menuRebuild(); }), 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(costLine().size(), 1); // once
    // Every day kept keeps its cost price (the rebuild adds the days its movements give).
    const QStringList rebuilt = costs();
    for (const QString &line : converted)
        EXPECT_TRUE(rebuilt.contains(line)) << qPrintable(line);
}
