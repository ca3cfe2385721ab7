#pragma once

#include "shell/WindowProcedure.h"

class QLineEdit;

namespace shell {

// The login window the frame opens before its own: one copy of the program per
// station, the display offer, the first user of a new installation, the hint with the
// first user's login while it keeps its initial password, and at most four tries.
// An accepted login leaves its handle in GLO:LoginHandle and the login in GLO:Login;
// the password is never kept once the login call has it.
class SplashLogin : public WindowProcedure
{
public:
    static constexpr int maxRefusals = 3; // "Login Inválido" this often, then "Acesso Negado"

    SplashLogin();

protected:
    void createControls(ProcedureWindow &window) override;
    QCoro::Task<> windowShown() override;

private:
    QCoro::Task<> confirm();
    void clearFields();

    QLineEdit *m_login = nullptr;
    QLineEdit *m_password = nullptr;
    class TickerPanel *m_ticker = nullptr;
    int m_attempts = 0;
};

QCoro::Task<> runSplashLogin();

} // namespace shell
