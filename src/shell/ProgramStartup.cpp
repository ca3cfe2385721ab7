#include "shell/ProgramStartup.h"

#include "platform/gridlib/GridLibrary.h"

#include "shell/AcceptDataFolder.h"
#include "shell/AccessNames.h"
#include "shell/AccountProcedures.h"
#include "shell/DataFolderWait.h"
#include "shell/NeatMessage.h"
#include "shell/ProgramGlobals.h"
#include "shell/SettingsProcedures.h"
#include "shell/ShellGlobals.h"
#include "shell/StartChecks.h"
#include "shell/StopAndHaltHooks.h"
#include "shell/browse/BrowseServicesSetup.h"

#include "data/DataPathManager.h"
#include "data/FileRegistry.h"
#include "data/MessageLog.h"
#include "data/audit/AuditIdentity.h"
#include "data/audit/AuditStop.h"
#include "data/conversion/OnceConversion.h"
#include "data/files/RunTimeF.h"
#include "data/triggers/FileTriggers.h"
#include "platform/autoentry/AutoEntry.h"
#include "platform/help/HelpTips.h"
#include "platform/rt/Context.h"
#include "platform/rt/FileModes.h"
#include "platform/rt/Ini.h"
#include "platform/rt/SystemRefusal.h"
#include "platform/seclib/SecLib.h"
#include "platform/seclib/SecuritySettings.h"
#include "platform/style/StyleKit.h"
#include "platform/win/Contexts.h"
#include "platform/win/DialogOwner.h"
#include "platform/win/Message.h"
#include "platform/win/Termination.h"
#include "ui/WindowFontSettings.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>

