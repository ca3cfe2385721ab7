/*
 * Checks over FTP whether a newer program version is published and tells the user the result.
 * runVerificaAtualizacoes() runs the procedure: once its waiting window is shown, check() reads
 * the server settings, has a worker thread download the version file and compares the published
 * version with the running one. check() leaves its result in m_outcome and m_published and the
 * window closes. The message comes after run() has returned, so it does not compete with the
 * waiting window.
 */
#include "shell/VerificaAtualizacoes.h"

#include "platform/ftp/FtpDownload.h"
#include "platform/rt/Ini.h"
#include "platform/win/Latch.h"
#include "platform/win/Message.h"
#include "shell/IconFolder.h"
#include "shell/NeatMessageOptions.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

namespace shell {

namespace {

const QString updateSettingsIni = QStringLiteral(".\\TREVOLANDIME.INI");
const QString updateVersionsFile = QStringLiteral("VERSOES.INI");
const QString updateServerFolder = QStringLiteral("public_html/VKT");

// Both colours read the same in RGB and BGR order: 16777215 is 0xFFFFFF and 10025880 is 0x98FB98.
constexpr int32_t updateWhite = 16777215;
constexpr int32_t updateGreen = 10025880;

// A value of blanks comes back empty, so callers can test it with isEmpty().
QString updateSetting(const char *key)
{
    return rt::getIni(QLatin1String(VerificaAtualizacoes::settingsSection), QLatin1String(key),
                      QString(), updateSettingsIni)
        .trimmed();
}

// Shared by the worker thread and the waiting check, either of which may end first; the last
// shared_ptr to go frees it. The flags are atomic because the two threads read and write them
// without a lock.
struct UpdateDownload
{
    win::Latch done;
    std::atomic<bool> ok = false;
    std::atomic<bool> abandoned = false; // the check ended before the transfer did
};

// The transfer blocks a worker thread, never a window; the latch resumes the check
// on its own context once the file is in.
QCoro::Task<bool> downloadVersions(ftp::FtpAccount account, QString localPath)
{
    auto state = std::make_shared<UpdateDownload>();
    // Captured by value: the coroutine frame, with its parameters, may be destroyed while the
    // transfer still runs.
    std::thread worker([state, account, localPath] {
        state->ok = ftp::downloadFile(account, updateServerFolder, updateVersionsFile, localPath);
        if (state->abandoned)
            QFile::remove(localPath);
        // Queued to the application object's thread, so the latch is opened there and not from the
        // worker.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [state] { state->done.open(); }, Qt::QueuedConnection);
    });
    // Joining would block the window for the whole transfer, and destroying a std::thread that is
    // still joinable ends the program.
    worker.detach();
    // A check ended meanwhile (its window closed, the program ending) leaves no file:
    // whichever of the two finishes last removes it.
    struct Abandon
    {
        std::shared_ptr<UpdateDownload> state;
        QString path;
        bool finished = false;
        ~Abandon()
        {
            if (finished)
                return;
            // The flag goes up before the removal. In the other order the worker could finish
            // between the two steps, see false and leave its file behind.
            state->abandoned = true;
            QFile::remove(path);
        }
    } abandon{state, localPath};
    co_await state->done.wait();
    // Reached when the wait ended normally: the destructor must now leave the file alone, since
    // check() still has to read it.
    abandon.finished = true;
    co_return state->ok;
}

// The text is taken by value so that it lives in the coroutine frame while the message is open.
QCoro::Task<> tellUpdate(QString text, int32_t colour)
{
    NeatMessageOptions::emphasise(colour, QStringLiteral("C"));
    co_await win::message(std::move(text), QStringLiteral("Aviso"), win::Icon::Warning,
                          win::Button::Ok);
    NeatMessageOptions::clear(); // also when the runtime's own box showed it
}

} // namespace

VerificaAtualizacoes::VerificaAtualizacoes()
    : WindowProcedure(QStringLiteral("VerificaAtualizacoes"))
{}

// Both labels are 20 characters long, dots included, so the versions line up in a fixed-width
// font. " 1.2 " and "1.3" give "Sua versão atual é: 1.2|Nova versão.......: 1.3||…".
QString VerificaAtualizacoes::newVersionText(const QString &current, const QString &published,
                                             const QString &site)
{
    return QStringLiteral("Sua versão atual é: ") + current.trimmed() + QStringLiteral("|") +
           QStringLiteral("Nova versão.......: ") + published.trimmed() + QStringLiteral("||") +
           QStringLiteral("Saia do programa e entre no site \"") + site.trimmed() +
           QStringLiteral("\" e faça a atualização ") +
           QStringLiteral("usando o link \"atualizações\".");
}

void VerificaAtualizacoes::createControls(ProcedureWindow &window)
{
    window.setObjectName(QStringLiteral("P55$WINDOW"));
    window.setWindowTitle(QStringLiteral("Atualizações"));
    auto *layout = new QVBoxLayout(&window);
    auto *picture = new QLabel(&window);
    picture->setObjectName(QStringLiteral("?IMAGE1"));
    picture->setAlignment(Qt::AlignCenter);
    const QIcon image = IconFolder::icon(QStringLiteral("Atualizacoes.gif"));
    if (!image.isNull())
        picture->setPixmap(image.pixmap(QSize(64, 64)));
    layout->addWidget(picture);
    auto *text = new QLabel(QStringLiteral("Verificando atualizações. Aguarde ..."), &window);
    text->setObjectName(QStringLiteral("?PROMPT1"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
}

QCoro::Task<> VerificaAtualizacoes::windowShown()
{
    co_await check();
    // Reached however check() ended, so a failed check does not leave the waiting window open.
    close();
}

// m_outcome starts as Failed, so an early return that sets nothing reports a failure.
QCoro::Task<> VerificaAtualizacoes::check()
{
    ftp::FtpAccount account;
    account.host = updateSetting("Servidor");
    account.user = updateSetting("Usuario");
    account.password = updateSetting("Senha");
    if (account.host.isEmpty()) {
        m_outcome = Outcome::NoServer;
        co_return;
    }

    // A file of its own for each check, so two checks never mix their downloads.
    const QDir folder(rt::IniLocations::workingFolder());
    QTemporaryFile temporary(folder.filePath(QStringLiteral("VERSOES-XXXXXX.tmp")));
    if (!temporary.open())
        co_return;
    const QString localPath = temporary.fileName();
    // Closed so that the download can write to the file by its name; the name stays reserved on
    // disk.
    temporary.close();
    // From here the object no longer deletes the file: it is either renamed below or removed on
    // the failing paths.
    temporary.setAutoRemove(false);

    const bool fetched = co_await downloadVersions(account, localPath);
    if (!fetched) {
        QFile::remove(localPath);
        co_return;
    }
    // Read before the rename, after which localPath no longer exists. The cut precedes the trim,
    // so leading blanks count towards the 32 characters.
    m_published = rt::getIni(QStringLiteral("26"), QStringLiteral("ver"), QString(), localPath)
                      .left(32)
                      .trimmed();
    const QString target = rt::IniLocations::resolve(QStringLiteral(".\\") + updateVersionsFile);
    // Replaced in one step: a reader never finds the file half written.
    std::error_code failed;
    // With the error_code form a failed rename does not throw. The outcome is still set below,
    // because the version has already been read.
    std::filesystem::rename(QFile::encodeName(localPath).constData(),
                            QFile::encodeName(target).constData(), failed);
    if (failed)
        QFile::remove(localPath);
    if (m_published.isEmpty())
        co_return; // no published version: nothing to compare with
    // Compared as text, not as numbers: any difference counts as Newer, so "3.1" and "3.10"
    // differ.
    m_outcome =
        m_published == ShellGlobals::versionString.trimmed() ? Outcome::Current : Outcome::Newer;
}

QCoro::Task<> runVerificaAtualizacoes()
{
    VerificaAtualizacoes check;
    co_await check.run();
    const QString version = ShellGlobals::versionString.trimmed();
    switch (check.outcome()) {
    case VerificaAtualizacoes::Outcome::Failed:
        break;
    case VerificaAtualizacoes::Outcome::NoServer:
        co_await win::message(
            QStringLiteral("O servidor de atualizações não foi configurado.|Informe-o na chave "
                           "\"Servidor\" da seção [%1] do arquivo TREVOLANDIME.INI.")
                .arg(QLatin1String(VerificaAtualizacoes::settingsSection)),
            QStringLiteral("Aviso"), win::Icon::Warning);
        break;
    case VerificaAtualizacoes::Outcome::Current:
        co_await tellUpdate(QStringLiteral("Sua versão já é a mais recente."), updateGreen);
        break;
    case VerificaAtualizacoes::Outcome::Newer: {
        const QString text =
            VerificaAtualizacoes::newVersionText(version, check.published(), updateSetting("Site"));
        co_await tellUpdate(text, updateWhite);
        break;
    }
    }
}

} // namespace shell
