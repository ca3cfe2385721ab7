#pragma once

#include "platform/win/Window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace seclib {

// "Tela Bloqueada": covers the program until the logged-in user types the password
// again. It cannot be closed otherwise (except when the program ends).
class LockScreenWindow : public win::Window
{
    Q_OBJECT

public:
    explicit LockScreenWindow(int32_t handle, QWidget *parent = nullptr);

    QLineEdit *passwordEntry;
    QPushButton *unlockButton;
    QLabel *errorLabel;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tryUnlock();

    int32_t m_handle;
    bool m_unlocked = false;
};

} // namespace seclib
