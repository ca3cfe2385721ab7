/*
 * Runs the application from login to logout. run() goes through logIn, openFiles, buildFrame,
 * openFrame and opened, then waits for the frame to close; closeRoutine ends each way out, early
 * or late. While the frame is up, menu items and buttons arrive in dispatch and numbered events in
 * posted. Session state such as loginHandle and sinal sits in ShellGlobals, while m_rights keeps
 * the last rights word that could be read and decides what is greyed. Each step uses what the
 * earlier ones set up, so their order matters.
 */
#include "shell/frame/MainProcedure.h"
#include "shell/frame/TrayIconRetry.h"

#include "shell/AjustaResolucaoVideo.h"
#include "shell/Avisa_backup.h"
#include "shell/IconFolder.h"
#include "shell/ShellGlobals.h"
#include "shell/SplashLogin.h"
#include "shell/frame/FrameCommands.h"
#include "shell/frame/FrameMenu.h"
#include "shell/frame/FrameRights.h"
#include "shell/frame/Main.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/RecordButtons.h"
#include "shell/frame/VersionInfo.h"
#include "shell/profile/CompanyProfile.h"

#include "data/DataPathManager.h"
#include "data/FileUse.h"
#include "data/files/FERIADOS.h"
#include "data/files/FILIAIS.h"
#include "data/files/USUARIO.h"
#include "data/opening/TakeDataFile.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/DataFileBinding.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/AccessCheck.h"
#include "platform/seclib/SecLib.h"
#include "platform/seclib/SecLibWindows.h"
#include "platform/seclib/Security.h"
#include "platform/style/StyleKit.h"
#include "platform/win/Contexts.h"
#include "platform/win/EntrySelection.h"
#include "platform/win/Message.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/ProcedureScope.h"
#include "platform/win/SubWindowArrangement.h"
#include "ui/FrameBannerClass.h"
#include "ui/WindowHelperSet.h"
#include "ui/preview/PrinterChooser.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>

