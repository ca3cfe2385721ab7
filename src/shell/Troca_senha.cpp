/*
 * Lets the logged-in user change the password, and explains afterwards that the login stays the
 * same. The window takes three entries, hands them to the security library with the session handle
 * in ShellGlobals, and stays open as long as the library refuses them. Closing goes through
 * leave(), which sets the flag that queryClose answers with; a close asked for in another way is
 * turned down. The notice serves both as the confirmation after a change and as the text of the
 * help button.
 */
#include "shell/Troca_senha.h"

#include "platform/seclib/SecLib.h"
#include "platform/seclib/SecLibWindows.h"
#include "platform/seclib/SecurityStyle.h"
#include "platform/win/Message.h"
#include "shell/CloseCommand.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// The same limit as the password entry of the login window, so a password set here can be typed
// there in full.
constexpr int passwordLength = 12;

// Makes the three entries alike, so that the length limit and the library's password setup cannot
// differ between them.
QLineEdit *passwordEntry(QWidget *parent, const QString &name)
{
    auto *entry = new QLineEdit(parent);
    entry->setObjectName(name);
    entry->setMaxLength(passwordLength);
    seclib::makePasswordEntry(entry);
    return entry;
}

} // namespace

Troca_senha::Troca_senha() : WindowProcedure(QStringLiteral("Troca_senha"))
{
    // The user's own close is refused; Cancel and a successful OK leave.
    setCloseCheck(true);
}

QString Troca_senha::noticeText(const QString &login)
{
    // The login stands in the text twice and arg fills both places: for ANA, both the old and the
    // new line say "Login: ANA", and only the password part differs.
    const QString who = login.trimmed();
    return QStringLiteral(
               "ATENÇÃO:|Você acaba de trocar a Senha de acesso ao sistema. Lembre-se que a "
               "troca da Senha não significa a troca do Login. Esse permanece o mesmo, ou "
               "seja, se antes para ter acesso ao sistema você digitava: |Login: %1 Senha: "
               "SENHA ANTERIOR|Agora digitará:|Login: %1 Senha: NOVA SENHA|Para trocar o "
               "Login é necessário incluir um Usuário. Ao incluir um novo Usuário inclui-se o "
               "Login que também passa a ser a Senha inicial. Isso quer dizer que se incluiu "
               "novo Usuário com o Login: XXX, então para entrar no sistema digita-se:|Login: "
               "XXX Senha: XXX|Aí sim, entra-se nesta tela para trocar a senha.")
        .arg(who);
}

void Troca_senha::createControls(ProcedureWindow &window)
{
    window.setObjectName(QStringLiteral("P35$WINDOW"));
    window.setWindowTitle(QStringLiteral("Troca de Senha"));
    auto *layout = new QVBoxLayout(&window);
    auto *form = new QFormLayout;
    m_old = passwordEntry(&window, QStringLiteral("?OldPassword"));
    m_new = passwordEntry(&window, QStringLiteral("?NewPassword"));
    m_verify = passwordEntry(&window, QStringLiteral("?VerifyPassword"));
    form->addRow(QStringLiteral("Senha Atual:"), m_old);
    form->addRow(QStringLiteral("Nova Senha:"), m_new);
    form->addRow(QStringLiteral("Redigita:"), m_verify);
    layout->addLayout(form);

    auto *ok = new QPushButton(&window);
    ok->setObjectName(QStringLiteral("?Ok"));
    setButton(ok, QStringLiteral("OK"), QStringLiteral("Grava e Fecha a Tela"),
              QStringLiteral("ok.ico"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(&window);
    cancel->setObjectName(QStringLiteral("?Cancel"));
    setButton(cancel, QStringLiteral("&Cancela"), QStringLiteral("Cancela Esta Operação"),
              QStringLiteral("cancela.ico"));
    auto *help = new QPushButton(&window);
    help->setObjectName(QStringLiteral("?Ajuda"));
    setButton(help, QStringLiteral("&Ajuda"), QStringLiteral("Ajuda desta Tela"),
              QStringLiteral("Ajuda.ico"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);

    // The lambda returns the task, so that the window can run the change to its end, through the
    // library's and the notice's message boxes.
    window.on(ok, &QPushButton::clicked, [this]() { return changePassword(); });
    window.on(cancel, &QPushButton::clicked, [this] { leave(); });
    window.on(help, &QPushButton::clicked, [this]() { return showNotice(); });
}

QCoro::Task<> Troca_senha::windowShown()
{
    removeCloseCommand(window());
    m_old->setFocus();
    co_return;
}

// Asked because the constructor turned the close check on. False keeps the window open, and only
// leave() makes it true.
QCoro::Task<bool> Troca_senha::queryClose()
{
    co_return m_leaving;
}

QCoro::Task<> Troca_senha::changePassword()
{
    const QString oldPassword = m_old->text();
    const QString newPassword = m_new->text();
    const QString verifyPassword = m_verify->text();
    // The library compares the entries and reports a refusal itself; this window only looks at
    // whether the result is 0.
    const int result = co_await seclib::ds_ChangePasswordEx(
        ShellGlobals::loginHandle, 0, oldPassword, newPassword, verifyPassword);
    if (result != 0)
        co_return; // the library has said why; the entries stay for another attempt
    // Awaited before leave(), so the window stays until the user has read the notice.
    co_await showNotice();
    leave();
}

QCoro::Task<> Troca_senha::showNotice()
{
    // The login is asked of the library by session handle, not taken from the entries, which hold
    // passwords only.
    const QString text = noticeText(seclib::ds_CurrentLogin(ShellGlobals::loginHandle));
    co_await win::message(text, QStringLiteral("Aviso"), win::Icon::Warning, win::Button::Ok);
}

void Troca_senha::leave()
{
    // Must be set before close(), which would otherwise be refused by queryClose.
    m_leaving = true;
    close();
}

// The window object lives in this coroutine until run() has finished.
QCoro::Task<> runTrocaSenha()
{
    Troca_senha change;
    co_await change.run();
}

} // namespace shell
