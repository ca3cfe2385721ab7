/*
 * Asks Security for the rights word of a guarded procedure and turns a refusal into a message: the
 * failure that kept the rights from being read, or else the restricted-access text. A handler set
 * by the program replaces the plain failure box. The access key's shortcut goes the other way and
 * declares a window's access name to the library.
 */
#include "platform/seclib/AccessCheck.h"

#include "platform/seclib/SecLib.h"
#include "platform/seclib/Security.h"
#include "platform/win/Message.h"

#include <QShortcut>
#include <QWidget>

namespace seclib {

QCoro::Task<> ds_SecwinMessage(QString key)
{
    co_await win::message(Security::messageText(key), QStringLiteral("Acesso Restrito"),
                          win::Icon::Warning);
}

namespace {

FileFailureWarning &fileFailureWarning()
{
    static FileFailureWarning warning;
    return warning;
}

} // namespace

void setFileFailureWarning(FileFailureWarning warning)
{
    fileFailureWarning() = std::move(warning);
}

QCoro::Task<bool> warnUnreadableRights()
{
    const std::optional<StoreFailure> failure = Security::instance().rightsFailure();
    if (!failure)
        co_return false;
    if (!fileFailureWarning()) {
        co_await win::message(failure->text, QStringLiteral("Aviso"), win::Icon::Warning);
        co_return true;
    }
    // The handler receives only the file's name, so the stored error must be current again before
    // it runs.
    files::restoreError(failure->error);
    co_await fileFailureWarning()(failure->file);
    co_return true;
}

QCoro::Task<bool> checkAccess(int32_t handle, QString accessName)
{
    // Only bit 0 decides: a word of 6 is refused, 7 passes.
    if (Security::instance().allowed(handle, accessName) & 1)
        co_return true;
    const bool warned = co_await warnUnreadableRights();
    if (!warned)
        co_await ds_SecwinMessage(QStringLiteral("AccessRestricted"));
    co_return false;
}

void installAccessKey(QWidget *window, std::function<int32_t()> handle, const QString &accessName,
                      const QString &rightsTemplate)
{
    auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), window);
    key->setContext(Qt::WindowShortcut);
    // handle() runs at each key press, not at installation, so it gives the handle of that moment.
    QObject::connect(key, &QShortcut::activated, window,
                     [=] { ds_SetAccess(handle(), accessName, rightsTemplate); });
}

} // namespace seclib
