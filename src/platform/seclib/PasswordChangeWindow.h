#pragma once

#include "platform/win/Window.h"

class QLineEdit;
class QPushButton;

namespace seclib {

// "Troca de Senha Obrigatória": a user on its initial password chooses a new one.
class PasswordChangeWindow : public win::Window
{
    Q_OBJECT

public:
    explicit PasswordChangeWindow(int32_t handle, QWidget *parent = nullptr);

    bool changed() const { return m_changed; }

    QLineEdit *oldEntry;
    QLineEdit *newEntry;
    QLineEdit *verifyEntry;
    QPushButton *okButton;
    QPushButton *cancelButton;

private:
    QCoro::Task<> confirm();

    int32_t m_handle;
    bool m_changed = false;
};

} // namespace seclib
