/*
 * Has a user replace the initial password, asking for the current one once and the new one twice.
 * confirm() hands the three texts to Security::changePassword(), which does the judging, and then
 * either shows the refusal or sets m_changed and closes. Cancelling closes with m_changed still
 * false, which is how the code that opened the window tells the two endings apart.
 */
#include "platform/seclib/PasswordChangeWindow.h"

#include "platform/seclib/PasswordHash.h"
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

PasswordChangeWindow::PasswordChangeWindow(int32_t handle, QWidget *parent)
    : win::Window(parent), oldEntry(new QLineEdit(this)), newEntry(new QLineEdit(this)),
      verifyEntry(new QLineEdit(this)), okButton(new QPushButton(QStringLiteral("&Grava"), this)),
      cancelButton(new QPushButton(QStringLiteral("&Cancela"), this)), m_handle(handle)
{
    setObjectName(QStringLiteral("TrocaSenhaInicial"));
    setWindowTitle(QStringLiteral("Troca de Senha Obrigatória"));
    oldEntry->setObjectName(QStringLiteral("?SenhaAtual"));
    newEntry->setObjectName(QStringLiteral("?NovaSenha"));
    verifyEntry->setObjectName(QStringLiteral("?Redigita"));
    for (QLineEdit *entry : {oldEntry, newEntry, verifyEntry})
        makePasswordEntry(entry);
    okButton->setObjectName(QStringLiteral("?OK"));
    okButton->setDefault(true);
    cancelButton->setObjectName(QStringLiteral("?Cancelar"));
    setDialogKeys();

    auto *note = new QLabel(QStringLiteral("Você está usando a senha inicial, que é igual ao "
                                           "login.\nEscolha agora uma senha só sua."),
                            this);
    note->setObjectName(QStringLiteral("Note"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Senha Atual:"), oldEntry);
    form->addRow(QStringLiteral("Nova Senha:"), newEntry);
    form->addRow(QStringLiteral("Redigita:"), verifyEntry);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(titleBand(QStringLiteral("Troca de Senha"), this));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addWidget(note);
    body->addLayout(form);
    body->addLayout(buttons);
    layout->addLayout(body);
    applySecurityStyle(this);

    on(okButton, &QPushButton::clicked, [this] { return confirm(); });
    on(cancelButton, &QPushButton::clicked, [this] { close(); });
}

QCoro::Task<> PasswordChangeWindow::confirm()
{
    QString oldPassword = oldEntry->text(), newPassword = newEntry->text(),
            verify = verifyEntry->text();
    // After a refusal the user starts again with three blank fields, whichever of them was at
    // fault.
    for (QLineEdit *entry : {oldEntry, newEntry, verifyEntry})
        entry->clear();
    const PasswordChange result =
        Security::instance().changePassword(m_handle, oldPassword, newPassword, verify);
    // Wiped before the co_await below, which would otherwise keep the plain texts in the suspended
    // coroutine for as long as the message stays open.
    for (QString *secret : {&oldPassword, &newPassword, &verify})
        PasswordHash::wipe(*secret);
    if (result != PasswordChange::Changed) {
        // lastError() is passed for every refusal, but passwordChangeText() uses it only for
        // StoreFailed, so a store error does not appear beside, say, a Mismatch.
        co_await win::message(passwordChangeText(result, Security::instance().lastError()),
                              QStringLiteral("Aviso"), win::Icon::Warning);
        oldEntry->setFocus();
        co_return;
    }
    // Set before close() so that code waiting for the window to close finds changed() already
    // true.
    m_changed = true;
    close();
}

} // namespace seclib