namespace shell {

namespace {

constexpr int firstForwardedButton = 2000;
constexpr int lastForwardedButton = 2012;
constexpr int loginAttempts = 3;
// Must stay the bit that FrameRights gives ?SECURITYCHANGELOGIN.
constexpr int changeLoginBit = 20;

const QString noProfileText = QStringLiteral(
    "Cadastre suas informações em A-Cadastros -> 0-Usuário|Algumas dessas informações são "
    "de real importância para o sistema");

// Taken in this order and released in the reverse one.
files::DataFile *const frameFiles[] = {&data::FERIADOS, &data::FILIAIS, &data::USUARIO};

} // namespace

QCoro::Task<> Main()
{
    win::ProcedureScope scope(QStringLiteral("Main"));
    // Declared after the scope, so it is destroyed first: it keeps a reference to the scope.
    MainProcedure procedure(scope);
    co_await procedure.run();
}

MainProcedure::MainProcedure(win::ProcedureScope &scope) : m_scope(scope) {}

// Defined here, where MainFrame and WindowHelperSet are complete types; the header only declares
// them, and their unique_ptr members need the full types to delete them.
MainProcedure::~MainProcedure() = default;

QCoro::Task<> MainProcedure::run()
{
    // Lives until run() returns, so it still stands while closeRoutine works.
    files::expr::BindScope bind;
    const bool loggedIn = co_await logIn();
    if (!loggedIn) {
        closeRoutine();
        co_return;
    }
    const bool filesOpen = co_await openFiles();
    if (!filesOpen) {
        closeRoutine();
        co_return;
    }
    buildFrame();
    openFrame();
    co_await opened();
    co_await m_frame->closed();
    closeRoutine();
}

// Answers true only with a login handle and the right to open the frame. A zero handle with a
// login name typed counts as a failed attempt and the splash comes back, up to three times; a zero
// handle with a blank name is a cancel and ends at once.
QCoro::Task<bool> MainProcedure::logIn()
{
    for (int attempt = 0; attempt < loginAttempts; ++attempt) {
        // Cleared before each attempt, so a nonzero handle afterwards can only come from this one.
        ShellGlobals::loginHandle = 0;
        co_await runSplashLogin();
        if (ShellGlobals::loginHandle != 0)
            break;
        if (ShellGlobals::login.trimmed().isEmpty())
            co_return false; // cancelled
    }
    if (ShellGlobals::loginHandle == 0)
        co_return false;

    m_handle = ShellGlobals::loginHandle;
    seclib::ds_SetSuperUser(seclib::ds_SuperUserCode());
    ShellGlobals::cadastro = QStringLiteral("S");
    m_rights = seclib::ds_Allowed(m_handle, FrameRights::accessName);
    if (!FrameRights::mayOpen(m_rights)) {
        // The general refusal is shown only when warnUnreadableRights answers false, so the user
        // gets one message and not two.
        const bool warned = co_await seclib::warnUnreadableRights();
        if (!warned)
            co_await seclib::ds_SecwinMessage(QStringLiteral("AccessRestricted"));
        // closeRoutine keeps a response that is already set. The handle is still open here, and
        // closeRoutine logs it out.
        m_scope.response = 2;
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> MainProcedure::openFiles()
{
    for (files::DataFile *file : frameFiles) {
        const bool taken = co_await data::TakeDataFile(*file);
        if (!taken)
            co_return false;
        // Noted one by one: if the third file cannot be taken, closeRoutine releases just the
        // first two.
        m_taken.push_back(file);
    }
    // A second loop, so that no file is bound unless all of them were taken.
    for (files::DataFile *file : frameFiles)
        files::DataFileBinding::bind(*file);
    co_return true;
}

// Creates the frame and all that hangs on it, but does not show it; openFrame does that. Needs the
// login, since the access key and the rights work on its handle.
void MainProcedure::buildFrame()
{
    m_frame = std::make_unique<MainFrame>();
    MainFrame &frame = *m_frame;
    QMainWindow *main = frame.mainWindow();
    const QList<QAction *> items = FrameMenu::build(main->menuBar());
    QToolBar *toolBar = main->addToolBar(QStringLiteral("Ferramentas"));
    // openFrame finds the toolbar again by this name to fit it to the width.
    toolBar->setObjectName(QStringLiteral("?TOOLBAR"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QList<QAction *> buttons = FrameMenu::buildToolBar(toolBar);
    RecordButtons::follow(buttons);
    // Menu items and buttons share one handler; dispatch tells them apart by their properties.
    for (QAction *action : items + buttons)
        frame.on(action, &QAction::triggered,
                 [this, action]() -> QCoro::Task<> { co_await dispatch(action); });

    m_zone1 = new QLabel(main);
    m_zone1->setObjectName(QStringLiteral("?StatusZone1"));
    m_zone2 = new QLabel(main);
    m_zone2->setObjectName(QStringLiteral("?StatusZone2"));
    main->statusBar()->addWidget(m_zone1);
    // The stretch of 1 gives the second zone the width the first leaves over, room for the data
    // path.
    main->statusBar()->addWidget(m_zone2, 1);

    // Styling for the whole run: "Estilo" 0 or missing leaves every window unstyled.
    ShellGlobals::styleSwitch =
        static_cast<uint8_t>(rt::getIni(QStringLiteral("Temas"), QStringLiteral("Estilo"),
                                        QString(), QStringLiteral("Trevolandime.INI"))
                                 .trimmed()
                                 .toInt());
    if (ShellGlobals::styleSwitch == 0)
        style::StyleKit::setColourClass(0);

    const VersionInfo version = SetVersionInfo();
    if (version.showInTitle)
        frame.setWindowTitle(version.frameTitle());
    ShellGlobals::versionString = version.versionString();

    rt::getIni(QStringLiteral("Gera"), QStringLiteral("Status"), QString(),
               QStringLiteral(".\\PDF.INI"));
    ShellGlobals::reportOutputs = 1; // the reports always offer their outputs

    auto *banner = new ui::FrameBannerClass(frame.mdiArea());
    banner->setUpStandard(version.bannerLine());

    m_styleName = rt::getIni(QStringLiteral("MenuTheme"), QStringLiteral("Theme"), QString(),
                             ui::MenuStyleClass::themeIni);
    // Kept for later: opened() shows it in the status bar and closingSteps writes it to
    // VASTRELO.INI.
    ShellGlobals::dataPathText = data::DataPathManager::instance().GetPathToData();
    // Needs m_frame and its menu bar, so it cannot move above their creation. It also writes the
    // name just read back to its store.
    saveAndApplyStyle(m_styleName);
    style::StyleKit::styleWindow(&frame, style::WindowKind::Frame);

    ShellGlobals::meuPapelParede =
        rt::getIni(QStringLiteral("WallPaper"), QStringLiteral("Trevolandime"), QString(),
                   QStringLiteral("WALLPAPER.INI"))
            .trimmed();
    QPixmap wallpaper;
    if (!ShellGlobals::meuPapelParede.isEmpty())
        wallpaper.load(ShellGlobals::meuPapelParede);
    // Reached both when no wallpaper is set and when the one set cannot be loaded, as either
    // leaves the pixmap null. If the default picture fails too, the area keeps its own background.
    if (wallpaper.isNull())
        wallpaper.load(rt::IniLocations::workingFolder() + QStringLiteral("/TelaDeFundo.jpg"));
    if (!wallpaper.isNull())
        frame.mdiArea()->setBackground(QBrush(wallpaper));

    const QIcon icon = IconFolder::icon(QStringLiteral("trevolandime.ico"));
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
        frame.setWindowIcon(icon);
    }

    // F1 anywhere in the frame opens the manual.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), &frame);
    help->setContext(Qt::WindowShortcut);
    frame.on(help, &QShortcut::activated,
             [] { return FrameCommands::start(FrameCommands::manual); });
    // The handle is passed as a function, not a value, so it is read when it is asked for.
    seclib::installAccessKey(
        &frame, [] { return ShellGlobals::loginHandle; }, FrameRights::accessName,
        FrameRights::rightsTemplate);

    // With the frame as context object, these connections end when the frame is destroyed.
    QObject::connect(&frame, &win::Window::posted, &frame, [this](int event) { posted(event); });
    // Rights may have changed while another window had the focus, so the word is read afresh and
    // the menu greyed to match.
    QObject::connect(&frame, &MainFrame::focusGained, &frame, [this] {
        readRights();
        applyRights();
    });
    frame.setClosingSteps([this] { return closingSteps(); });
}

void MainProcedure::openFrame()
{
    MainFrame &frame = *m_frame;
    // Maximised unless a placement of the user's own is stored (restored below).
    frame.resize(1024, 700);
    frame.setWindowState(frame.windowState() | Qt::WindowMaximized);
    m_helpers = std::make_unique<ui::WindowHelperSet>(
        ui::WindowHelperProfile::standardFor(QStringLiteral("Main")));
    // Opened before the width is measured, because the screen and the maximised state are asked of
    // the open frame.
    frame.open();
    // A maximised frame may not have its final size yet: the screen's width is what it gets.
    const QScreen *screen = frame.screen();
    const int width =
        frame.isMaximized() && screen ? screen->availableGeometry().width() : frame.width();
    FrameMenu::fitToolBar(frame.mainWindow(),
                          frame.mainWindow()->findChild<QToolBar *>(QStringLiteral("?TOOLBAR")),
                          width);
    m_helpers->open(&frame, QStringLiteral("Main"));
    m_scope.enqueue();
    applyRights();

    // The frame is its parent, yet closeRoutine deletes it earlier, while the frame still exists.
    m_tray = new QSystemTrayIcon(&frame);
    m_tray->setIcon(IconFolder::icon(QStringLiteral("trevolandime.ico")));
    m_tray->setToolTip(QStringLiteral("Controle de trevolandime-VKT"));
    auto *trayMenu = new QMenu(&frame);
    const auto trayItem = [this, trayMenu](const QString &text, auto act) {
        QAction *action = trayMenu->addAction(text);
        QObject::connect(action, &QAction::triggered, m_frame.get(), act);
    };
    // Show and hide travel as events and are carried out in posted(); Fecha calls close() and so
    // goes through the closing steps like any other close.
    trayItem(QStringLiteral("Mostra"), [this] { m_frame->post(showEvent); });
    trayItem(QStringLiteral("Esconde"), [this] { m_frame->post(hideEvent); });
    trayItem(QStringLiteral("Fecha"), [this] { m_frame->close(); });
    m_tray->setContextMenu(trayMenu);
    new TrayIconRetry(m_tray);
}

// Does the work that needs the frame on screen: profile, status texts, language and the first
// windows. run() waits for it before it waits for the close.
QCoro::Task<> MainProcedure::opened()
{
    // The company profile: the last record gives Enter-as-Tab and the reports' name.
    auto &usu = data::USUARIO.rec();
    const bool found = CompanyProfile::readLast();
    // usu refers to the file's record, so it is read only after readLast has succeeded; without a
    // profile Enter-as-Tab stays off and the report name empty.
    ShellGlobals::enterTab = found ? static_cast<uint8_t>(usu.ENTERTAB.value()) : 0;
    ShellGlobals::reportHeaderName = found ? CompanyProfile::headerName() : QString();
    ShellGlobals::usuarioAtual = seclib::ds_CurrentName(m_handle);
    m_zone1->setText(QStringLiteral("F1 = AJUDA"));
    m_zone2->setText(QStringLiteral("Usando base de dados em: ") + ShellGlobals::dataPathText);
    seclib::ds_SetLanguage(QStringLiteral("PORTUG.Irf"));
    startByName(QStringLiteral("MostraRegistro"));
    // Comes back through posted(), which starts MenuPrincipal.
    m_frame->post(quickAccessEvent);
    // Left to the end, because the message waits for an answer and would hold up the steps above.
    if (!found) {
        QApplication::beep();
        co_await win::message(noProfileText, QStringLiteral("Aviso"), win::Icon::Information);
    }
}

// Handles the frame's numbered events; a number without a case is ignored.
void MainProcedure::posted(int event)
{
    switch (event) {
    case restyleEvent:
        style::StyleKit::styleWindow(m_frame.get(), style::WindowKind::Frame);
        break;
    case loginChangedEvent:
        ShellGlobals::usuarioAtual = seclib::ds_CurrentName(m_handle);
        m_frame->update();
        break;
    case quickAccessEvent:
        startByName(QStringLiteral("MenuPrincipal"));
        break;
    case showEvent:
        m_frame->show();
        break;
    case hideEvent:
        m_frame->hide();
        break;
    default:
        break;
    }
}

// A name that is not registered does nothing. FrameRights::apply greys items by the same lookup,
// so such an item is normally disabled already.
void MainProcedure::startByName(const QString &name)
{
    if (win::Procedure procedure = win::NamedProcedures::find(name))
        win::Contexts::start(procedure);
}

// Refreshes m_rights for the current handle but does not touch the menu; applyRights must follow
// for the change to show.
void MainProcedure::readRights()
{
    const int32_t word = seclib::ds_Allowed(ShellGlobals::loginHandle, FrameRights::accessName);
    // Rights that could not be read are not taken away: each window says why it cannot
    // read them when it is asked for.
    if (!seclib::Security::instance().rightsFailure())
        m_rights = word;
}

// Does nothing while there is no frame, that is before buildFrame and after closeRoutine has
// destroyed it.
void MainProcedure::applyRights()
{
    if (m_frame)
        FrameRights::apply(m_frame->mainWindow(), m_rights);
}

// Carries out one menu item or button. Numbers 2000 to 2012 are forwarded to the frame; otherwise
// the text decides: without a leading '@' it is a procedure's name, with one it is a command from
// the chain below, and an unknown command does nothing.
QCoro::Task<> MainProcedure::dispatch(QAction *action)
{
    applyRights();
    if (!action->isEnabled())
        co_return; // a right taken away since the menu was drawn
    // An item without the property gives 0, which lies outside the forwarded range, so it goes on
    // to its action text.
    const int button = action->property(FrameMenu::buttonProperty).toInt();
    if (button >= firstForwardedButton && button <= lastForwardedButton) {
        m_frame->forward(button);
        co_return;
    }
    const QString what = FrameMenu::actionOf(action);
    const int32_t handle = ShellGlobals::loginHandle;
    QMdiArea *area = m_frame->mdiArea();
    if (!what.startsWith(u'@')) {
        startByName(what);
    } else if (what == u"@cut" || what == u"@copy" || what == u"@paste") {
        if (QWidget *focused = win::EntrySelection::editedControl())
            QMetaObject::invokeMethod(focused, what.mid(1).toLatin1().constData());
    } else if (what == u"@printer") {
        co_await ui::PrinterChooser::setUp(m_frame.get());
    } else if (what == u"@tile") {
        win::tileSubWindows(*area);
    } else if (what == u"@cascade") {
        win::cascadeSubWindows(*area);
    } else if (what == u"@arrange") {
        arrangeIcons();
    } else if (what == u"@close") {
        m_frame->close();
    } else if (what == u"@help") {
        co_await FrameCommands::start(FrameCommands::manual);
    } else if (what == u"@calculator") {
        co_await FrameCommands::start(FrameCommands::calculator);
    } else if (what == u"@agenda") {
        co_await FrameCommands::start(FrameCommands::agenda);
    } else if (what == u"@quickAccess") {
        ShellGlobals::menuPelaBarra = 1;
        startByName(QStringLiteral("MenuPrincipal"));
    } else if (what == u"@operators") {
        co_await seclib::ds_operatorbrowse(handle);
    } else if (what == u"@lock") {
        co_await seclib::ds_LockScreen(handle);
    } else if (what == u"@connected") {
        co_await seclib::ds_CurrentlyLoggedIn();
    } else if (what == u"@changeLogin") {
        co_await changeLogin();
    } else if (what.startsWith(u"@style:")) {
        // The prefix "@style:" is 7 characters long, so "@style:XPLunaBlue" passes on
        // "XPLunaBlue".
        saveAndApplyStyle(what.mid(7));
    }
    // A command may have changed m_rights, as @changeLogin does, so the controls are set again.
    applyRights();
}

void MainProcedure::arrangeIcons()
{
    // Minimised windows in a row along the bottom of the client area.
    QMdiArea *area = m_frame->mdiArea();
    int x = 0;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        // Two minimised windows 160 by 30 in a viewport 600 high land at (0, 570) and (160, 570).
        sub->move(x, area->viewport()->height() - size.height());
        x += size.width();
    }
}

// Lets another user take over the session on the same handle, then judges the frame by the new
// rights. Without the opening right the frame closes in the usual way, closing steps included.
QCoro::Task<> MainProcedure::changeLogin()
{
    const int32_t handle = ShellGlobals::loginHandle;
    co_await seclib::ds_ChangeLoginEx(handle);
    readRights();
    if (!FrameRights::mayOpen(m_rights)) {
        const bool warned = co_await seclib::warnUnreadableRights();
        if (!warned)
            co_await seclib::ds_SecwinMessage(QStringLiteral("AccessRestricted"));
        m_frame->close();
    } else {
        applyRights();
    }
    // Sent in both cases; posted() then looks up the name of the new current user.
    m_frame->post(loginChangedEvent);
    // With bit 20 (1048576) missing from the word, the stored login name stays as it was.
    if ((static_cast<uint32_t>(m_rights) >> changeLoginBit) & 1u)
        ShellGlobals::login = seclib::ds_CurrentLogin(handle);
}

// Used both at start and for a style picked from the menu. The name is stored as given, while the
// style is applied trimmed; a blank name is stored blank but applied as "OFF". The frame must
// exist.
void MainProcedure::saveAndApplyStyle(const QString &name)
{
    m_styleName = name;
    ui::MenuStyleClass::saveStyleName(name);
    const QString applied = name.trimmed().isEmpty() ? QStringLiteral("OFF") : name.trimmed();
    m_menuStyle.setStyle(applied);
    m_menuStyle.applyTheme(m_frame->mainWindow()->menuBar());
    m_frame->update();
}

// MainFrame runs this after a close was asked for and before the frame goes, so windows and
// messages can still appear here.
QCoro::Task<> MainProcedure::closingSteps()
{
    if (ShellGlobals::displayChanged)
        co_await AjustaResolucaoVideo(3, 0);
    const QString vastrelo = QStringLiteral(".\\VASTRELO.INI");
    rt::putIni(QStringLiteral("Arquivo Zip"), QStringLiteral("ZipName"),
               QStringLiteral("TREVOLANDIME.ZIP"), vastrelo);
    rt::putIni(QStringLiteral("Sistema"), QStringLiteral("NomeSistema"),
               QStringLiteral("CONTROLE DE TREVOLANDIME"), vastrelo);
    rt::putIni(QStringLiteral("Diretório Cópia"), QStringLiteral("DiretórioPath"),
               ShellGlobals::dataPathText.trimmed(), vastrelo);
    const QString program = QStringLiteral(".\\TREVOLANDIME.INI");
    rt::putIni(QStringLiteral("Preserved"), QStringLiteral("GLO:DefaultPath"),
               ShellGlobals::defaultPath, program);
    rt::putIni(QStringLiteral("Preserved"), QStringLiteral("GLO:SetDefaultPath"),
               QString::number(ShellGlobals::setDefaultPath), program);
    // Runs before the test of sinal below; closeRoutine tests the same value again before it
    // starts the backup.
    co_await runAvisaBackup();
    // "Sim" with no backup program set would copy nothing: the clerk is told now, with
    // the frame still up, which setting names it.
    if (ShellGlobals::sinal == u"c" && FrameCommands::command(FrameCommands::backup).isEmpty())
        co_await FrameCommands::start(FrameCommands::backup);
}

// Undoes whatever was set up, however far the run came: each part is tested or may be empty, so it
// also serves a cancelled login or a file that could not be taken.
void MainProcedure::closeRoutine()
{
    for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it) {
        data::FileUse::release(**it);
    }
    m_taken.clear();
    // Only after the files are released, so the backup does not start while this run still holds
    // them.
    if (ShellGlobals::sinal == u"c")
        FrameCommands::run(FrameCommands::backup);
    if (m_tray) {
        m_tray->hide();
        // Deleting it also takes it off the frame's list of children, so the frame does not delete
        // it again.
        delete m_tray;
        m_tray = nullptr;
    }
    if (m_helpers) {
        // Closed before the frame is destroyed below, as they were opened on it.
        m_helpers->close();
        m_helpers.reset();
    }
    if (ShellGlobals::loginHandle != 0) {
        seclib::ds_Logout(ShellGlobals::loginHandle);
        // Zeroed so that no later code takes the ended session for a live one.
        ShellGlobals::loginHandle = 0;
    }
    m_frame.reset();
    // A response still at 0 becomes 2; one set earlier is kept.
    m_scope.response = m_scope.response == 0 ? 2 : m_scope.response;
}

} // namespace shell
