#pragma once

#include "shell/WindowProcedure.h"

class QLineEdit;

namespace shell {

// The logged-in user's password change: the login library decides and reports every
// refusal; the window stays open until a change succeeds or the user cancels.
class Troca_senha : public WindowProcedure
{
public:
    Troca_senha();

    // The notice after a change (and behind "&Ajuda"), for this login.
    static QString noticeText(const QString &login);

protected:
    void createControls(ProcedureWindow &window) override;
    QCoro::Task<> windowShown() override;
    QCoro::Task<bool> queryClose() override;

private:
    QCoro::Task<> changePassword();
    QCoro::Task<> showNotice();
    void leave();

    QLineEdit *m_old = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_verify = nullptr;
    bool m_leaving = false;
};

QCoro::Task<> runTrocaSenha();

} // namespace shell
