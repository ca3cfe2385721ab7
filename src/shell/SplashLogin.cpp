/*
 * Runs the login window that stands before the frame and turns a typed login and password into a
 * session handle. createControls must come first, since it makes the entries and the still empty
 * ticker that windowShown fills once a first user may have been inserted. confirm makes one try at
 * a time and counts the refusals in m_attempts. The outcome reaches the caller through
 * ShellGlobals: handle and login after success, the login alone when the frame may open the window
 * again, and a blank login when its tries are to end.
 */
#include "shell/SplashLogin.h"

#include "shell/AjustaResolucaoVideo.h"
#include "shell/IconFolder.h"
#include "shell/ProcedureWindow.h"
#include "shell/ShellGlobals.h"
#include "shell/SingleInstance.h"
#include "shell/TickerPanel.h"

#include "platform/autoentry/AutoEntry.h"
#include "platform/help/HelpTips.h"
#include "platform/seclib/PasswordHash.h"
#include "platform/seclib/SecLib.h"
#include "platform/seclib/SecLibWindows.h"
#include "platform/win/Message.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Focus on the login entry starts a new login: both fields are cleared.
class ClearOnFocus : public QObject
{
public:
    // Being a child of the login entry, the filter is deleted with it, so the caller need not keep
    // the pointer.
    ClearOnFocus(QLineEdit *login, QLineEdit *password)
        : QObject(login), m_login(login), m_password(password)
    {
        // Only the login entry is watched: going to the password entry clears nothing, or the
        // login just typed would be lost.
        login->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            m_login->clear();
            m_password->clear();
        }
        // False lets the entry handle the event itself; true would swallow the focus change.
        return false;
    }

private:
    QLineEdit *m_login;
    QLineEdit *m_password;
};

QPushButton *addButton(QLayout *row, QWidget *parent, const char *name, const QString &text,
                       const QString &tip, const QString &icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    WindowProcedure::setButton(button, text, tip, icon);
    row->addWidget(button);
    return button;
}

// Shown where the tip file has no help of its own for the login. Short lines: the
// message box is as wide as its longest line.
const QString firstLoginHelp =
    QStringLiteral("Primeiro acesso: entre com o login e a senha do primeiro|"
                   "usuário, em maiúsculas. Enquanto a senha inicial não for|"
                   "trocada eles aparecem na faixa desta tela; quem instala o|"
                   "sistema os define em SEGURANCA.INI (LoginPrimeiroUsuario e|"
                   "SenhaPrimeiroUsuario).|"
                   "Logo após esse login o sistema pede uma nova senha, digitada|"
                   "duas vezes; só depois disso as opções do sistema ficam|"
                   "disponíveis.||"
                   "Os demais usuários entram com o login e a senha que o|"
                   "administrador cadastrou para eles.");

} // namespace

// The base class gets the name under which name() later looks up the help tips and the remembered
// entry.
SplashLogin::SplashLogin() : WindowProcedure(QStringLiteral("SplashLogin"))
{
    setHelperProfile(ui::WindowHelperProfile::splash());
    setTopLevel(true);
}

void SplashLogin::createControls(ProcedureWindow &window)
{
    window.setWindowTitle(QStringLiteral("CONTROLE DE TREVOLANDIME"));
    window.setMinimumWidth(360);
    auto *layout = new QVBoxLayout(&window);
    auto *image = new QLabel(&window);
    image->setObjectName(QStringLiteral("?IMAGE1"));
    image->setAlignment(Qt::AlignCenter);
    const QIcon logo = IconFolder::icon(QStringLiteral("LOGIN.JPG"));
    // Without the picture the label stays empty and the window still opens. The pixmap is at most
    // 320 by 120 pixels, never enlarged beyond what the icon holds.
    if (!logo.isNull())
        image->setPixmap(logo.pixmap(QSize(320, 120)));
    layout->addWidget(image);

    // Starts with no text, because the hint depends on the user count that windowShown checks. An
    // interval of 20 hundredths means five steps a second.
    m_ticker = new TickerPanel(QString(), 20, window);
    layout->addWidget(m_ticker);

    auto *form = new QFormLayout;
    m_login = new QLineEdit(&window);
    m_login->setObjectName(QStringLiteral("?GLO:LOGIN"));
    m_login->setMaxLength(12);
    m_password = new QLineEdit(&window);
    m_password->setObjectName(QStringLiteral("?GLO:PASSWORD"));
    m_password->setMaxLength(12);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Login:"), m_login);
    form->addRow(QStringLiteral("Senha:"), m_password);
    layout->addLayout(form);
    new ClearOnFocus(m_login, m_password);

    auto *row = new QHBoxLayout;
    QPushButton *ok = addButton(row, &window, "?OKBUTTON", QStringLiteral("&Sim"),
                                QStringLiteral("Confirma a ação"), QStringLiteral("ok.ico"));
    QPushButton *cancel =
        addButton(row, &window, "?CANCEL", QStringLiteral("&Cancela"),
                  QStringLiteral("Cancela Esta Operação"), QStringLiteral("cancela.ico"));
    QPushButton *help = addButton(row, &window, "?AJUDA", QStringLiteral("&Ajuda"),
                                  QStringLiteral("Ajuda desta Tela"), QStringLiteral("Ajuda.ico"));
    layout->addLayout(row);
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    ok->setDefault(true);
    window.setDialogKeys();

    window.on(ok, &QPushButton::clicked, [this]() -> QCoro::Task<> { co_await confirm(); });
    // Clearing the fields also blanks ShellGlobals::login, and a blank login is what ends the
    // frame's own tries; close() alone would not say so after a login had been stored.
    window.on(cancel, &QPushButton::clicked, [this] {
        clearFields();
        close();
    });
    window.on(help, &QPushButton::clicked, [this, help]() -> QCoro::Task<> {
        const QString control = QStringLiteral("?Ajuda");
        // The tip file goes first; the built-in text is shown only when the file has nothing for
        // this button.
        if (!help::HelpTips::tipText(help::HelpTips::defaultFile, name(), control).isEmpty()) {
            help::HelpTips::showTip(help, QStringLiteral("BUTTON"), control, name());
            co_return;
        }
        co_await win::message(firstLoginHelp, QStringLiteral("Ajuda"), win::Icon::Information);
    });
    autoentry::AutoEntry::registerEntry(m_login, name(), QStringLiteral("?GLO:Login"));
    // A login left from an earlier session or window must not be taken for the result of this one.
    ShellGlobals::login.clear();
}

