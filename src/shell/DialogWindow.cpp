#include "shell/DialogWindow.h"

#include <QDialog>
#include <QVBoxLayout>

namespace shell {

DialogWindow::DialogWindow(QDialog *dialog)
{
    setObjectName(QStringLiteral("DialogWindow"));
    // A dialog to the window manager too: only a window of a dialog's kind carries its
    // owner to it (WM_TRANSIENT_FOR), and a plain window falls behind the frame at the
    // frame's first click, the frame then looking frozen.
    setWindowFlag(Qt::Dialog);
    setWindowTitle(dialog->windowTitle());
    dialog->setParent(this, Qt::Widget);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);
    connect(dialog, &QDialog::finished, this, [this](int result) {
        m_result = result;
        close();
    });
    dialog->show();
}

} // namespace shell
