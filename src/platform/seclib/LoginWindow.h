#pragma once

#include "platform/win/Window.h"

class QLineEdit;
class QPushButton;

namespace seclib {

// "Troca de Login": another user logs in behind the same handle. Refused logins
// show "Login Inválido"; a user still on its initial password must replace it
// before the window closes as accepted.
class LoginWindow : public win::Window
{
    Q_OBJECT

public:
    explicit LoginWindow(int32_t handle, QWidget *parent = nullptr);

    bool accepted() const { return m_accepted; }

    QLineEdit *loginEntry;
    QLineEdit *passwordEntry;
    QPushButton *okButton;
    QPushButton *cancelButton;

private:
    QCoro::Task<> confirm();

    int32_t m_handle;
    bool m_accepted = false;
};

} // namespace seclib
