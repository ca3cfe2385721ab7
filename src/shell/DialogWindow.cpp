#include "shell/DialogWindow.h"

#include <QDialog>
#include <QVBoxLayout>

namespace shell {

DialogWindow::DialogWindow(QDialog *dialog) : DialogWindow(static_cast<QWidget *>(dialog))
{
    connect(dialog, &QDialog::finished, this, [this](int result) {
        m_result = result;
        close();
    });
}

DialogWindow::DialogWindow(QWidget *content)
{
    setObjectName(QStringLiteral("DialogWindow"));
    // A dialog to the window manager too: only a window of a dialog's kind carries its
    // owner to it (WM_TRANSIENT_FOR), and a plain window falls behind the frame at the
    // frame's first click, the frame then looking frozen.
    setWindowFlag(Qt::Dialog);
    setWindowTitle(content->windowTitle());
    content->setParent(this, Qt::Widget);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    content->show();
}

} // namespace shell
