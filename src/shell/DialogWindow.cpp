#include "shell/DialogWindow.h"

#include <QDialog>
#include <QVBoxLayout>

namespace shell {

DialogWindow::DialogWindow(QDialog *dialog)
{
    setObjectName(QStringLiteral("DialogWindow"));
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
