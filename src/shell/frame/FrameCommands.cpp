#include "shell/frame/FrameCommands.h"

#include "platform/rt/Ini.h"

#include <QProcess>

namespace shell {

namespace {
FrameCommands::Runner &commandRunner()
{
    static FrameCommands::Runner runner;
    return runner;
}
} // namespace

QString FrameCommands::command(const QString &key)
{
    return rt::getIni(QStringLiteral("Comandos"), key, QString(),
                      QStringLiteral(".\\TREVOLANDIME.INI"))
        .trimmed();
}

bool FrameCommands::run(const QString &key)
{
    QStringList parts = QProcess::splitCommand(command(key));
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    if (commandRunner())
        return commandRunner()(program, parts);
    return QProcess::startDetached(program, parts);
}

void FrameCommands::setRunner(Runner runner)
{
    commandRunner() = std::move(runner);
}

} // namespace shell
