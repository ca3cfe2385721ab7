#include "OtherStationLock.h"
#include "TempFolderTest.h"

#include "stock/RebuildLock.h"

#include "data/files/POSESTOK.h"
#include "platform/files/BusyText.h"
#include "platform/files/Connection.h"
#include "platform/rt/Context.h"

#include <QElapsedTimer>
#include <QProcess>

using RebuildLockTest = TempFolderTest;

// A data folder another station holds while it commits cannot even be read: the lock
// file is waited for once, and the run is refused naming it (a second wait, to create a
// file that is there, would double the time the user waits for the same answer).
TEST_F(RebuildLockTest, ALockFileAnotherStationHoldsIsSaidAfterOneWait)
{
    data::POSESTOK.setName(pathOf(QStringLiteral("POSESTOK")));
    {
        rt::Context earlier;
        rt::ContextScope scope(earlier);
        ASSERT_TRUE(data::POSESTOK.create());
        stock::RebuildLock run;
        ASSERT_TRUE(run.acquire(1, QStringLiteral("A#1"))); // the lock file is made
    }
    OtherStationLock other(folder(), OtherStationLock::Kind::Committing);
    ASSERT_TRUE(other.held());

    rt::Context station;
    rt::ContextScope scope(station);
    stock::RebuildLock run;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(run.acquire(1, QStringLiteral("B#2")));
    const qint64 waited = clock.elapsed();
    EXPECT_EQ(run.error(), files::busyText(QStringLiteral("RECONLCK")));
    EXPECT_LT(waited, 2 * files::Connection::defaultLockTimeoutMs) << "waited more than once";
    other.release();
    data::POSESTOK.setName({});
}

namespace {

// A process of this machine that has ended: its id, as a lock would name it.
QString deadHolderOfThisMachine()
{
    QProcess process;
    process.start(QStringLiteral("true"));
    EXPECT_TRUE(process.waitForStarted());
    const qint64 pid = process.processId();
    EXPECT_TRUE(process.waitForFinished());
    const QString self = stock::RebuildLock::thisProcess();
    return self.left(self.lastIndexOf(u'#') + 1) + QString::number(pid);
}

} // namespace

// A run of this machine whose process is gone holds nothing, whatever its heartbeat says;
// a live process of this machine and any run of another keep the room while they beat.
TEST_F(RebuildLockTest, ARunKilledOnThisMachineFreesItsRoomAtOnce)
{
    data::POSESTOK.setName(pathOf(QStringLiteral("POSESTOK")));
    rt::Context station;
    rt::ContextScope scope(station);
    ASSERT_TRUE(data::POSESTOK.create());
    stock::RebuildLock::setClock([] { return int64_t(5000); }); // every heartbeat is fresh
    const QString dead = deadHolderOfThisMachine();
    const QString self = stock::RebuildLock::thisProcess();
    struct Case
    {
        QString holder;
        bool holds;
    };
    const Case cases[] = {
        {dead, false},
        {self, true},
        {QStringLiteral("OUTRA-ESTACAO#1"), true}, // another machine: its heartbeat rules
        {self.left(self.lastIndexOf(u'#')), true}, // no process named
    };
    for (const Case &c : cases) {
        EXPECT_EQ(stock::RebuildLock::holds(c.holder, 5000), c.holds) << qPrintable(c.holder);
        stock::RebuildLock earlier;
        ASSERT_TRUE(earlier.acquire(7, c.holder)) << qPrintable(earlier.error());
        EXPECT_EQ(stock::RebuildLock::busy(7, QStringLiteral("B#2")), c.holds)
            << qPrintable(c.holder);
        stock::RebuildLock later;
        EXPECT_EQ(later.acquire(7, QStringLiteral("B#2")), !c.holds) << qPrintable(c.holder);
        EXPECT_EQ(later.refusedBusy(), c.holds);
        later.release();
        earlier.release();
    }
    stock::RebuildLock::setClock({});
    data::POSESTOK.setName({});
}
