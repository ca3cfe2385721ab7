/*
 * Asks or tells the user before the program stops or halts, and hands files and addresses to the
 * desktop.
 */
#include "shell/StopAndHaltHooks.h"

#include "platform/win/Message.h"
#include "platform/win/Termination.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace shell {

QCoro::Task<> ConfirmaParada(bool textOmitted, QString text)
{
    const QString shown = textOmitted ? QStringLiteral("Sair?") : text;
    const int answer =
        co_await win::message(shown, QStringLiteral("Parar"), win::Icon::Question,
                              win::Button::Abort | win::Button::Ignore, win::Button::Ignore);
    if (answer == win::Button::Abort)
        co_await win::halt(0);
}

QCoro::Task<> AvisaSuspensao(int status, QString text)
{
    if (!text.trimmed().isEmpty())
        co_await win::message(text, QStringLiteral("Suspender"), win::Icon::Question);
    // The hook is removed first, so that halt goes on to end the program instead of calling a hook
    // again.
    win::setHaltHook(nullptr);
    co_await win::halt(status);
}

bool OpenDocument(const QString &text)
{
    const QString target = text.trimmed().left(255);
    if (target.isEmpty())
        return false;
    // An existing file wins over an address of the same spelling; fromUserInput completes an
    // address typed without its scheme.
    const QUrl url =
        QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
    return QDesktopServices::openUrl(url);
}

} // namespace shell