namespace shell {

namespace {

const QString preferencesIni = QStringLiteral(".\\preferences.ini");
const QString programIni = QStringLiteral(".\\TREVOLANDIME.INI");
const QString stylesIni = QStringLiteral("..\\ESTILOS\\ESTILOS.INI");

// The settings with a password (the update server's; the first user's and the
// super-user code) give nothing to other accounts; said at start when that cannot be made so.
QCoro::Task<> protectSecretSettings()
{
    for (const QString &name : {programIni, seclib::SecuritySettings::fileName()}) {
        const QString path = rt::IniLocations::resolve(name);
        if (path.isEmpty() || rt::FileModes::protectSecretFile(path))
            continue;
        co_await win::message(
            QStringLiteral("O arquivo %1 guarda senhas e pode ser lido por outros usuários "
                           "deste computador.|Peça ao administrador que retire a permissão "
                           "dos outros usuários (chmod o-rwx) ou que passe o arquivo para "
                           "o seu usuário.")
                .arg(QDir::toNativeSeparators(path)),
            QStringLiteral("Atenção"), win::Icon::Warning);
    }
}

// A settings file that is there but cannot be read is no first start: it is named with
// its cause and the program ends, before it takes the defaults for what the file holds.
QCoro::Task<bool> settingsReadable()
{
    for (const QString &name : {programIni, seclib::SecuritySettings::fileName()}) {
        const QString path = rt::IniLocations::resolve(name);
        const int refusal = path.isEmpty() ? 0 : rt::readRefusal(path);
        if (refusal == 0)
            continue;
        co_await win::message(
            QStringLiteral("O arquivo de configuração %1 não pode ser lido.|Erro: %2.|"
                           "O arquivo deve pertencer ao usuário que usa o programa: peça ao "
                           "administrador que o passe para o seu usuário.")
                .arg(QDir::toNativeSeparators(path), rt::refusalText(refusal, path)),
            QStringLiteral("Atenção"), win::Icon::Warning);
        co_return false;
    }
    co_return true;
}

// The data folder as the settings write it, the blanks at its end kept ("…/dados " is not
// "…/dados"). Where only the folder without them is there, a blank typed after the name
// by mistake must not make a second, empty folder beside the data.
QString dataFolderOfSettings(const QString &startPath)
{
    const QString written = rt::getIniAsWritten(
        QStringLiteral("Preserved"), QStringLiteral("GLO:DefaultPath"), startPath, programIni);
    QString clipped = written;
    while (!clipped.isEmpty() && clipped.back().isSpace())
        clipped.chop(1);
    if (clipped != written &&
        data::DataPathManager::CheckPath(written).outcome == rt::FolderCheck::Missing &&
        data::DataPathManager::CheckPath(clipped).outcome != rt::FolderCheck::Missing)
        return clipped;
    return written;
}

void setUpStyle()
{
    style::StyleKit::setStyleFolder(QStringLiteral("..\\ESTILOS"));
    style::StyleKit::setStyleFile(rt::getIni(QStringLiteral("trevolandime"),
                                             QStringLiteral("Theme"), QStringLiteral("*.sty"),
                                             stylesIni));
    style::StyleKit::initialise();
    if (rt::getIni(QStringLiteral("trevolandime"), QStringLiteral("Enabled"), QStringLiteral("1"),
                   stylesIni)
            .trimmed()
            .toInt() == 0)
        style::StyleKit::setColourClass(0);
    style::StyleKit::apply(QStringLiteral("Basic%1").arg(style::StyleKit::colourClass()));
}

QCoro::Task<bool> choosePath(const win::Procedure &selectPath)
{
    data::DataPathManager &manager = data::DataPathManager::instance();
    manager.ClearAccepted();
    rt::Context::current().solicitacao = 4;
    if (selectPath) {
        co_await selectPath();
    } else {
        // Until the path windows exist: the folder dialog alone.
        const QString start = manager.GetPathToData();
        const QString chosen = manager.AskPath(start);
        if (!chosen.trimmed().isEmpty() && chosen != start) {
            manager.SetPathToData(chosen);
            manager.SetAccepted();
        }
    }
    co_return manager.IsAccepted() && !manager.GetPathToData().trimmed().isEmpty();
}

enum class Applied
{
    Yes,
    FolderMissing,    // message 2 has been shown
    UnusableDataFile, // empty, no database or held by another account's journal: named
    Ended             // the user ended the start (Cancela while waiting or converting)
};

// Points every file at the data folder; the program ends unless it answers Yes.
QCoro::Task<Applied> applyPath()
{
    data::DataPathManager &manager = data::DataPathManager::instance();
    if (!manager.MakeDataFolder()) {
        co_await showPathMessage(2);
        co_return Applied::FolderMissing;
    }
    if (!co_await dataFilesUsable(manager.GetPathToData()))
        co_return Applied::UnusableDataFile;
    // Another station holding the data whole would keep every file's opening waiting
    // with nothing on the screen: the start says so and waits first.
    if (!co_await waitForDataFolder(manager.GetPathToData()))
        co_return Applied::Ended;
    manager.WriteFileNames();
    seclib::ds_SetTableLocation({}); // the login tables follow the data folder
    declareAccessNames();
    // One that stops runs again at the next start; one the user cancels ends the program.
    if (!co_await data::RunOnceConversions())
        co_return Applied::Ended;
    data::MessageLog::moveEarlierRows();
    co_return Applied::Yes;
}

void installAuditWiring()
{
    static bool installed = false;
    if (!installed) {
        data::installFileTriggers();
        installed = true;
    }
    data::AuditIdentity::setStationSource([] { return ShellGlobals::nomeEstacao; });
    data::AuditIdentity::setUserSource([] { return int(seclib::ds_CurrentUserId()); });
    // The capture cannot wait inside a write: the STOP comes on the writer's context
    // once the write has returned.
    data::AuditStop::setHandler([](const QString &text) {
        rt::Context *writer = &rt::Context::current();
        QTimer::singleShot(0, [writer, text] {
            if (writer != &rt::Context::main() && !win::Contexts::isRunning(writer))
                return;
            rt::ContextScope scope(*writer);
            [](QString t) -> QCoro::Task<> { co_await win::stop(t); }(text);
        });
    });
}

} // namespace

void HookSwitches::read()
{
    const auto value = [](const char *key) {
        return rt::getIni(QStringLiteral("0"), QString::fromLatin1(key), QStringLiteral("1"),
                          preferencesIni)
            .trimmed()
            .toInt();
    };
    message = uint8_t(value("MessageHook"));
    stop = uint8_t(value("StopHook"));
    halt = uint8_t(value("HaltHook"));
}

void HookSwitches::apply() const
{
    if (message == 1)
        NeatMessage::install();
    else if (message == 0)
        win::setMessageHook(nullptr);
    if (stop == 1)
        win::setStopHook(&ConfirmaParada);
    else if (stop == 0)
        win::setStopHook(nullptr);
    if (halt == 1)
        win::setHaltHook(&AvisaSuspensao);
    else if (halt == 0)
        win::setHaltHook(nullptr);
}

void HookSwitches::write() const
{
    rt::putIni(QStringLiteral("0"), QStringLiteral("MessageHook"), QString::number(message),
               preferencesIni);
    rt::putIni(QStringLiteral("0"), QStringLiteral("StopHook"), QString::number(stop),
               preferencesIni);
    rt::putIni(QStringLiteral("0"), QStringLiteral("HaltHook"), QString::number(halt),
               preferencesIni);
}

QCoro::Task<int> ProgramStartup(StartupParts parts)
{
    help::HelpTips::setUp(help::TipSettings{});
    installBrowseServices();

    data::DataPathManager &manager = data::DataPathManager::instance();
    manager.Init(true, parts.programFolder);
    // The grid library keeps its settings in a folder of its own beside the program.
    gridlib::libraryFolder() = QDir(parts.programFolder).filePath(QStringLiteral("GRIDLIB"));
    rt::IniLocations::setWorkingFolder(manager.startPath());
    setUpStyle();

    data::FileRegistry::registerAll(manager);
    for (files::DataFile *file : seclib::ds_DataFiles())
        manager.AddFile(*file, file->label(), QString(), false);
    const bool readable = co_await settingsReadable();
    if (!readable)
        co_return unreadableSettingsExitCode;
    seclib::ds_Configure();
    co_await protectSecretSettings();
    co_await tellUnwritableProgramFolder(manager.startPath());
    // The login tables are opened once the data folder is known (applyPath): opened
    // here they would make a database of their own in the program's folder.
    installAuditWiring(); // before any file is used, the path windows' own included
    // The folder dialog of the path windows, shown before the frame exists, stays above
    // the window that asks as every dialog does once the frame is up.
    win::DialogOwner::install();
    manager.setFolderDialog([](const QString &title, const QString &start) {
        const QString chosen = QFileDialog::getExistingDirectory(nullptr, title, start);
        return chosen.isEmpty() ? start : chosen;
    });

    ShellGlobals::defaultPath = dataFolderOfSettings(manager.startPath());
    ShellGlobals::setDefaultPath =
        uint8_t(rt::getIni(QStringLiteral("Preserved"), QStringLiteral("GLO:SetDefaultPath"),
                           QString(), programIni)
                    .trimmed()
                    .toInt());
    bool accepted = false;
    if (ShellGlobals::setDefaultPath != 0 && !ShellGlobals::defaultPath.trimmed().isEmpty())
        accepted = co_await acceptDataFolder(ShellGlobals::defaultPath);
    else
        accepted = co_await choosePath(parts.selectPath);
    if (!accepted)
        co_return 0;
    switch (co_await applyPath()) {
    case Applied::Yes:
        break;
    case Applied::FolderMissing:
        co_return data::DataPathManager::pathNotFoundExitCode;
    case Applied::UnusableDataFile:
        co_return unusableDataFileExitCode;
    case Applied::Ended:
        co_return 0;
    }

    ShellGlobals::nomeEstacao = QSysInfo::machineHostName().left(256);
    {
        rt::Context &context = rt::Context::current();
        Q_UNUSED(context);
        data::RunTimeF.create(); // empty at every run; an error changes nothing
        data::RunTimeF.close();
    }
    autoentry::AutoEntry::initialise(
        QDir(manager.startPath()).filePath(QStringLiteral("AutoEntry.dat")));
    ui::WindowFontSettings::forgetProgramWide();
    ShellGlobals::nomeSistema = QStringLiteral("TREVOLANDIME");
    bindProgramGlobals();
    registerAccountProcedures();
    registerSettingsProcedures();

    HookSwitches switches;
    switches.read();
    switches.apply();

    for (;;) {
        co_await parts.main();
        if (!parts.shiftHeld || !parts.shiftHeld())
            break;
        if (!co_await choosePath(parts.selectPath))
            break;
        if (co_await applyPath() != Applied::Yes)
            break;
    }

    seclib::ds_Close();
    switches.write();
    co_return 0;
}

} // namespace shell