QCoro::Task<> SplashLogin::windowShown()
{
    ProcedureWindow *w = window();
    // The frame may open this window several times in one run, so acquire() is called only while
    // the check has not been made. A second copy hides the window, tells the user and leaves with
    // a blank login.
    if (!SingleInstance::checked() && !SingleInstance::acquire()) {
        w->hide();
        QApplication::beep();
        co_await win::message(QStringLiteral("Este programa já está ativo, provavelmente está "
                                             "minimizado. Portanto, não é necessário processá-lo "
                                             "outra vez.|Verifique."),
                              QStringLiteral("Aviso"), win::Icon::Question);
        clearFields();
        close();
        co_return;
    }
    // The second call is made only when the first answers 1, and its result alone is kept in
    // displayChanged.
    if (co_await AjustaResolucaoVideo(1, 0) == 1)
        ShellGlobals::displayChanged = co_await AjustaResolucaoVideo(2, 1);
    // The insertion comes before the hint is read, so that on a new installation the ticker can
    // already speak of the user just made.
    if (seclib::ds_CountUsers() == 0)
        seclib::ds_InsertFirstUserFromSettings(ShellGlobals::applicationText());
    m_ticker->setText(seclib::ds_FirstUserHint());
}

// Blanks the shared login as well as the entries. The null checks allow a call before
// createControls has made them.
void SplashLogin::clearFields()
{
    ShellGlobals::login.clear();
    if (m_login)
        m_login->clear();
    if (m_password)
        m_password->clear();
}

// One try: logs in, has a required password change done, then either publishes the session and
// closes, reports a storage error, or counts a refusal.
QCoro::Task<> SplashLogin::confirm()
{
    const QString login = m_login->text();
    QString password = m_password->text();
    // Noted now, because the password is wiped and its entry cleared before the last branch asks
    // whether one was typed.
    const bool passwordTyped = !password.trimmed().isEmpty();
    int32_t handle = seclib::ds_LoginText(login, password, ShellGlobals::applicationText());
    // The password goes no further than the login call.
    seclib::PasswordHash::wipe(password);
    m_password->clear();
    if (handle != 0) {
        // A valid login does not count until a required password change is done. When it is not,
        // the session is logged out and handle 0 sends the try down the same path as a failed
        // login.
        const bool mayGoOn = co_await seclib::ds_RequirePasswordChange(handle);
        if (!mayGoOn) {
            seclib::ds_Logout(handle);
            handle = 0;
        }
    }
    if (handle != 0) {
        ShellGlobals::loginHandle = handle;
        ShellGlobals::login = login;
        window()->act();
        setResponse(1);
        close();
        co_return;
    }
    // Right login and password, but the session could not be written: no refusal.
    if (const QString storeError = seclib::ds_LoginStoreError(); !storeError.isEmpty()) {
        // This does not raise m_attempts. The focus goes to the password, not the login, so
        // ClearOnFocus leaves the typed login in place.
        co_await win::message(storeError, QStringLiteral("Aviso"), win::Icon::Warning);
        m_password->setFocus();
        co_return;
    }
    // With maxRefusals 3, m_attempts of 0, 1 and 2 give "Login Inválido" and a further try; at 3
    // the fourth failure falls through to "Acesso Negado" and the window closes.
    if (m_attempts < maxRefusals) {
        co_await win::message(
            QStringLiteral("Login Inválido|Clique no botão Ajuda para obter mais informações"),
            QStringLiteral("Aviso"), win::Icon::Question);
        ++m_attempts;
        // When this moves the focus, ClearOnFocus empties both entries; if the login already had
        // it, selectAll lets the next typing replace the old text.
        m_login->setFocus();
        m_login->selectAll();
        co_return;
    }
    co_await win::message(
        QStringLiteral("Acesso Negado|Clique no botão Ajuda para obter mais informações"),
        QStringLiteral("Aviso"), win::Icon::Question);
    // The window ends with the login typed, so the frame opens it again while its own
    // tries last; a blank password ends them as a blank login does (the frame sees the
    // login only: the password is never kept).
    if (passwordTyped && !login.trimmed().isEmpty())
        ShellGlobals::login = login;
    else
        clearFields();
    // Closes without setResponse(1), which only an accepted login sets.
    close();
}

// A new object for each opening, so m_attempts starts again at 0.
QCoro::Task<> runSplashLogin()
{
    SplashLogin splash;
    co_await splash.run();
}

} // namespace shell
