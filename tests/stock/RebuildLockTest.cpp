#include "OtherStationLock.h"
#include "TempFolderTest.h"

#include "stock/RebuildLock.h"

#include "data/files/POSESTOK.h"
#include "platform/files/BusyText.h"
#include "platform/files/Connection.h"
#include "platform/rt/Context.h"

#include <QElapsedTimer>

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
