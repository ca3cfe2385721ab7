/*
 * Lets another user take over an existing security handle by typing login and password. confirm(),
 * run by the Confirma button, passes both to Security::changeLogin(); a refusal shows a message
 * and leaves the window open for another try. After an accepted login it sets m_accepted, runs the
 * required password change if there is one, and closes, so that whoever opened the window can read
 * accepted() afterwards.
 */
#include "platform/seclib/LoginWindow.h"

#include "platform/seclib/PasswordHash.h"
#include "platform/seclib/SecLibWindows.h"
#include "platform/seclib/Security.h"
#include "platform/seclib/SecurityStyle.h"
#include "platform/win/Message.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace seclib {

LoginWindow::LoginWindow(int32_t handle, QWidget *parent)
    : win::Window(parent), loginEntry(new QLineEdit(this)), passwordEntry(new QLineEdit(this)),
      okButton(new QPushButton(QStringLiteral("&Confirma"), this)),
      cancelButton(new QPushButton(QStringLiteral("&Cancela"), this)), m_handle(handle)
{
    setObjectName(QStringLiteral("TrocaLogin"));
    setWindowTitle(QStringLiteral("Troca de Login"));
    loginEntry->setObjectName(QStringLiteral("?Login"));
    loginEntry->setMaxLength(Security::passwordSize);
    passwordEntry->setObjectName(QStringLiteral("?Senha"));
    makePasswordEntry(passwordEntry);
    okButton->setObjectName(QStringLiteral("?OK"));
    okButton->setDefault(true);
    cancelButton->setObjectName(QStringLiteral("?Cancelar"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Login:"), loginEntry);
    form->addRow(QStringLiteral("Senha:"), passwordEntry);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    // No top or side margin, so the title band reaches the edges; the body below brings its own
    // margins.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(titleBand(QStringLiteral("Entre com outro usuário"), this));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addLayout(form);
    body->addLayout(buttons);
    layout->addLayout(body);
    applySecurityStyle(this);

    on(okButton, &QPushButton::clicked, [this] { return confirm(); });
    on(cancelButton, &QPushButton::clicked, [this] { close(); });
    setDialogKeys(cancelButton);
}

QCoro::Task<> LoginWindow::confirm()
{
    QString password = passwordEntry->text();
    // Emptied whatever the outcome, so a refused attempt keeps the login but asks for the password
    // again.
    passwordEntry->clear();
    const bool changed = Security::instance().changeLogin(m_handle, loginEntry->text(), password);
    PasswordHash::wipe(password);
    if (!changed) {
        // Users that could not be read, or a session not written, refused no password.
        const QString storeError = Security::instance().loginStoreError();
        // The coroutine waits here for the message and then uses the window's members again, so
        // the window has to outlive the wait.
        co_await win::message(storeError.isEmpty()
                                  ? QStringLiteral("Login Inválido|Verifique o login e a senha.")
                                  : storeError,
                              QStringLiteral("Aviso"), win::Icon::Warning);
        passwordEntry->setFocus();
        co_return;
    }
    m_accepted = true;
    // m_handle now stands for the user who has just logged in, so it is this user's password that
    // may have to be replaced.
    if (Security::instance().passwordChangeRequired(m_handle))
        co_await ds_RequirePasswordChange(m_handle);
    close();
}

} // namespace seclib
