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
// (bit 0); otherwise the restricted-access message is shown and the caller ends
// without opening anything.
QCoro::Task<bool> checkAccess(int32_t handle, QString accessName);

// Ctrl+F8 in a guarded window declares its access name and rights template.
void installAccessKey(QWidget *window, std::function<int32_t()> handle, const QString &accessName,
                      const QString &rightsTemplate);

} // namespace seclib
