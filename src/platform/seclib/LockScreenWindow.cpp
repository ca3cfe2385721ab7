/*
 * Holds the program behind a full-screen window until the password of the login behind m_handle is
 * typed. The constructor builds the panel and ties the button and the Return key to tryUnlock(),
 * which asks Security to verify the text and on success sets m_unlocked and closes. closeEvent()
 * reads that flag and turns down other attempts to close, except while the program shuts down;
 * keyPressEvent() drops Escape.
 */
#include "platform/seclib/LockScreenWindow.h"

#include "platform/seclib/PasswordHash.h"
#include "platform/seclib/Security.h"
#include "platform/seclib/SecurityStyle.h"
#include "platform/win/Contexts.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace seclib {

LockScreenWindow::LockScreenWindow(int32_t handle, QWidget *parent)
    : win::Window(parent), passwordEntry(new QLineEdit(this)),
      unlockButton(new QPushButton(QStringLiteral("&Desbloqueia"), this)),
      errorLabel(new QLabel(this)), m_handle(handle)
{
    setObjectName(QStringLiteral("BloqueiaTela"));
    setWindowTitle(QStringLiteral("Tela Bloqueada"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // The lock is for every window of the program, whatever context opened them.
    setWindowModality(Qt::ApplicationModal);
    passwordEntry->setObjectName(QStringLiteral("?Senha"));
    makePasswordEntry(passwordEntry);
    unlockButton->setObjectName(QStringLiteral("?Desbloquear"));
    unlockButton->setDefault(true);
    errorLabel->setObjectName(QStringLiteral("Error"));

    // A user without a display name is shown by login instead, so the label still says who holds
    // the program.
    const QString user = Security::instance().currentName(handle).isEmpty()
                             ? Security::instance().currentLogin(handle)
                             : Security::instance().currentName(handle);
    auto *who = new QLabel(QStringLiteral("Em uso por: %1").arg(user), this);
    who->setObjectName(QStringLiteral("?Usuario"));
    auto *note = new QLabel(QStringLiteral("Digite a sua senha para voltar ao sistema."), this);
    note->setObjectName(QStringLiteral("Note"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Senha:"), this));
    row->addWidget(passwordEntry, 1);
    row->addWidget(unlockButton);
    // A panel in the middle of a window that covers the whole screen.
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFixedWidth(440);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->addWidget(titleBand(QStringLiteral("Tela Bloqueada"), panel));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 12, 24, 0);
    body->addWidget(who);
    body->addWidget(note);
    body->addLayout(row);
    body->addWidget(errorLabel);
    layout->addLayout(body);
    auto *outer = new QGridLayout(this);
    outer->addWidget(panel, 1, 1);
    // Rows and columns 0 and 2 are empty and share the spare space equally, which keeps the panel
    // in cell (1, 1) centred at any screen size.
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    applySecurityStyle(this);
    // setStyleSheet() replaces the whole sheet, so the new rules are appended to the one already
    // set. Qt writes the namespace's :: as -- in a type selector, and #Panel matches the frame's
    // object name.
    setStyleSheet(styleSheet() + QStringLiteral("seclib--LockScreenWindow { background: #5a6b7c; }"
                                                "QFrame#Panel { background: #f4f5f7; }"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowState(Qt::WindowFullScreen);

    connect(unlockButton, &QPushButton::clicked, this, &LockScreenWindow::tryUnlock);
    connect(passwordEntry, &QLineEdit::returnPressed, this, &LockScreenWindow::tryUnlock);
}

void LockScreenWindow::tryUnlock()
{
    QString password = passwordEntry->text();
    // Emptied before the check, so that a wrong password leaves a blank field for the next
    // attempt. wipe() also overwrites characters only when the string is not shared, so the field
    // should not hold on to them.
    passwordEntry->clear();
    const bool ok = Security::instance().verifyPassword(m_handle, password);
    PasswordHash::wipe(password);
    if (!ok) {
        errorLabel->setText(QStringLiteral("Senha incorreta."));
        passwordEntry->setFocus();
        return;
    }
    // Set before close(), because closeEvent() runs inside that call and would ignore the event
    // while the flag is false.
    m_unlocked = true;
    close();
}

void LockScreenWindow::closeEvent(QCloseEvent *event)
{
    // During shutdown the event passes even when locked, or this window would keep the program
    // from ending.
    if (!m_unlocked && !win::Contexts::isShuttingDown()) {
        event->ignore();
        return;
    }
    win::Window::closeEvent(event);
}

void LockScreenWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // no way out but the password
    win::Window::keyPressEvent(event);
}

} // namespace seclib
