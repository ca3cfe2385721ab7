#include "ScreenOfItsOwn.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace screen_of_its_own {

namespace {

const QString marker = QStringLiteral("TREV_SCREEN_OF_ITS_OWN");

} // namespace

bool here()
{
    return !qEnvironmentVariable(qPrintable(marker)).isEmpty();
}

Run run(QSize size, const QString &filter, const QProcessEnvironment &extra)
{
    Run result;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        result.output = QStringLiteral("no temporary folder for the screen's configuration");
        return result;
    }
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        result.output = QStringLiteral("cannot write ") + config;
        return result;
    }
    file.write(QStringLiteral(R"({"screens": [{"name": "tela", "x": 0, "y": 0, )"
                              R"("width": %1, "height": %2, "logicalDpi": 96}]})")
                   .arg(size.width())
                   .arg(size.height())
                   .toUtf8());
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(marker, QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=") + filter});
    if (!process.waitForStarted()) {
        result.output = QStringLiteral("the run did not start: ") + process.errorString();
        return result;
    }
    process.waitForFinished(-1);
    result.output = QString::fromLocal8Bit(process.readAll());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

} // namespace screen_of_its_own
