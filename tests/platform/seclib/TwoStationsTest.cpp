/*
 * Checks that two processes on one data folder see each other's users and sessions. The fixture
 * test adds BETO, logs in its first user, then starts this same binary filtered to SecondStation,
 * handing it the folder in an environment variable. The child logs in, prints CONECTADO and keeps
 * its session until a file named parar appears in the folder. The parent compares the session list
 * while both are connected, creates that file, and looks again once the child has exited.
 */
#include "Patience.h"
#include "SecurityFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

// Two stations on one data folder: this test binary runs a second time as the other
// station (the SecondStation test below, which does nothing unless asked to).

namespace {

const char *const folderVariable = "SECLIB_SECOND_STATION_FOLDER";

bool listed(const std::vector<seclib::SessionInfo> &sessions, const QString &login,
            const QString &station)
{
    for (const auto &s : sessions)
        if (s.login == login && s.station == station)
            return true;
    return false;
}

} // namespace

TEST(SecondStation, LogsInAndWaitsToBeSeen)
{
    const QString folder = qEnvironmentVariable(folderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by TwoStations only";
    auto &security = seclib::Security::instance();
    security.setStation(u"ESTACAO2"_qs);
    ASSERT_TRUE(security.setDataFolder(folder));
    const int32_t handle = security.login(u"BETO"_qs, u"b123"_qs);
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(listed(security.connectedUsers(), u"PHJ"_qs, u"ESTACAO1"_qs));
    EXPECT_TRUE(listed(security.connectedUsers(), u"BETO"_qs, u"ESTACAO2"_qs));
    fputs("CONECTADO\n", stdout);
    // Output to a pipe is buffered, so without the flush the marker could stay here while the
    // parent waits for it.
    fflush(stdout);

    QDeadlineTimer deadline(testing_patience::limit);
    // The deadline also ends the wait, so this process does not linger when the parent fails
    // before creating the file.
    while (!QFile::exists(folder + u"/parar"_qs) && !deadline.hasExpired())
        QThread::msleep(20);
    security.shutdown();
}

TEST_F(SecurityFixture, UserAddedHereLogsInFromAnotherProcessAndBothAreConnected)
{
    addUserWithPassword(u"BETO"_qs, u"b123"_qs);
    security().setClock(nullptr); // both processes on the real clock
    const int32_t admin = loginFirstUser();
    ASSERT_NE(admin, 0);

    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(folderVariable), folder());
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=SecondStation.LogsInAndWaitsToBeSeen"_qs});
    ASSERT_TRUE(other.waitForStarted());
    QByteArray output;
    QDeadlineTimer deadline(testing_patience::limit);
    // Output is accumulated because the marker may arrive in pieces; a child that exits early ends
    // the loop at once.
    while (!output.contains("CONECTADO") && other.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        other.waitForReadyRead(200);
        output += other.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("CONECTADO")) << output.toStdString();

    const auto sessions = security().connectedUsers();
    EXPECT_TRUE(listed(sessions, u"PHJ"_qs, u"ESTACAO1"_qs));
    EXPECT_TRUE(listed(sessions, u"BETO"_qs, u"ESTACAO2"_qs));

    QFile stop(pathOf(u"parar"_qs));
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    ASSERT_TRUE(other.waitForFinished(testing_patience::limit));
    output += other.readAllStandardOutput();
    EXPECT_EQ(other.exitCode(), 0) << output.toStdString();
    // A skipped test also exits with 0, so the exit code alone would not prove that the child ran
    // its checks.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

    const auto after = security().connectedUsers();
    EXPECT_FALSE(listed(after, u"BETO"_qs, u"ESTACAO2"_qs)) << "logged out at its end";
    EXPECT_TRUE(listed(after, u"PHJ"_qs, u"ESTACAO1"_qs));
}
