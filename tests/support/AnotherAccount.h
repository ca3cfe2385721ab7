#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// What an account meets where the modes of a file or folder refuse it. Root passes every
// mode check, so a test run as root runs again in a process of its own as "nobody", and
// its result is that process's; run by any other account it goes on where it is.
class AnotherAccount
{
public:
    enum class Where
    {
        Here,     // this process's account is refused by modes: go on
        RanThere, // the test ran as "nobody" in a process of its own (its result is added)
        Unable,   // no such account here: skip
    };

    // True in the process that will run the test again as "nobody": what that account is
    // to meet (a folder of another account) is made here first.
    static bool elsewhere() { return ::geteuid() == 0 && !qEnvironmentVariableIsSet(childMark); }
    // The account that runs the test there.
    static uid_t uid()
    {
        const passwd *nobody = ::getpwnam("nobody");
        return nobody ? nobody->pw_uid : uid_t(-1);
    }

    // `more`: variables of that process besides its own HOME and TMPDIR.
    static Where runTest(const QProcessEnvironment &more = {})
    {
        if (!elsewhere())
            return Where::Here;
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody) {
            reason() = QStringLiteral("no account \"nobody\" to refuse");
            return Where::Unable;
        }
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        // A home and temporary folder of its own, where modes are as that account meets them.
        QTemporaryDir home(QStringLiteral("/tmp/trev-outra-conta-XXXXXX"));
        if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), uid, gid) != 0) {
            reason() = QStringLiteral("no folder for \"nobody\"");
            return Where::Unable;
        }
        const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childMark), QStringLiteral("1"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("TMPDIR"), home.path());
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        for (const QString &name : more.keys())
            environment.insert(name, more.value(name));
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(home.path());
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(125);
        });
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=%1.%2")
                       .arg(QString::fromLatin1(test->test_suite_name()),
                            QString::fromLatin1(test->name()))});
        const bool finished = run.waitForFinished(10 * 60 * 1000);
        const QString output = QString::fromLocal8Bit(run.readAll());
        if (!finished || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
            ADD_FAILURE() << "as \"nobody\" (exit " << run.exitCode() << "):\n"
                          << qPrintable(output);
            return Where::RanThere;
        }
        if (output.contains(QLatin1String("[  SKIPPED ]")) ||
            !output.contains(QLatin1String("[  PASSED  ] 1 test"))) {
            reason() = QStringLiteral("as \"nobody\" the test did not run:\n") + output;
            return Where::Unable;
        }
        return Where::RanThere;
    }

    // Gives `path` the modes `mode` and answers what the system then says to this account's
    // open of it (`flags`): 0 when it opens, else the error. A test of a refusal sees the
    // refusal itself first.
    static int refusalOf(const QString &path, mode_t mode, int flags = O_RDWR)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::chmod(name.constData(), mode) != 0)
            return -1;
        const int fd = ::open(name.constData(), flags);
        const int error = errno;
        if (fd < 0)
            return error;
        ::close(fd);
        return 0;
    }

    static QString &reason()
    {
        static QString text;
        return text;
    }

private:
    static constexpr const char *childMark = "TREV_TEST_AS_ANOTHER_ACCOUNT";
};

// Runs the rest of the test as an account that modes refuse: here, or again as "nobody"
// when this process runs as root; skips, with one line, where neither can be.
#define TREV_AS_AN_ACCOUNT_MODES_REFUSE(...)                                                       \
    switch (AnotherAccount::runTest(__VA_ARGS__)) {                                                \
    case AnotherAccount::Where::Here:                                                              \
        break;                                                                                     \
    case AnotherAccount::Where::RanThere:                                                          \
        return;                                                                                    \
    case AnotherAccount::Where::Unable:                                                            \
        GTEST_SKIP() << qPrintable(AnotherAccount::reason());                                      \
    }
