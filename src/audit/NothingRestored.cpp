/*
 * Warns that a restore wrote nothing, with the busy text for a locked file and the error text
 * otherwise; call it before another file operation replaces the current error.
 */
#include "audit/NothingRestored.h"

#include "platform/files/BusyText.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Text.h"
#include "platform/win/Message.h"

namespace audit {

QCoro::Task<> tellNothingRestored(QString fileLabel)
{
    const QString text = files::errorCode() == files::FileLocked
                             ? files::busyText(fileLabel)
                             : QStringLiteral("Erro (%1) lendo o arquivo %2.|Nada foi gravado.")
                                   .arg(rt::clip(files::error()), fileLabel);
    co_await win::message(text, QStringLiteral("Erro de recuperação"), win::Icon::Warning);
}

} // namespace audit
