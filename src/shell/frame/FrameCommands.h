#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

// The outside programs the frame starts (calculator, manual, agenda, backup): each a
// command line kept in ".\TREVOLANDIME.INI" [Comandos], started detached as a program
// and its arguments, never through a shell. An unset command starts nothing; the program
// knows no address nor command of its own.
class FrameCommands
{
public:
    static inline const QString calculator = QStringLiteral("Calculadora");
    static inline const QString manual = QStringLiteral("Ajuda");
    static inline const QString agenda = QStringLiteral("Agenda");
    static inline const QString backup = QStringLiteral("Backup");
    // Web addresses, opened by the system's own program for them.
    static inline const QString videos = QStringLiteral("Videos");

    static QString command(const QString &key);
    // True when a command was set and started.
    static bool run(const QString &key);
    // What the menu and the buttons call: starts the command, or says in a box why it
    // cannot (no command set, or it would not start) and which setting to look at.
    static QCoro::Task<> start(QString key);
    // The same for an address kept there: opens it, or says which setting to fill in, or
    // which setting names the program that opens addresses when none took it; `what`
    // names the button that asked.
    static QCoro::Task<> openAddress(QString key, QString what);

    // Tests see what would start instead of starting it (nullptr restores the default).
    using Runner = std::function<bool(const QString &program, const QStringList &arguments)>;
    static void setRunner(Runner runner);
    // True when a program took the address.
    using Opener = std::function<bool(const QString &address)>;
    static void setOpener(Opener opener);
};

} // namespace shell
