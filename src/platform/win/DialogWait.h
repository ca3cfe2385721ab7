#pragma once

#include <QCoro/QCoroTask>

class QDialog;
class QWidget;

namespace win {

// Shows a dialog and waits for its answer (QDialog::Accepted or Rejected) on the
// calling context, without a nested event loop: other windows go on working.
// `waiting` (what the caller shows) takes no input until the answer. The caller keeps
// the dialog; it may be gone when this resumes (its parent closed), hence a QPointer.
QCoro::Task<int> awaitDialog(QDialog *dialog, QWidget *waiting = nullptr);

} // namespace win
