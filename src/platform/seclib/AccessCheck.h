#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace seclib {

// Shows the library's Portuguese text for a message key ("AccessRestricted").
QCoro::Task<> ds_SecwinMessage(QString key);

// The check at the start of a guarded procedure: true when the user may open it
// (bit 0); otherwise the restricted-access message is shown, or, when the rights could
// not be read, why not, and the caller ends without opening anything.
QCoro::Task<bool> checkAccess(int32_t handle, QString accessName);

// After an allowed() that gave no right: when the user or the rights could not be read,
// shows the file that failed and why (the program's file warning) and answers true;
// false when the rights were read (nothing shown).
QCoro::Task<bool> warnUnreadableRights();

// How the program shows a file that could not be read, by its NAME, the file's error
// being the context's current one. Without it, the store's own text is shown.
using FileFailureWarning = std::function<QCoro::Task<>(QString file)>;
void setFileFailureWarning(FileFailureWarning warning);

// Ctrl+F8 in a guarded window declares its access name and rights template.
void installAccessKey(QWidget *window, std::function<int32_t()> handle, const QString &accessName,
                      const QString &rightsTemplate);

} // namespace seclib
