/*
 * Starts an external tool, waits up to a shared limit and decodes its output as UTF-8; a tool that
 * cannot start also yields an empty string.
 */
#include "ReportTestSupport.h"
#include "Patience.h"

#include <QProcess>

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(testing_patience::limit) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}
