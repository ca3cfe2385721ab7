/*
 * Looks up command lines and addresses by key in the program's ini file and starts or opens them,
 * with a warning box when that fails. start() goes through run(), and both it and openAddress()
 * get their text from command(). Two replaceable functions stand in front of the real launching;
 * while they are empty, QProcess and OpenDocument do the work.
 */
#include "shell/frame/FrameCommands.h"

#include "shell/StopAndHaltHooks.h"

#include "platform/rt/Ini.h"
#include "platform/win/Message.h"

#include <QProcess>

namespace shell {

namespace {
FrameCommands::Runner &commandRunner()
{
    // A local static is built on first use, so setting the runner works at whatever point of the
    // start-up it happens.
    static FrameCommands::Runner runner;
    return runner;
}
FrameCommands::Opener &addressOpener()
{
    static FrameCommands::Opener opener;
    return opener;
}
} // namespace

QString FrameCommands::command(const QString &key)
{
    // Trimming makes a value of blanks count as unset, the same as a missing key.
    return rt::getIni(QStringLiteral("Comandos"), key, QString(),
                      QStringLiteral(".\\TREVOLANDIME.INI"))
        .trimmed();
}

bool FrameCommands::run(const QString &key)
{
    // Quotes keep blanks together: gedit "a b.txt" gives the program gedit and the one argument a
    // b.txt.
    QStringList parts = QProcess::splitCommand(command(key));
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    if (commandRunner())
        return commandRunner()(program, parts);
    return QProcess::startDetached(program, parts);
}

namespace {

QString settingOf(const QString &key)
{
    return QStringLiteral("chave \"%1\" da seção [Comandos] do arquivo TREVOLANDIME.INI").arg(key);
}

} // namespace

QCoro::Task<> FrameCommands::openAddress(QString key, QString what)
{
    const QString address = command(key);
    QString text;
    if (!address.isEmpty()) {
        // An empty opener tests false and leaves the address to OpenDocument. In the text below,
        // both values go into one arg call, so a %2F inside the address is not taken for the
        // second placeholder.
        if (addressOpener() ? addressOpener()(address) : OpenDocument(address))
            co_return;
        // The desktop names the program for addresses; the BROWSER variable goes first.
        text = QStringLiteral("O endereço %1 de \"%2\" não foi aberto: nenhum programa "
                              "para abrir endereços da internet foi encontrado neste "
                              "computador.|O programa é o navegador padrão do sistema "
                              "(xdg-settings set default-web-browser) ou o que a variável de "
                              "ambiente BROWSER indica; peça ao administrador que instale "
                              "um navegador e o indique ali.")
                   .arg(address, what);
    } else {
        text = QStringLiteral("Nenhum endereço foi configurado para \"%1\".|Informe-o na %2.")
                   .arg(what, settingOf(key));
    }
    co_await win::message(text, QStringLiteral("Aviso"), win::Icon::Warning);
}

QCoro::Task<> FrameCommands::start(QString key)
{
    const QString line = command(key);
    // The line is kept for the message: when it is set but run() fails, the box quotes it.
    if (!line.isEmpty() && run(key))
        co_return;
    const QString setting = QStringLiteral("a ") + settingOf(key);
    const QString text =
        line.isEmpty()
            ? QStringLiteral("Nenhum programa foi configurado para \"%1\".|Informe a linha de "
                             "comando que o inicia em %2.")
                  .arg(key, setting)
            : QStringLiteral("Não foi possível iniciar \"%1\".|Verifique %2.").arg(line, setting);
    co_await win::message(text, QStringLiteral("Aviso"), win::Icon::Warning);
}

void FrameCommands::setRunner(Runner runner)
{
    commandRunner() = std::move(runner);
}

void FrameCommands::setOpener(Opener opener)
{
    addressOpener() = std::move(opener);
}

} // namespace shell
