/*
 * Runs chosen tests again in a child process of this same executable, on an offscreen screen of a
 * given size. The constructor of Started writes the screen configuration, prepares the environment
 * and starts the child; wait() blocks until it ends and collects its log and exit code. A failure
 * before or at the start is kept in m_failure and comes out of wait() as the output, with the exit
 * code left at -1.
 */
#include "ScreenOfItsOwn.h"

#include <QCoreApplication>
#include <QFile>

namespace screen_of_its_own {

namespace {

const QString marker = QStringLiteral("TREV_SCREEN_OF_ITS_OWN");

} // namespace

bool here()
{
    return !qEnvironmentVariable(qPrintable(marker)).isEmpty();
}

Started::Started(QSize size, const QString &filter, const QProcessEnvironment &extra)
{
    if (!m_dir->isValid()) {
        m_failure = QStringLiteral("no temporary folder for the screen's configuration");
        return;
    }
    const QString config = m_dir->filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        m_failure = QStringLiteral("cannot write ") + config;
        return;
    }
    file.write(QStringLiteral(R"({"screens": [{"name": "tela", "x": 0, "y": 0, )"
                              R"("width": %1, "height": %2, "logicalDpi": 96}]})")
                   .arg(size.width())
                   .arg(size.height())
                   .toUtf8());
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The caller's variables go in first, so the platform and the marker set after them win over
    // entries of the same name.
    env.insert(extra);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(marker, QStringLiteral("1"));
    m_process->setProcessEnvironment(env);
    // Into a file: a pipe nobody reads while another run is waited for would stop this one
    // once full.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_dir->filePath(QStringLiteral("run.log")));
    m_process->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=") + filter});
    if (!m_process->waitForStarted())
        m_failure = QStringLiteral("the run did not start: ") + m_process->errorString();
}

Run Started::wait()
{
    Run result;
    if (!m_failure.isEmpty()) {
        result.output = m_failure;
        return result;
    }
    // No time limit: a child that hangs holds up the caller too.
    m_process->waitForFinished(-1);
    QFile log(m_dir->filePath(QStringLiteral("run.log")));
    if (log.open(QIODevice::ReadOnly))
        result.output = QString::fromLocal8Bit(log.readAll());
    // A crashed child has no meaningful exit code, so it gives -1, as a run that never started
    // does.
    result.exitCode = m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    return result;
}

Run run(QSize size, const QString &filter, const QProcessEnvironment &extra)
{
    return Started(size, filter, extra).wait();
}

} // namespace screen_of_its_own
