/*
 * Runs the program's main procedure from login to close and drives the frame as a clerk does, with
 * clicks, typed keys and menu actions. MainTest seeds a user with a word of rights, openFrame()
 * logs that user in, and endMain() closes what a stopped test left open. FrameWindowsTest adds
 * data files and real windows inside the frame; the font and status-bar fixtures build on it.
 * Procedures are coroutines on the event loop, so a check after an action waits on a condition.
 * Globals, registered procedures and command runners outlive a test, so the fixtures set them and
 * put them back.
 */
#include "AnotherAccount.h"
#include "CloseBox.h"
#include "ScreenShot.h"
#include "ShellFixture.h"
#include "StationPrinters.h"
#include "Typist.h"

#include "../data/CurrentFolder.h"

#include "data/DataPathManager.h"
#include "data/files/FERIADOS.h"
#include "data/files/FILIAIS.h"
#include "data/files/GRUPO.h"
#include "data/files/USUARIO.h"
#include "platform/files/FileName.h"
#include "platform/report/PrintDestination.h"
#include "platform/rt/Context.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"
#include "platform/style/StyleKit.h"
#include "platform/win/DialogWait.h"
#include "platform/win/Frame.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/NamedProcedures.h"
#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/BrowseServices.h"
#include "platform/win/browse/RecordToolbar.h"
#include "rooms/PesquisaTrevolandimes.h"
#include "shell/DialogWindow.h"
#include "shell/ProcedureWindow.h"
#include "shell/ProgramStartup.h"
#include "shell/ShellGlobals.h"
#include "shell/SingleInstance.h"
#include "shell/Troca_senha.h"
#include "shell/browse/BrowseServicesSetup.h"
#include "shell/frame/FrameCommands.h"
#include "shell/frame/FrameMenu.h"
#include "shell/frame/FrameRights.h"
#include "shell/frame/Main.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/TrayIconRetry.h"
#include "shell/profile/MostraRegistro.h"
#include "shell/profile/ProgramSetup.h"
#include "shell/quick/Filial_a_Trabalhar.h"
#include "shell/quick/Lembrete.h"
#include "ui/UiFiles.h"
#include "ui/WindowFontSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <map>
#include <string_view>

namespace {

using shell::FrameRights;
using shell::ShellGlobals;

// -1 has every bit set, so it grants each right of the frame. A test takes one away by masking its
// bit: allFrameRights & ~(1 << 2) lacks bit 2 alone.
constexpr int32_t allFrameRights = -1;

// A test prepares users, profile, INI files and procedures first and calls openFrame() last, since
// login and start-up read them. What it leaves running is ended by TearDown.
class MainTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The lock and the data files are all named inside the test's folder, so that the program
        // started here shares neither with another run.
        shell::SingleInstance::setLockFile(pathOf(u"instancia.lock"_qs));
        data::FERIADOS.setName(pathOf(u"FERIADOS"_qs));
        data::FILIAIS.setName(pathOf(u"FILIAIS"_qs));
        data::USUARIO.setName(pathOf(u"USUARIO"_qs));
        // These globals outlive a test. They start from known values so that what a test finds in
        // them was put there by its own start-up.
        ShellGlobals::sinal.clear();
        ShellGlobals::displayChanged = 0;
        ShellGlobals::enterTab = 0;
        ShellGlobals::reportHeaderName.clear();
        // Notes each command as one line instead of starting a program, and answers true as if it
        // had started. onCommand runs at that very moment, which lets a test look at files and
        // login while the backup would be running.
        shell::FrameCommands::setRunner([this](const QString &program, const QStringList &args) {
            commands << (QStringList{program} + args).join(u' ');
            if (onCommand)
                onCommand();
            return true;
        });
        // Kept because the start of the frame can change it, as can a test; TearDown puts it back.
        m_colourClass = style::StyleKit::colourClass();
    }
    void TearDown() override
    {
        // Main is ended first: its closing still uses the security files, the command runner and
        // the registered procedures that the lines below take away.
        endMain();
        ShellFixture::TearDown();
        shell::FrameCommands::setRunner(nullptr);
        shell::SingleInstance::release();
        style::StyleKit::setColourClass(m_colourClass);
        for (const QString &name : registered)
            win::NamedProcedures::remove(name);
    }

    int16_t addAna(int32_t word)
    {
        // The user number is returned so that a test can change the rights again while the frame
        // is open.
        const int16_t ana = addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
        setRights(ana, word);
        return ana;
    }
    void setRights(int16_t user, int32_t word)
    {
        // Granting needs a login that may do so. The first user is logged in for this one call and
        // out again, apart from the session that the frame holds in ShellGlobals::loginHandle.
        const int32_t admin = loginFirstUser();
        EXPECT_TRUE(security().setRights(admin, user, FrameRights::accessName, word));
        security().logout(admin);
    }
    // On the first context, as start-up runs it (the frame closes every started one).
    void startMain()
    {
        // Set before the start, so that endMain() has something to end even when the login never
        // gets through.
        mainStarted = true;
        runMain(ended);
    }
    // Static, with the flag passed by value: the coroutine keeps its own share of it and can set
    // it without touching the fixture.
    static QCoro::Task<> runMain(std::shared_ptr<bool> ended)
    {
        co_await shell::Main();
        *ended = true;
    }
    // A test that stops half-way still ends Main: the frame closed, no backup.
    void endMain()
    {
        if (!mainStarted)
            return;
        // Each poll takes one step towards the end and looks without waiting. A message box goes
        // first, as it holds up what is below it; then the reminder or the login window is
        // cancelled, and with none of these the frame is closed. That close brings the reminder,
        // which a later poll cancels.
        h.waitFor([this] {
            if (*ended)
                return true;
            if (win::MessageBox *box = h.messageBox(0))
                h.press(box, win::Button::Ok);
            else if (QWidget *cancel = h.find(u"?CANCELBUTTON"_qs, 0))
                h.click(cancel);
            else if (QWidget *cancelLogin = h.find(u"?CANCEL"_qs, 0))
                h.click(cancelLogin);
            else if (win::Frame *frame = win::Frame::instance(); frame && frame->isOpen())
                frame->close();
            return *ended;
        });
    }
    // Types into the login window and presses OK without looking at the outcome. Its ASSERT ends
    // this function alone, so a caller that must stop as well wraps it in ASSERT_NO_FATAL_FAILURE.
    void typeLogin(const QString &user, const QString &password)
    {
        auto *entry = h.find<QLineEdit>(u"?GLO:LOGIN"_qs);
        ASSERT_NE(entry, nullptr);
        entry->setFocus();
        h.type(entry, user);
        h.type(u"?GLO:PASSWORD"_qs, password);
        h.click(u"?OKBUTTON"_qs);
    }
    // Logs ANA in and waits for the frame; the missing-profile notice is answered.
    shell::MainFrame *openFrame(bool answerProfileNotice = true)
    {
        startMain();
        typeLogin(u"ANA"_qs, u"segredo"_qs);
        auto *frame = h.find<shell::MainFrame>(u"Frame"_qs);
        // The notice comes when no company profile is stored. With a profile no box is expected,
        // and waiting for one would cost the whole timeout.
        if (frame && answerProfileNotice && !profileAdded)
            h.answer(win::Button::Ok);
        return frame;
    }
    // Has to run before openFrame(), which reads the profile at start-up and expects no notice
    // once profileAdded is set. The record is written on a context of its own and the file is
    // closed again.
    void addProfile(const QString &company, uint8_t enterTab)
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        data::USUARIO.createIfMissing();
        ASSERT_TRUE(data::USUARIO.open());
        data::USUARIO.rec().clear();
        data::USUARIO.rec().USUARIOEMPRESA = company;
        data::USUARIO.rec().ENTERTAB = enterTab;
        ASSERT_TRUE(data::USUARIO.add());
        data::USUARIO.close();
        profileAdded = true;
    }
    void registerProcedure(const QString &name, win::Procedure procedure)
    {
        // The table of procedures belongs to the whole program, so the name is noted for TearDown
        // to remove. Where a test depends on an entry being enabled, it registers the procedure
        // before opening the frame.
        win::NamedProcedures::add(name, std::move(procedure));
        registered << name;
    }
    QAction *action(QWidget *frame, const QString &name)
    {
        // The search goes down through every level, so it also finds actions of windows inside the
        // frame.
        return frame->findChild<QAction *>(name);
    }
    QString ini(const QString &file, const QString &section, const QString &key)
    {
        // The default tells a key that is absent from one that is stored empty.
        return rt::getIni(section, key, u"(missing)"_qs, file);
    }
    // The frame, and an MDI window of another context whose entry holds `text`, all of
    // it selected and with the focus.
    void openEntryWindow(const QString &text, shell::MainFrame *&frame, QLineEdit *&entry)
    {
        // The frame and the entry come back through the parameters, because a function that uses
        // ASSERT has to return void. Callers wrap the call so that a failure here stops them too.
        addAna(allFrameRights);
        // The groups' menu entry is borrowed to open this window. The window is a local of the
        // coroutine and lives until closed() resumes it.
        registerProcedure(u"PesquisaGrupos"_qs, []() -> QCoro::Task<> {
            win::Window window;
            window.setObjectName(u"PesquisaGruposTeste"_qs);
            auto *line = new QLineEdit(&window);
            line->setObjectName(u"?Entrada"_qs);
            win::openAsChild(window);
            co_await window.closed();
        });
        frame = openFrame();
        ASSERT_NE(frame, nullptr);
        action(frame, u"?GRUPOS"_qs)->trigger();
        entry = h.find<QLineEdit>(u"?Entrada"_qs);
        ASSERT_NE(entry, nullptr);
        entry->setText(text);
        // On a busy machine the frame's own activation can arrive after ours and take the
        // focus back: ask again, as a user clicks into the entry until it has the caret.
        ASSERT_TRUE(h.waitFor([&] {
            if (!entry->hasFocus()) {
                entry->activateWindow();
                entry->setFocus();
            }
            return entry->hasFocus();
        }));
        // Selected last: an entry that gains the focus can change its own selection.
        entry->selectAll();
    }
    // The frame, with "Parâmetros" able to open on the access parameters given.
    shell::MainFrame *openFrameForSetup(const QString &path, uint8_t setPath)
    {
        addAna(allFrameRights);
        // Set before the frame opens, so that start-up and the setup window both find these
        // values.
        ShellGlobals::defaultPath = path;
        ShellGlobals::setDefaultPath = setPath;
        registerProcedure(u"ProgramSetup"_qs, shell::runProgramSetup);
        return openFrame();
    }
    QString messageText()
    {
        // Waits for a box and gives its text, or an empty string when none came in time.
        win::MessageBox *box = h.messageBox();
        return box ? box->findChild<QLabel *>(u"Text"_qs)->text() : QString();
    }

    // Declared before mainEnded, which is a reference to the same flag; members are initialised in
    // this order.
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
    bool &mainEnded = *ended;
    bool mainStarted = false;
    // Set by addProfile() and read by openFrame(), which then expects no notice.
    bool profileAdded = false;
    QStringList commands;
    // Empty unless a test sets it; the runner calls it after it has noted the command.
    std::function<void()> onCommand;
    QStringList registered;

private:
    int m_colourClass = 0;
};

// A browse stand-in: an MDI child on its own context that notes what is posted to it.
struct PostedToBrowse
{
    QList<int> events;
    // The context the procedure ran on, to be compared with the frame's.
    rt::Context *context = nullptr;
};

// Takes the rights away one bit at a time while the frame stays open, and looks at the controls of
// every bit after each change.
TEST_F(MainTest, EachRightBitGreysExactlyItsControlsAndHidesNothing)
{
    const int16_t ana = addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    // Every governed entry built, so only the rights decide.
    for (int bit : FrameRights::bits())
        for (const QString &name : FrameRights::controlsOf(bit))
            if (QAction *control = action(frame, name);
                control && !shell::FrameMenu::procedureOf(control).isEmpty())
                registerProcedure(shell::FrameMenu::procedureOf(control),
                                  []() -> QCoro::Task<> { co_return; });
    for (int bit : FrameRights::bits()) {
        SCOPED_TRACE(bit);
        // The full word is written again with just this bit off, so the bit of the pass before is
        // granted again and its controls have to come back.
        setRights(ana, allFrameRights & ~(1 << bit));
        // The frame reads the rights again when it gains the focus, so no new login is needed for
        // the change to show.
        emit frame->focusGained();
        const QList<QString> governed = FrameRights::controlsOf(bit);
        ASSERT_FALSE(governed.isEmpty());
        for (int other : FrameRights::bits()) {
            for (const QString &name : FrameRights::controlsOf(other)) {
                QAction *control = action(frame, name);
                ASSERT_NE(control, nullptr) << qPrintable(name);
                // A control that stood under two bits would fail here: in the pass for one of them
                // it would have to be greyed and enabled at once.
                EXPECT_EQ(control->isEnabled(), other != bit) << qPrintable(name);
                EXPECT_TRUE(control->isVisible()) << qPrintable(name);
            }
        }
    }
}

// The user holds every right, so an entry that is greyed here is greyed for want of a procedure
// alone.
TEST_F(MainTest, AnEntryIsEnabledOnlyOnceItsProcedureIsRegistered)
{
    addAna(allFrameRights);
    registerProcedure(u"PesquisaGrupos"_qs, []() -> QCoro::Task<> { co_return; });
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(action(frame, u"?GRUPOS"_qs)->isEnabled());
    EXPECT_FALSE(action(frame, u"?RANKINGDECOMPRAS"_qs)->isEnabled()); // not built here
    EXPECT_TRUE(action(frame, u"?RANKINGDECOMPRAS"_qs)->isVisible());
    EXPECT_TRUE(action(frame, u"?CUT"_qs)->isEnabled()); // the frame's own commands
}

// Opens a window from the menu and checks that it runs apart from the frame, and that the frame's
// record buttons post their events to it.
TEST_F(MainTest, AnEntryOpensItsWindowInANewContextAndTheToolbarReachesIt)
{
    addAna(allFrameRights);
    auto browse = std::make_shared<PostedToBrowse>();
    registerProcedure(u"PesquisaGrupos"_qs, [browse]() -> QCoro::Task<> {
        browse->context = &rt::Context::current();
        win::Window window;
        window.setObjectName(u"PesquisaGruposTeste"_qs);
        QObject::connect(&window, &win::Window::posted, &window,
                         [browse](int event) { browse->events << event; });
        // It stands for a browse: its record buttons lit.
        win::RecordToolbar::drivenBy(&window);
        win::openAsChild(window);
        // 2010 and 2008 are the events of the locate and down buttons. An action that is disabled
        // ignores trigger(), so both are enabled before the test uses them.
        win::RecordToolbar::instance().setEnabled(2010, true);
        win::RecordToolbar::instance().setEnabled(2008, true);
        co_await window.closed();
    });
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    // The address alone is kept, to show that the procedure did not run on the frame's context.
    rt::Context *frameContext = &frame->context();

    action(frame, u"?GRUPOS"_qs)->trigger();
    QWidget *window = h.find(u"PesquisaGruposTeste"_qs);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(browse->context, frameContext);
    EXPECT_TRUE(frame->mainWindow()->menuBar()->isEnabled()); // the frame does not wait

    action(frame, u"?TBARBRWLOCATE"_qs)->trigger();
    action(frame, u"?TBARBRWDOWN"_qs)->trigger();
    // The events are posted, so they arrive some time after trigger() returns. Their order has to
    // be that of the clicks.
    ASSERT_TRUE(h.waitFor([&] { return browse->events.size() == 2; }));
    EXPECT_EQ(browse->events, (QList<int>{2010, 2008}));
}

// "Configuração da Impressora": its choice is where every later print goes. The station
// lists a printer, so only the set-up sends the pages to a file (the toolkit's dialog
// offers the file here); Cancel changes nothing.
TEST_F(MainTest, ThePrinterSetUpChoosesWhereLaterPrintsGo)
{
    addAna(allFrameRights);
    const StationPrinters laser({u"Laser"_qs});
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    // Cancel comes first, while nothing has been chosen yet; after the accepted pass the choice
    // would already stand.
    for (const bool accept : {false, true}) {
        action(frame, u"?IMPRESSORA"_qs)->trigger();
        auto *dialog = h.find<QPrintDialog>(u"PrinterSetUpDialog"_qs);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u"Configuração da Impressora"_qs);
        EXPECT_TRUE(frame->mainWindow()->menuBar()->isEnabled()); // the frame does not wait
        dialog->activateWindow();
        // Return accepts the dialog and Escape rejects it; the dialog is made active first so that
        // it takes the key.
        QTest::keyClick(dialog, accept ? Qt::Key_Return : Qt::Key_Escape);
        ASSERT_TRUE(h.waitFor([&] { return !h.find(u"PrinterSetUpDialog"_qs, 0); }));
        ASSERT_TRUE(h.delivered());
        // fileChosen() is the choice made here, and toFile() is where a print would go. With a
        // printer on the station the second is true just because of the first.
        EXPECT_EQ(report::PrintDestination::fileChosen(), accept);
        EXPECT_EQ(report::PrintDestination::toFile(), accept);
    }
}

TEST_F(MainTest, EditItemsActOnTheFocusedEntryOfAnotherWindow)
{
    shell::MainFrame *frame = nullptr;
    QLineEdit *entry = nullptr;
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(u"parafuso"_qs, frame, entry));

    // Cutting puts "parafuso" on the clipboard and empties the entry. Two pastes then give the
    // word twice, which shows that the second one goes in after the first and does not replace it.
    action(frame, u"?CUT"_qs)->trigger();
    EXPECT_TRUE(h.waitFor([&] { return entry->text().isEmpty(); }));
    action(frame, u"?PASTE"_qs)->trigger();
    action(frame, u"?PASTE"_qs)->trigger();
    EXPECT_TRUE(h.waitFor([&] { return entry->text() == u"parafusoparafuso"_qs; }));
}

// Alt+B and the item's letter: the menu takes the focus, the item acts on the entry.
TEST_F(MainTest, EditItemsFromAKeyboardOpenedMenuActOnTheControlThatHadTheFocus)
{
    shell::MainFrame *frame = nullptr;
    QLineEdit *entry = nullptr;
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(u"arruela"_qs, frame, entry));

    // Answers false when the bar does not get the focus or the menu does not open or close, so the
    // caller's ASSERT shows where it stopped.
    auto byKeyboard = [&](Qt::Key letter) {
        QMenuBar *bar = frame->mainWindow()->menuBar();
        // What Alt+B does: the bar takes the focus and opens "Editar".
        bar->setFocus(Qt::MenuBarFocusReason);
        if (!h.waitFor([&] { return bar->hasFocus(); }))
            return false;
        bar->setActiveAction(frame->findChild<QMenu *>(u"?EDITAR"_qs)->menuAction());
        if (!h.waitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            return false;
        QTest::keyClick(QApplication::activePopupWidget(), letter);
        return h.waitFor([] { return QApplication::activePopupWidget() == nullptr; });
    };
    // The text pasted back below can come from nowhere but this cut, so the second check also
    // shows that the clipboard was filled.
    ASSERT_TRUE(byKeyboard(Qt::Key_O)); // C&ortar
    EXPECT_TRUE(h.waitFor([&] { return entry->text().isEmpty(); })) << qPrintable(entry->text());
    ASSERT_TRUE(byKeyboard(Qt::Key_L)); // Co&lar
    EXPECT_TRUE(h.waitFor([&] { return entry->text() == u"arruela"_qs; }))
        << qPrintable(entry->text());
}

// The help items, F1 and the outside programs say which setting is missing; once set,
// the three help items and F1 start the one manual command.
TEST_F(MainTest, HelpAndOutsideProgramsStartTheirCommandOrSayWhatIsMissing)
{
    addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    struct Entry
    {
        const char *control;
        const char *key;
    };
    // Four controls share the key "Ajuda", so four of these messages name the same setting.
    const Entry entries[] = {{"?HELPINDEX", "Ajuda"},         {"?HELPSEARCH", "Ajuda"},
                             {"?HELPONHELP", "Ajuda"},        {"?AJUDASISTEMA", "Ajuda"},
                             {"?CALCULADORA", "Calculadora"}, {"?AGENDA", "Agenda"}};
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.control);
        // With nothing set in [Comandos] each item shows a message. It is answered before the next
        // item is triggered, so that messageText() does not read the last one again.
        action(frame, QString::fromLatin1(e.control))->trigger();
        const QString text = messageText();
        EXPECT_TRUE(text.contains(u"chave \""_qs + QString::fromLatin1(e.key) +
                                  u"\" da seção [Comandos]"_qs))
            << qPrintable(text);
        ASSERT_TRUE(h.answer(win::Button::Ok));
    }
    // The shortcut is found by its key, as it is looked up among the frame's children. Its signal
    // is emitted instead of pressing F1, so the check does not depend on which window has the
    // keyboard.
    QShortcut *f1 = nullptr;
    for (QShortcut *shortcut : frame->findChildren<QShortcut *>())
        if (shortcut->key() == QKeySequence(Qt::Key_F1))
            f1 = shortcut;
    ASSERT_NE(f1, nullptr);
    emit f1->activated();
    EXPECT_TRUE(messageText().contains(u"\"Ajuda\""_qs));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    // The six items and F1 have started nothing so far.
    EXPECT_TRUE(commands.isEmpty());

    // Written while the frame is open: the commands are read when they are used, not once at
    // start-up.
    rt::putIni(u"Comandos"_qs, u"Ajuda"_qs, u"xdg-open manual.pdf"_qs, u".\\TREVOLANDIME.INI"_qs);
    for (const char *control : {"?HELPINDEX", "?HELPSEARCH", "?HELPONHELP"})
        action(frame, QString::fromLatin1(control))->trigger();
    emit f1->activated();
    // Three help items and F1 make four starts of the one command.
    ASSERT_TRUE(h.waitFor([&] { return commands.size() == 4; }));
    EXPECT_EQ(commands, QStringList(4, u"xdg-open manual.pdf"_qs));
    EXPECT_EQ(h.messageBox(0), nullptr);
}

TEST_F(MainTest, RightsLeaveTheActionsOfTheWindowsInsideTheFrameAlone)
{
    // The frame sets its own entries by the rights each time it gains the focus. An action of a
    // window inside it, greyed by that window, must come through this unchanged even though the
    // user has every right.
    addAna(allFrameRights);
    registerProcedure(u"PesquisaGrupos"_qs, []() -> QCoro::Task<> {
        win::Window window;
        window.setObjectName(u"PesquisaGruposTeste"_qs);
        auto *own = new QAction(u"Própria"_qs, &window);
        own->setObjectName(u"?PROPRIA"_qs);
        own->setEnabled(false);
        win::openAsChild(window);
        co_await window.closed();
    });
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    // The window is opened first, so its action is within the frame's reach when the rights are
    // applied below.
    action(frame, u"?GRUPOS"_qs)->trigger();
    ASSERT_NE(h.find(u"PesquisaGruposTeste"_qs), nullptr);
    emit frame->focusGained();
    // Arranging the windows is a second occasion on which the frame might touch the actions of its
    // children.
    action(frame, u"?CASCATA"_qs)->trigger();
    ASSERT_TRUE(h.delivered());
    EXPECT_FALSE(action(frame, u"?PROPRIA"_qs)->isEnabled());
}

TEST_F(MainTest, AMissingRightMakesTheEntryDoNothing)
{
    // Bit 16 governs the groups' entry. The procedure is registered all the same, so the missing
    // right is the one reason left for it to be greyed.
    addAna(allFrameRights & ~(1 << 16));
    int started = 0;
    registerProcedure(u"PesquisaGrupos"_qs, [&started]() -> QCoro::Task<> {
        ++started;
        co_return;
    });
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    QAction *grupos = action(frame, u"?GRUPOS"_qs);
    EXPECT_FALSE(grupos->isEnabled());
    // Activated from code, past the menu, to show that the greyed entry cannot be started in that
    // way either.
    grupos->activate(QAction::Trigger);
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(started, 0);
}

TEST_F(MainTest, AUserWithoutAccessSeesTheRestrictionAndNoFrame)
{
    // Bit 0 is the right to enter the program, so ~1 leaves all the others granted.
    addAna(allFrameRights & ~1);
    startMain();
    typeLogin(u"ANA"_qs, u"segredo"_qs);
    EXPECT_FALSE(messageText().isEmpty());
    h.answer(win::Button::Ok);
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
    EXPECT_EQ(win::Frame::instance(), nullptr);
    // The login itself was accepted, so a session was open; 0 shows that it has been given back.
    EXPECT_EQ(ShellGlobals::loginHandle, 0);
    // That file is written when the frame closes, and here no frame came to be opened.
    EXPECT_FALSE(QFile::exists(pathOf(u"VASTRELO.INI"_qs)));
}

TEST_F(MainTest, ACancelledLoginEndsMainAndWritesNothing)
{
    startMain();
    ASSERT_TRUE(h.click(u"?CANCEL"_qs));
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
    EXPECT_EQ(win::Frame::instance(), nullptr);
    // A login that is given up must leave the folder as it was: neither settings file is created
    // and no command runs.
    EXPECT_FALSE(QFile::exists(pathOf(u"VASTRELO.INI"_qs)));
    EXPECT_FALSE(QFile::exists(pathOf(u"TREVOLANDIME.INI"_qs)));
    EXPECT_TRUE(commands.isEmpty());
}

// "Acesso Negado" ends a login window, not the program: the frame opens the window
// again, three windows in all. A right login in a later window opens the frame; a blank
// password ends the program at once.
TEST_F(MainTest, AccessDeniedOpensTheLoginWindowAgainUntilTheThirdWindow)
{
    // One row is one run of the program, from the first login window to its end.
    struct Case
    {
        const char *what;
        QStringList passwords; // typed in turn, each followed by OK
        int windows;           // login windows seen
        bool frame;            // the frame opened at the end
    };
    // Four refusals end one window, so fourWrong uses a window up.
    const QString wrong = u"errada"_qs;
    const QStringList fourWrong{wrong, wrong, wrong, wrong};
    const Case cases[] = {
        {"twelve refusals", fourWrong + fourWrong + fourWrong, 3, false},
        {"right in the second window", fourWrong + QStringList{u"segredo"_qs}, 2, true},
        {"blank at the fourth", QStringList{wrong, wrong, wrong, QString()}, 1, false},
    };
    addAna(allFrameRights);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        *ended = false;
        // The flag has just been put back to false: the last case left it true, and the waits for
        // the end would return at once.
        startMain();
        int windows = 0, refusals = 0;
        QPointer<QWidget> shown;
        for (const QString &password : c.passwords) {
            // refusals is 0 before the first password and again after each fourth one. Twelve
            // wrong passwords thus open a window at the first, the fifth and the ninth, three in
            // all.
            if (refusals == 0) {
                // A window of its own each time the frame opens one.
                ASSERT_TRUE(h.waitFor([&] {
                    QWidget *login = h.find(u"SplashLogin"_qs, 0);
                    // The old window can still be there for a moment. shown is a QPointer that
                    // turns null once its window is deleted, and a new window differs from it in
                    // both cases.
                    return login && login->isVisible() && login != shown;
                }));
                shown = h.find(u"SplashLogin"_qs, 0);
                ++windows;
                if (windows == 2)
                    screenShot(shown, u"login-again"_qs);
            }
            ASSERT_NO_FATAL_FAILURE(typeLogin(u"ANA"_qs, password));
            // The right password brings no refusal box, so there is nothing to answer.
            if (password == u"segredo"_qs)
                break;
            // Wraps after four: (3 + 1) % 4 is 0, and at 0 the box says "Acesso Negado" where the
            // first three said "Login Inválido". In the third case the blank password is the
            // fourth, so it gets that text as well.
            refusals = (refusals + 1) % 4;
            win::MessageBox *box = h.messageBox();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->message().text.startsWith(refusals == 0 ? u"Acesso Negado|"_qs
                                                                     : u"Login Inválido|"_qs))
                << qPrintable(box->message().text);
            ASSERT_TRUE(h.press(box, win::Button::Ok));
            // Waits until the box is gone, since the next pass would otherwise find it again.
            ASSERT_TRUE(h.waitFor([&] { return !h.messageBox(0); }));
        }
        EXPECT_EQ(windows, c.windows);
        if (c.frame) {
            auto *frame = h.find<shell::MainFrame>(u"Frame"_qs);
            ASSERT_NE(frame, nullptr);
            h.answer(win::Button::Ok); // no company profile
            EXPECT_FALSE(mainEnded);
            // The frame is closed here so that the next case can start the program again.
            endMain();
        }
        ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
        EXPECT_EQ(win::Frame::instance(), nullptr);
        if (!c.frame)
            EXPECT_EQ(ShellGlobals::loginHandle, 0);
    }
}

TEST_F(MainTest, AChangeOfLoginToAUserWithoutAccessClosesTheFrame)
{
    addAna(allFrameRights);
    const int16_t bia = addUserWithPassword(u"BIA"_qs, u"outra"_qs);
    // The second user may log in but lacks bit 0, the right to enter the program.
    setRights(bia, allFrameRights & ~1);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);

    // The change of login opens a window of its own, whose entries are named differently from
    // those of the login at start-up.
    action(frame, u"?SECURITYCHANGELOGIN"_qs)->trigger();
    ASSERT_TRUE(h.type(u"?Login"_qs, u"BIA"_qs));
    ASSERT_TRUE(h.type(u"?Senha"_qs, u"outra"_qs));
    ASSERT_TRUE(h.click(u"?OK"_qs));
    EXPECT_FALSE(messageText().isEmpty()); // the restricted-access text first
    h.answer(win::Button::Ok);
    ASSERT_NE(h.find(u"Avisa_backup"_qs), nullptr); // then the frame's close
    // The reminder is cancelled, so the close goes on without a backup.
    h.click(u"?CANCELBUTTON"_qs);
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
}

TEST_F(MainTest, ClosingWritesTheSettingsThenBacksUpBetweenReleaseAndLogout)
{
    writeFile(u"TREVOLANDIME.INI"_qs, "[Comandos]\nBackup=Vastrelo.exe /auto\n");
    addAna(allFrameRights);
    ShellGlobals::defaultPath = u"D:\\DADOS"_qs;
    ShellGlobals::setDefaultPath = 0;
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    // Copied now because ShellGlobals::loginHandle is 0 by the end, and the last check asks about
    // this very session.
    const int32_t handle = ShellGlobals::loginHandle;
    rt::Context *frameContext = &frame->context();
    bool usuarioOpenAtBackup = true;
    QString loginAtBackup;
    // Runs at the moment the backup is started. Whether a file is open is asked on the frame's
    // context, since the test's own context would not tell.
    onCommand = [&] {
        rt::ContextScope scope(*frameContext);
        usuarioOpenAtBackup = data::USUARIO.isOpen();
        loginAtBackup = seclib::ds_CurrentLogin(handle);
    };

    // The close stops at the reminder, so the checks down to the click see the state between
    // writing the settings and the backup.
    frame->close();
    ASSERT_NE(h.find(u"Avisa_backup"_qs), nullptr);
    // The settings are written before the reminder asks.
    const QString vastrelo = pathOf(u"VASTRELO.INI"_qs);
    EXPECT_EQ(ini(vastrelo, u"Arquivo Zip"_qs, u"ZipName"_qs), u"TREVOLANDIME.ZIP"_qs);
    EXPECT_EQ(ini(vastrelo, u"Sistema"_qs, u"NomeSistema"_qs), u"CONTROLE DE TREVOLANDIME"_qs);
    EXPECT_EQ(ini(vastrelo, u"Diretório Cópia"_qs, u"DiretórioPath"_qs),
              ShellGlobals::dataPathText.trimmed());
    const QString program = pathOf(u"TREVOLANDIME.INI"_qs);
    EXPECT_EQ(ini(program, u"Preserved"_qs, u"GLO:DefaultPath"_qs), u"D:\\DADOS"_qs);
    EXPECT_EQ(ini(program, u"Preserved"_qs, u"GLO:SetDefaultPath"_qs), u"0"_qs);
    // The command is set in the file, yet nothing starts before the reminder is answered.
    EXPECT_TRUE(commands.isEmpty());

    ASSERT_TRUE(h.click(u"?OKBUTTON"_qs)); // "&Sim": a backup
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
    EXPECT_EQ(commands, QStringList{u"Vastrelo.exe /auto"_qs});
    // Together these four checks give the order: when the backup starts the data file is closed
    // and the user is still logged in, and the session ends after that.
    EXPECT_FALSE(usuarioOpenAtBackup);
    EXPECT_EQ(loginAtBackup, u"ANA"_qs);
    EXPECT_EQ(ShellGlobals::loginHandle, 0);
    EXPECT_TRUE(seclib::ds_CurrentLogin(handle).isEmpty());
}

TEST_F(MainTest, TheTaskbarIconHidesShowsAndClosesTheFrame)
{
    addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto *tray = frame->findChild<QSystemTrayIcon *>();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->toolTip(), u"Controle de trevolandime-VKT"_qs);
    // The items are taken by position: 0 shows, 1 hides and 2 closes. The size is checked first so
    // that the indexes below are in range.
    const QList<QAction *> items = tray->contextMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), u"Mostra"_qs);
    items[1]->trigger(); // "Esconde"
    EXPECT_TRUE(h.waitFor([&] { return !frame->isVisible(); }));
    items[0]->trigger(); // "Mostra"
    EXPECT_TRUE(h.waitFor([&] { return frame->isVisible(); }));
    items[2]->trigger(); // "Fecha": the frame's own close, reminder included
    ASSERT_NE(h.find(u"Avisa_backup"_qs), nullptr);
    // Cancel here answers the reminder with no backup; it does not call off the close.
    h.click(u"?CANCELBUTTON"_qs);
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
}

// A panel that comes after the program still gets the icon, at a later try.
TEST_F(MainTest, TheTaskbarIconIsShownOnceThePanelIsThere)
{
    bool present = false;
    // Both hooks belong to the whole program and are put back further down. They are set before
    // the frame opens, so that its very first try already finds no panel.
    shell::TrayIconRetry::panelPresent = [&present] { return present; };
    shell::TrayIconRetry::retryMilliseconds = 50;
    addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto *tray = frame->findChild<QSystemTrayIcon *>();
    ASSERT_NE(tray, nullptr);
    // At 50 milliseconds a try, 200 give several tries without a panel, and the icon must stay
    // hidden through all of them.
    h.settle(200);
    EXPECT_FALSE(tray->isVisible());
    present = true;
    EXPECT_TRUE(h.waitFor([&] { return tray->isVisible(); }));
    // The first hook refers to a local of this test, so it must not outlive it.
    shell::TrayIconRetry::panelPresent = nullptr;
    shell::TrayIconRetry::retryMilliseconds = 5000;
    frame->close();
    ASSERT_TRUE(h.click(u"?CANCELBUTTON"_qs));
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
}

TEST_F(MainTest, ClosingWithoutABackupRunsNoCommand)
{
    // The command is set, so that an empty list at the end is due to the answer and not to a
    // missing setting.
    writeFile(u"TREVOLANDIME.INI"_qs, "[Comandos]\nBackup=Vastrelo.exe\n");
    addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    frame->close();
    ASSERT_TRUE(h.click(u"?CANCELBUTTON"_qs));
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
    EXPECT_TRUE(commands.isEmpty());
}

// "Sim" with no backup program set says so, naming the key to set, while the data files
// are still open; the close then goes on without starting anything.
TEST_F(MainTest, SimWithoutABackupCommandSaysWhichKeyToSetBeforeTheFilesClose)
{
    addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    // Needed to ask, on the frame's own context, whether the data files are still open while the
    // message shows.
    rt::Context *frameContext = &frame->context();
    frame->close();
    ASSERT_TRUE(h.click(u"?OKBUTTON"_qs)); // "&Sim"
    const QString text = messageText();
    EXPECT_TRUE(text.contains(u"chave \"Backup\" da seção [Comandos] do arquivo "
                              u"TREVOLANDIME.INI"_qs))
        << qPrintable(text);
    {
        rt::ContextScope scope(*frameContext);
        EXPECT_TRUE(data::USUARIO.isOpen());
    }
    // The message holds up the close, and Main ends after it has been answered.
    EXPECT_FALSE(mainEnded);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
    EXPECT_TRUE(commands.isEmpty());
}

TEST_F(MainTest, OpeningSetsTitleStatusAndTheVersion)
{
    addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(),
              u"Controle De Trevolandime-VKT  Versão   5.0002.11 Compilação 735  23/03/2024"_qs);
    // The variable keeps the leading zeros of the version, 005, while the title above shows blanks
    // in their place.
    EXPECT_EQ(ShellGlobals::versionString, u"005.0002.11"_qs);
    EXPECT_EQ(h.findIn<QLabel>(frame, u"?StatusZone1"_qs)->text(), u"F1 = AJUDA"_qs);
    EXPECT_EQ(h.findIn<QLabel>(frame, u"?StatusZone2"_qs)->text(),
              u"Usando base de dados em: "_qs + ShellGlobals::dataPathText);
    EXPECT_EQ(ShellGlobals::cadastro, u"S"_qs);
    EXPECT_EQ(ShellGlobals::reportOutputs, 1);
}

TEST_F(MainTest, WithoutAProfileTheNoticeShowsAndTheFrameWorksOn)
{
    addAna(allFrameRights);
    // false leaves the notice unanswered so that its text can be read.
    shell::MainFrame *frame = openFrame(false);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(messageText(), u"Cadastre suas informações em A-Cadastros -> 0-Usuário\nAlgumas "
                             "dessas informações são de real importância para o sistema"_qs);
    h.answer(win::Button::Ok);
    // The menu has to be usable once the notice is gone. Nothing was read from a profile, so the
    // two globals below keep the values that SetUp gave them.
    EXPECT_TRUE(h.waitFor([&] { return frame->mainWindow()->menuBar()->isEnabled(); }));
    EXPECT_TRUE(ShellGlobals::reportHeaderName.isEmpty());
    EXPECT_EQ(ShellGlobals::enterTab, 0);
}

TEST_F(MainTest, AProfileGivesEnterAsTabAndTheReportsCompanyName)
{
    // Written before the frame opens, with 1 for Enter acting as Tab.
    addProfile(u"Indústria de Trevos do Vale Verde Limitada e Filiais"_qs, 1);
    addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(h.waitFor([] { return ShellGlobals::enterTab == 1; }));
    // A short wait is enough for a box that should not come; if one does, its text goes into the
    // failure message.
    win::MessageBox *box = h.messageBox(200);
    EXPECT_EQ(box, nullptr) << (box ? box->findChild<QLabel *>(u"Text"_qs)->text().toStdString()
                                    : std::string());
    // The name has 52 characters and is cut to 40, so it ends in "Limita".
    EXPECT_EQ(ShellGlobals::reportHeaderName,
              u"Indústria de Trevos do Vale Verde Limitada e Filiais"_qs.left(40));
}

TEST_F(MainTest, MissingStyleSettingsLeaveStylingOffAndTheMenuThemeEmpty)
{
    // The file exists but lacks the Theme key and holds another one, so both the missing key and
    // the stray one are covered.
    writeFile(u"MENUTHEME.INI"_qs, "[MenuTheme]\nOther=1\n");
    // Any value other than 0 will do: the check for 0 below then shows that start-up has set it.
    style::StyleKit::setColourClass(3);
    addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(style::StyleKit::colourClass(), 0);
    QFile theme(pathOf(u"MENUTHEME.INI"_qs));
    ASSERT_TRUE(theme.open(QIODevice::ReadOnly));
    const QByteArray text = theme.readAll();
    // Start-up writes the file anew, with an empty theme and without the stray key.
    EXPECT_TRUE(text.contains("Theme=")) << text.constData();
    EXPECT_FALSE(text.contains("Other")) << text.constData();
    EXPECT_TRUE(frame->mainWindow()->menuBar()->styleSheet().isEmpty());
}

TEST_F(MainTest, AMenuStyleItemSavesItsName)
{
    addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    // The name saved in the file is the part of the action's name after "?STYLE_".
    action(frame, u"?STYLE_XPLunaBlue"_qs)->trigger();
    EXPECT_TRUE(h.waitFor([&] {
        return ini(pathOf(u"MENUTHEME.INI"_qs), u"MenuTheme"_qs, u"Theme"_qs) == u"XPLunaBlue"_qs;
    }));
    // With a theme chosen the menu bar has a style sheet; in the test above, without one, it is
    // empty.
    EXPECT_FALSE(frame->mainWindow()->menuBar()->styleSheet().isEmpty());
}

// Under Xvfb with TREV_SCREENSHOT_DIR set: the frame with a menu open, for a look.
TEST_F(MainTest, ScreenshotWithAMenuOpen)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "TREV_SCREENSHOT_DIR not set";
    addProfile(u"Trevos do Vale"_qs, 0);
    // One right is held back so that the picture also shows greyed entries.
    addAna(allFrameRights & ~(1 << 2));
    for (const char *name : {"PesquisaUsuarios", "PesquisaTrevolandimes", "PesquisaGrupos",
                             "PesquisaProdutos", "ImportaNFe", "PesquisaConsumidores"})
        registerProcedure(QString::fromLatin1(name), []() -> QCoro::Task<> { co_return; });
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    emit frame->focusGained();
    frame->resize(1100, 720);
    frame->move(0, 0);
    auto *menu = frame->findChild<QMenu *>(u"?CONTROLEINTEGRADO"_qs);
    frame->mainWindow()->menuBar()->setActiveAction(menu->menuAction());
    // Gives the first menu time to lay out: the position of the sub-menu below is worked out from
    // its geometry.
    h.settle(300);
    auto *stock = frame->findChild<QMenu *>(u"?MODULOESTOQUE"_qs);
    menu->setActiveAction(stock->menuAction());
    // The sub-menu is placed by hand beside its entry, at the menu's right edge and as far down as
    // the entry's top.
    stock->popup(menu->geometry().topRight() +
                 QPoint(0, menu->actionGeometry(stock->menuAction()).top()));
    h.settle(500);
    QScreen *screen = QGuiApplication::primaryScreen();
    // The whole screen is grabbed, because open menus are windows of their own and would be
    // missing from a picture of the frame.
    EXPECT_TRUE(screen->grabWindow(0).save(dir + u"/frame-menu.png"_qs));
    menu->close();
    stock->close();
}

// Opened in the frame the entry has the focus from the start, and still shows the path.
TEST_F(MainTest, TheAccessParametersShowTheDefaultPathInUse)
{
    shell::MainFrame *frame = openFrameForSetup(u"/srv/estoque/dados"_qs, 1);
    ASSERT_NE(frame, nullptr);
    action(frame, u"?BSETUP"_qs)->trigger();
    auto *path = h.find<QLineEdit>(u"?GLO:DefaultPath"_qs);
    ASSERT_NE(path, nullptr);
    // The focus is waited for because it is the case of interest: a refresh must fill the entry
    // even while it has the keyboard.
    ASSERT_TRUE(h.waitFor([&] { return path->hasFocus(); }));
    EXPECT_TRUE(h.waitFor([&] { return path->text() == u"/srv/estoque/dados"_qs; }))
        << qPrintable(path->text());
    EXPECT_TRUE(h.find<QCheckBox>(u"?GLO:SetDefaultPath"_qs)->isChecked());
    // A refresh while the entry has the focus: the path shows unless one is being typed.
    shell::ProcedureWindow *window = nullptr;
    // The procedure window lies somewhere above the entry; the first parent of that type is the
    // one to post to.
    for (QWidget *w = path; w && !window; w = w->parentWidget())
        window = qobject_cast<shell::ProcedureWindow *>(w);
    ASSERT_NE(window, nullptr);
    const QString shown = ShellGlobals::defaultPath;
    ShellGlobals::defaultPath.clear();
    // The event is posted, not handled at once, so the result is waited for. The entry holds the
    // focus but nothing was typed, so it follows the variable, here to empty and then back.
    window->post(shell::ProcedureWindow::refreshEvent);
    EXPECT_TRUE(h.waitFor([&] { return path->text().isEmpty(); })) << qPrintable(path->text());
    ShellGlobals::defaultPath = shown;
    window->post(shell::ProcedureWindow::refreshEvent);
    EXPECT_TRUE(h.waitFor([&] { return path->text() == shown; })) << qPrintable(path->text());
    // The caret goes to the end without selecting, so the 2 is added and does not replace the
    // path.
    path->end(false);
    QTest::keyClicks(path, u"2"_qs);
    window->post(shell::ProcedureWindow::refreshEvent);
    // Here nothing should change, so there is no condition to wait for; the event is given time to
    // be handled before the text is compared.
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(path->text(), u"/srv/estoque/dados2"_qs);
    // The typed 2 is taken out again before the window is cancelled.
    path->setText(shown);
    ASSERT_TRUE(h.click(u"?CancelButton"_qs));
    ASSERT_TRUE(h.ended(u"ProgramSetup"_qs));
    EXPECT_EQ(ShellGlobals::defaultPath, u"/srv/estoque/dados"_qs);
}

// The frame takes the screen; a placement the user left is kept, but on the screen.
TEST_F(MainTest, TheFrameOpensMaximisedOrAtItsStoredPlaceOnTheScreen)
{
    addAna(allFrameRights);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    // The frame is closed before the new placement is stored, because a closing frame writes its
    // own to the same file.
    frame->close();
    ASSERT_TRUE(h.click(u"?CANCELBUTTON"_qs)); // no backup
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));

    const QList<std::pair<QString, QString>> stored = {{u"Maximize"_qs, u"No"_qs},
                                                       {u"XPos"_qs, u"3000"_qs},
                                                       {u"YPos"_qs, u"2500"_qs},
                                                       {u"Width"_qs, u"700"_qs},
                                                       {u"Height"_qs, u"500"_qs}};
    for (const auto &[key, value] : stored)
        rt::putIni(u"Main"_qs, key, value, ui::galveroIni);
    // mainEnded is the flag that Main sets when it ends. It is cleared for the second start, or
    // the end of the first would count for both.
    mainEnded = false;
    frame = openFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isMaximized());
    // The stored size is kept exactly; the stored position, 3000 by 2500, may be moved to bring
    // the frame onto the screen.
    EXPECT_EQ(frame->size(), QSize(700, 500));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame->frameGeometry()))
        << frame->frameGeometry().x() << "," << frame->frameGeometry().y();
}

TEST_F(MainTest, TheAccessParametersAreStoredAtCloseAndTheNextStartFollowsThem)
{
    // The start-up run at the end can change the current folder, so the test notes where it was.
    const QString savedFolder = QDir::currentPath();
    shell::MainFrame *frame = openFrameForSetup(u"D:\\DADOS"_qs, 0);
    ASSERT_NE(frame, nullptr);
    QAction *setup = action(frame, u"?BSETUP"_qs);
    ASSERT_TRUE(setup && setup->isEnabled());
    {
        CurrentFolder current(folder()); // the folder the program runs in
        setup->trigger();
        auto *path = h.find<QLineEdit>(u"?GLO:DefaultPath"_qs);
        ASSERT_NE(path, nullptr);
        path->setFocus();
        path->selectAll();
        // The path is typed in full and becomes relative through the box ticked below, measured
        // from the folder the program runs in.
        h.type(path, QDir::toNativeSeparators(folder() + u"/dados"_qs));
        for (const QString &name : {u"?LOC:RelativePath"_qs, u"?GLO:SetDefaultPath"_qs}) {
            auto *box = h.find<QCheckBox>(name);
            ASSERT_NE(box, nullptr);
            // The click goes near the left edge, onto the box itself; the middle of a wide check
            // box may lie beyond its text.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        }
        ASSERT_TRUE(h.click(u"?OkButton"_qs));
        ASSERT_TRUE(h.ended(u"ProgramSetup"_qs));
    }
    const QString relative = u"."_qs + QDir::separator() + u"dados"_qs;
    // The global holds the relative path as soon as the window is accepted; the file gets it when
    // the frame closes.
    EXPECT_EQ(ShellGlobals::defaultPath, relative);

    frame->close();
    ASSERT_TRUE(h.click(u"?CANCELBUTTON"_qs)); // no backup
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
    const QString program = pathOf(u"TREVOLANDIME.INI"_qs);
    EXPECT_EQ(ini(program, u"Preserved"_qs, u"GLO:DefaultPath"_qs), relative);
    EXPECT_EQ(ini(program, u"Preserved"_qs, u"GLO:SetDefaultPath"_qs), u"1"_qs);

    // The next start reads them from the program's folder and asks nothing.
    ShellGlobals::defaultPath.clear();
    // Both globals are wiped, so the values found after the next start must have come from the
    // file.
    ShellGlobals::setDefaultPath = 0;
    // The folder named by the stored path has to exist when the next start uses it.
    ASSERT_TRUE(QDir(folder()).mkpath(u"dados"_qs));
    int selects = 0;
    QString grupoName;
    shell::StartupParts parts;
    parts.programFolder = folder();
    // Takes the place of the main procedure: it notes the name that a data file was given and
    // returns at once, so no window opens.
    parts.main = [&]() -> QCoro::Task<> {
        grupoName = data::GRUPO.name();
        co_return;
    };
    // Counts how often start-up asks for the folder; with the stored flag at 1 it should not ask.
    parts.selectPath = [&]() -> QCoro::Task<> {
        ++selects;
        co_return;
    };
    // The state of the Shift key is fixed, so the result does not depend on a real keyboard.
    parts.shiftHeld = [] { return false; };
    EXPECT_EQ(h.result(shell::ProgramStartup(parts)), 0);
    QDir::setCurrent(savedFolder);
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(ShellGlobals::setDefaultPath, 1);
    // The stored path is relative, and start-up has turned it into a full one from programFolder.
    EXPECT_TRUE(grupoName.startsWith(QDir::toNativeSeparators(folder() + u"/dados"_qs)))
        << qPrintable(grupoName);
}

// The frame with the windows inside it: the toolbar that follows the active browse,
// the menu letters, the edit items, tiling, and where the keyboard goes after a box.
class FrameWindowsTest : public MainTest
{
protected:
    // The base comes first, since the files are placed in the folder it prepares. FILIAIS and
    // PRODUTO have to be there before a browse can open on them.
    void SetUp() override
    {
        MainTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(placeDataFiles({"FILIAIS", "PRODUTO"}));
        shell::installBrowseServices();
    }
    void TearDown() override
    {
        MainTest::TearDown();
        // The browse services are shared by the program, so they go back to their defaults once no
        // window uses them any more.
        win::BrowseServices::restoreDefaults();
    }
    shell::MainFrame *openFrameWithRooms()
    {
        // The frame's rights are one word and those of each window another. 0b1111 grants opening,
        // inserting, changing and deleting on the browse and on its form.
        const int16_t ana = addAna(allFrameRights);
        const int32_t admin = loginFirstUser();
        EXPECT_TRUE(security().setRights(admin, ana, u"PesquisaTrevolandimes"_qs, 0b1111));
        EXPECT_TRUE(security().setRights(admin, ana, u"CadastraTrevolandimes"_qs, 0b1111));
        security().logout(admin);
        // The real browse is registered, so its menu entry is enabled and opens it.
        registerProcedure(u"PesquisaTrevolandimes"_qs, rooms::PesquisaTrevolandimes);
        return openFrame();
    }
    static void addRooms(int count)
    {
        // Writes on a context of its own, so an open browse does not notice; it shows the rows
        // after a refresh or when it is opened again.
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::FILIAIS.open());
        for (int i = 1; i <= count; ++i) {
            data::FILIAIS.rec().clear();
            data::FILIAIS.rec().CODIGOFILIAL = i;
            // The codes run from 1 in each call, so a second call on the same file would repeat
            // them. The number is padded to two digits, as in "ALMOXARIFADO 01".
            data::FILIAIS.rec().NOMEFILIAL = u"ALMOXARIFADO %1"_qs.arg(i, 2, 10, QChar(u'0'));
            ASSERT_TRUE(data::FILIAIS.add());
        }
        data::FILIAIS.close();
    }
    // The groups' menu entry opens "Janela", a window inside the frame with one entry,
    // neither a browse nor a form.
    void registerPlainWindow() { registerPlainWindowAs(u"PesquisaGrupos"_qs); }
    void registerPlainWindowAs(const QString &procedure)
    {
        // The window has a layout with a single entry, so it can take the keyboard, but it drives
        // no record buttons.
        registerProcedure(procedure, []() -> QCoro::Task<> {
            win::Window window;
            window.setObjectName(u"Janela"_qs);
            (new QVBoxLayout(&window))->addWidget(new QLineEdit(&window));
            win::openAsChild(window);
            co_await window.closed();
        });
    }
    // The stock-room browse from the menu, its first page read.
    win::BrowsePanel *openRooms(shell::MainFrame *frame)
    {
        action(frame, u"?CADASTROSBASICOSFILIAIS"_qs)->trigger();
        QWidget *window = h.find(u"PesquisaTrevolandimes"_qs);
        auto *panel = window ? window->findChild<win::BrowsePanel *>() : nullptr;
        // The tab number is negative until the first page has been read, so the wait ends when the
        // list can be used, also when it is empty.
        if (panel)
            h.waitFor([&] { return panel->model().tab() >= 0; });
        return panel;
    }
    // The frame with the stock-room browse, its list with the focus, and the insert form
    // opened from it by F2 (nullptr when one of them did not come).
    QWidget *openRoomForm(shell::MainFrame *&frame)
    {
        registerProcedure(u"MostraRegistro"_qs, shell::runMostraRegistro);
        frame = openFrameWithRooms();
        win::BrowsePanel *rooms = frame ? openRooms(frame) : nullptr;
        // F2 goes to whatever has the focus, so it waits for the list; sent earlier it would not
        // reach the browse.
        if (!rooms || !h.waitFor([&] { return rooms->list()->hasFocus(); }))
            return nullptr;
        // The key is given to the frame's own window, as the window system would, and finds its
        // way through focus and shortcuts from there.
        QTest::keyClick(frame->windowHandle(), Qt::Key_F2);
        return h.find(u"CadastraTrevolandimes"_qs);
    }
    QToolButton *toolButton(shell::MainFrame *frame, const QString &name)
    {
        // The button is taken from the toolbar by its action, because the toolbar makes the button
        // and the action carries the name.
        auto *bar = frame->mainWindow()->findChild<QToolBar *>(u"?TOOLBAR"_qs);
        return bar ? qobject_cast<QToolButton *>(bar->widgetForAction(action(frame, name)))
                   : nullptr;
    }
    // A click at a point of a widget as the window system gives it: through the
    // top-level window, so a right button also brings its context-menu event.
    static void clickThroughWindow(QWidget *widget, Qt::MouseButton button, QPoint at)
    {
        QWidget *top = widget->window();
        QTest::mouseClick(top->windowHandle(), button, {}, widget->mapTo(top, at));
    }
    static QWidget *shownTip()
    {
        // The tip is a top-level window, so it is not found among the frame's children.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"HelpTip"_qs && w->isVisible())
                return w;
        return nullptr;
    }
    static bool tipShown() { return shownTip(); }
    // The help tip put away once the window system has made it the active window: hidden
    // before that, its activation still on the way would make the hidden tip the active
    // window later, between a key's Alt and its letter (the frame's letters then go
    // nowhere).
    bool tipPutAway()
    {
        QWidget *tip = h.waitFor([] { return tipShown(); }) ? shownTip() : nullptr;
        if (!tip)
            return false;
        // The tip may be active already, in which case no further signal comes; otherwise the
        // connection below notes the moment at which it becomes the focus window.
        bool activated = QApplication::activeWindow() == tip;
        QObject watching; // the connection ends with it, however the wait ends
        QObject::connect(
            qApp, &QGuiApplication::focusWindowChanged, &watching,
            [&](QWindow *window) { activated = activated || window == tip->windowHandle(); });
        if (!h.waitFor([&] { return activated; }))
            return false;
        tip->hide();
        return true;
    }
};

// Rights that cannot be read (the database refused while the program runs) are no missing
// right: the window asked for ends with the file warning naming the file and the cause,
// never "Acesso restrito", and the frame and its menu stay as they were.
TEST_F(FrameWindowsTest, RightsThatCannotBeReadEndTheWindowWithItsFileWarningNotARestriction)
{
    // File modes do not hold back an account such as root, so the refusal used here needs an
    // ordinary one.
    TREV_AS_AN_ACCOUNT_MODES_REFUSE();
    shell::MainFrame *frame = openFrameWithRooms();
    ASSERT_NE(frame, nullptr);
    QAction *rooms = action(frame, u"?CADASTROSBASICOSFILIAIS"_qs);
    // The entry is enabled at this point, so the rights were readable when the frame opened.
    ASSERT_TRUE(rooms && rooms->isEnabled());
    const QString database = pathOf(QLatin1String(files::FileName::databaseFileName));
    // Sets the database's mode to 0 and checks the refusal before the program meets it, so that a
    // failure below is not blamed on the window.
    ASSERT_EQ(AnotherAccount::refusalOf(database, 0), EACCES) << "the account is not refused";

    rooms->trigger();
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    // Title and text are joined, so one comparison covers both.
    const QString said =
        box->windowTitle() + u": "_qs + box->findChild<QLabel *>(u"Text"_qs)->text();
    const QString users = QDir::toNativeSeparators(pathOf(u"SEGUSU"_qs));
    // The message names the file being opened, SEGUSU, and gives the database and the system's
    // refusal as the cause.
    const QString expected = u"Erro de Acesso de Arquivo: Arquivo ("_qs + users +
                             u") não pode ser aberto.  Erro: Acesso negado pelo sistema a "_qs +
                             QDir::toNativeSeparators(database) + u" (5)."_qs;
    EXPECT_TRUE(said == expected) << qPrintable(said);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    EXPECT_TRUE(h.ended(u"PesquisaTrevolandimes"_qs));
    // Waits 300 milliseconds for a second box; the first warning has to be the last word.
    EXPECT_FALSE(h.messageBox(300)) << "a second box";
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(rooms->isEnabled());

    // Given back, the same entry opens the window.
    ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0660), 0);
    // The database is readable again, and the frame was not restarted in between.
    rooms->trigger();
    EXPECT_NE(h.find(u"PesquisaTrevolandimes"_qs), nullptr);
}

struct ToolButtonCase
{
    // The action's name, which leads to the toolbar button.
    const char *name;
    bool enabledEmpty; // over an empty list
    bool enabledFull;  // over a list with rows, in maintenance
    const char *tip;   // set by the browse, or empty: the frame's own is kept
};

TEST_F(FrameWindowsTest, TheToolbarFollowsTheActiveBrowseOnTheFramesOwnButtons)
{
    const ToolButtonCase cases[] = {
        {"?TBARBRWINSERT", true, true, "Incluir novo registro"},
        {"?TBARBRWCHANGE", false, true, ""},
        {"?TBARBRWDELETE", false, true, ""},
        {"?TBARBRWSELECT", false, false, ""},
        {"?TBARBRWBOTTOM", true, true, "Ir para a última página"},
        {"?TBARBRWTOP", true, true, "Ir para a primeira página"},
        {"?TBARBRWPAGEDOWN", true, true, "Ir para a próxima página"},
        {"?TBARBRWPAGEUP", true, true, "Ir para a página anterior"},
        {"?TBARBRWDOWN", true, true, "Ir para o próximo registro"},
        {"?TBARBRWUP", true, true, "Ir para o registro anterior"},
        {"?TBARBRWLOCATE", true, true, ""},
        {"?TBARBRWHISTORY", false, false, ""},
    };
    shell::MainFrame *frame = openFrameWithRooms();
    ASSERT_NE(frame, nullptr);
    // The empty list comes first, as the rooms stay in the file once added. Each pass opens the
    // browse anew and closes it at its end.
    for (bool full : {false, true}) {
        if (full)
            addRooms(3);
        win::BrowsePanel *rooms = openRooms(frame);
        ASSERT_NE(rooms, nullptr);
        ASSERT_TRUE(h.waitFor([&] { return rooms->model().rowCount() == (full ? 3 : 0); }));
        for (const ToolButtonCase &c : cases) {
            QToolButton *button = toolButton(frame, QString::fromLatin1(c.name));
            ASSERT_NE(button, nullptr) << c.name;
            // The toolbar follows the browse a little later than the list fills, so the state is
            // waited for.
            const bool enabled = full ? c.enabledFull : c.enabledEmpty;
            EXPECT_TRUE(h.waitFor([&] { return button->isEnabled() == enabled; }))
                << c.name << (full ? " over rows" : " over an empty list");
            // An empty tip in the table means that the browse sets none, so there is nothing to
            // compare.
            if (*c.tip)
                EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.tip)) << c.name;
        }
        if (full) {
            // The frame's real button moves the browse.
            QTest::mouseClick(toolButton(frame, u"?TBARBRWDOWN"_qs), Qt::LeftButton);
            EXPECT_TRUE(h.waitFor([&] { return rooms->model().highlighted() == 1; }));
        }
        ASSERT_TRUE(h.click(u"?Close"_qs));
        // The old window has to be gone, or the next pass could find it in place of its own.
        ASSERT_TRUE(h.waitFor([&] { return !h.find(u"PesquisaTrevolandimes"_qs, 0); }));
    }
}

// The frame's record buttons 2000 to 2012 in the toolbar's order, "+" enabled, "-" greyed.
static QString recordButtonStates(shell::MainFrame *frame)
{
    // Thirteen names give thirteen characters. "+---+++++++-+" reads: insert enabled; change,
    // delete and select greyed; the next seven from bottom to locate enabled; history greyed; help
    // enabled.
    static const char *const names[] = {
        "?TBARBRWINSERT", "?TBARBRWCHANGE",   "?TBARBRWDELETE", "?TBARBRWSELECT", "?TBARBRWBOTTOM",
        "?TBARBRWTOP",    "?TBARBRWPAGEDOWN", "?TBARBRWPAGEUP", "?TBARBRWDOWN",   "?TBARBRWUP",
        "?TBARBRWLOCATE", "?TBARBRWHISTORY",  "?TBARBRWHELP"};
    auto *bar = frame->mainWindow()->findChild<QToolBar *>(u"?TOOLBAR"_qs);
    QString states;
    for (const char *name : names) {
        QAction *a = frame->findChild<QAction *>(QString::fromLatin1(name));
        QWidget *button = bar && a ? bar->widgetForAction(a) : nullptr;
        // A button that cannot be found gives a question mark, which matches no expected string
        // and so shows up as a failure.
        states += !button ? u'?' : button->isEnabled() ? u'+' : u'-';
    }
    return states;
}

// A browse's Este, Inclui, Altera and Exclui, "+" enabled, "-" greyed.
static QString browseButtonStates(QWidget *window)
{
    QString states;
    for (const char *name : {"?Select", "?Insert", "?Change", "?Delete"}) {
        // The order of the names is the order of the characters: "-+--" is a browse where just the
        // insert button is enabled.
        auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name));
        states += !button ? u'?' : button->isEnabled() ? u'+' : u'-';
    }
    return states;
}

struct RecordButtonsCase
{
    const char *moment;
    int rooms;          // in the file
    // Also decides how the window is opened: 0 goes through the menu, while 4 calls the procedure
    // on a context that carries the request.
    int request;        // of the browse: 0 from the menu, 4 to select; -1 none open
    const char *form;   // "" none, "F2" or "F4": the form opened from the browse
    const char *browse; // Este, Inclui, Altera, Exclui
    const char *toolbar;
};

// The browse's buttons and the frame's toolbar agree: Este greyed outside select mode,
// Altera and Exclui (and Este) over an empty list; a form shows its own buttons; with
// neither a browse nor a form active every record button is greyed.
TEST_F(FrameWindowsTest, RecordButtonsFollowTheActiveWindowAndGreyWhatWouldDoNothing)
{
    // The forms read by the same order: "+-------+--+-" for an insert leaves insert, down and
    // history enabled, and "+---++++++-+-" for a change adds the buttons from bottom to up. The
    // empty cases stand before those with rows, as rooms are added and not removed.
    const RecordButtonsCase cases[] = {
        {"no window yet", 0, -1, "", "", "-------------"},
        {"empty, from the menu", 0, 0, "", "-+--", "+---+++++++-+"},
        {"empty, to select", 0, 4, "", "-+--", "+---+++++++-+"},
        {"rows, from the menu", 3, 0, "", "-+++", "+++-+++++++-+"},
        {"rows, to select", 3, 4, "", "++++", "+++++++++++-+"},
        {"insert form", 3, 0, "F2", "", "+-------+--+-"},
        {"change form", 3, 0, "F4", "", "+---++++++-+-"},
        {"every window closed", 3, -1, "", "", "-------------"},
    };
    shell::MainFrame *frame = openFrameWithRooms();
    ASSERT_NE(frame, nullptr);
    int added = 0;
    for (const RecordButtonsCase &c : cases) {
        SCOPED_TRACE(c.moment);
        // Just the difference is written, so the three rooms go in once, before the first case
        // that needs them.
        if (c.rooms > added) {
            addRooms(c.rooms - added);
            added = c.rooms;
        }
        // With no browse to open, the toolbar alone is compared. The first such case shows the
        // frame before any window, the last one after all have been closed.
        if (c.request < 0) {
            EXPECT_TRUE(h.waitFor([&] {
                return recordButtonStates(frame) == QString::fromLatin1(c.toolbar);
            })) << recordButtonStates(frame).toStdString();
            continue;
        }
        win::BrowsePanel *rooms = nullptr;
        if (c.request == 0) {
            rooms = openRooms(frame);
        } else {
            // The request is set on the context the browse is going to run on, before the call
            // reads it. From the menu it would come without one.
            h.start([]() -> QCoro::Task<> {
                rt::Context::current().solicitacao = 4;
                co_await rooms::PesquisaTrevolandimes();
            });
            QWidget *window = h.find(u"PesquisaTrevolandimes"_qs);
            rooms = window ? window->findChild<win::BrowsePanel *>() : nullptr;
        }
        ASSERT_NE(rooms, nullptr);
        ASSERT_TRUE(h.waitFor([&] { return rooms->model().rowCount() == c.rooms; }));
        // The list must have the focus for F2 and F4 to reach the browse, and its rows must be
        // there for F4 to have one to change.
        ASSERT_TRUE(h.waitFor([&] { return rooms->list()->hasFocus(); }));
        QWidget *browse = rooms->window();
        if (*c.form) {
            QTest::keyClick(frame->windowHandle(),
                            *c.form == 'F' && c.form[1] == '2' ? Qt::Key_F2 : Qt::Key_F4);
            QWidget *form = h.find(u"CadastraTrevolandimes"_qs);
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(h.waitFor([&] {
                // While the form is active the toolbar shows the form's buttons, so the browse's
                // own row is not compared here.
                return recordButtonStates(frame) == QString::fromLatin1(c.toolbar);
            })) << recordButtonStates(frame).toStdString();
            // The button is looked up inside the form, and Close below inside the browse, so each
            // click goes to the window that is meant.
            ASSERT_TRUE(h.click(h.findIn<QPushButton>(form, u"?Cancel"_qs)));
            ASSERT_TRUE(h.ended(u"CadastraTrevolandimes"_qs));
        } else {
            EXPECT_EQ(browseButtonStates(browse), QString::fromLatin1(c.browse));
            EXPECT_TRUE(h.waitFor([&] {
                return recordButtonStates(frame) == QString::fromLatin1(c.toolbar);
            })) << recordButtonStates(frame).toStdString();
        }
        ASSERT_TRUE(h.click(h.findIn<QPushButton>(browse, u"?Close"_qs)));
        ASSERT_TRUE(h.waitFor([&] { return !h.find(u"PesquisaTrevolandimes"_qs, 0); }));
    }
}

TEST_F(FrameWindowsTest, AnotherWindowActiveGreysTheRecordButtonsUntilTheBrowseIsAgain)
{
    registerPlainWindow();
    addRooms(3);
    shell::MainFrame *frame = openFrameWithRooms();
    ASSERT_NE(frame, nullptr);
    win::BrowsePanel *rooms = openRooms(frame);
    ASSERT_NE(rooms, nullptr);
    // Over rows and outside select mode just select and history are greyed. The same string is
    // expected before and after the other window.
    const QString overRows = u"+++-+++++++-+"_qs;
    ASSERT_TRUE(h.waitFor([&] { return recordButtonStates(frame) == overRows; }));
    action(frame, u"?GRUPOS"_qs)->trigger();
    QWidget *other = h.find(u"Janela"_qs);
    ASSERT_NE(other, nullptr);
    // The active child of the area is the sub-window that holds the window, so the comparison is
    // with the parent.
    ASSERT_TRUE(
        h.waitFor([&] { return frame->mdiArea()->activeSubWindow() == other->parentWidget(); }));
    EXPECT_TRUE(h.waitFor([&] { return recordButtonStates(frame) == u"-------------"_qs; }))
        << recordButtonStates(frame).toStdString();
    QTableView *list = rooms->list();
    // The click goes through the top-level window onto a cell of the first row, so that the browse
    // is made active in the way a mouse does it.
    clickThroughWindow(list->viewport(), Qt::LeftButton,
                       list->visualRect(rooms->model().index(0, 1)).center());
    EXPECT_TRUE(h.waitFor([&] { return recordButtonStates(frame) == overRows; }))
        << recordButtonStates(frame).toStdString();
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
TEST_F(FrameWindowsTest, ScreenshotsOfTheRecordButtons)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "TREV_SCREENSHOT_DIR not set";
    shell::MainFrame *frame = openFrameWithRooms();
    ASSERT_NE(frame, nullptr);
    frame->resize(1100, 720);
    frame->move(0, 0);
    // Leaves time for the new size to be laid out and painted before the picture is taken.
    h.settle(300);
    EXPECT_TRUE(frame->grab().save(dir + u"/frame-no-window.png"_qs));
    win::BrowsePanel *rooms = openRooms(frame);
    ASSERT_NE(rooms, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return rooms->list()->hasFocus(); }));
    h.settle(300);
    EXPECT_TRUE(frame->grab().save(dir + u"/frame-empty-browse.png"_qs));
    addRooms(3);
    // The rooms were written behind the browse's back, so it has to read its page again.
    rooms->refresh();
    ASSERT_TRUE(h.waitFor([&] { return rooms->model().rowCount() == 3; }));
    h.settle(300);
    EXPECT_TRUE(frame->grab().save(dir + u"/frame-browse-with-rows.png"_qs));
}

TEST_F(FrameWindowsTest, ARightClickOnAListHighlightsTheRowUnderTheMouseAndOpensItsMenu)
{
    addRooms(5);
    shell::MainFrame *frame = openFrameWithRooms();
    ASSERT_NE(frame, nullptr);
    win::BrowsePanel *rooms = openRooms(frame);
    ASSERT_NE(rooms, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return rooms->model().rowCount() == 5; }));
    QTableView *list = rooms->list();
    // The third of five rows: the browse opens with the highlight on the first, so a highlight at
    // 2 can come from the click alone.
    const QRect third = list->visualRect(rooms->model().index(2, 1));
    clickThroughWindow(list->viewport(), Qt::RightButton, third.center());
    EXPECT_TRUE(h.waitFor([&] { return rooms->popup()->isVisible(); }));
    // The menu acts on the highlighted row, so the highlight has to move before the menu opens.
    EXPECT_EQ(rooms->model().highlighted(), 2);
    EXPECT_FALSE(tipShown());
    // Outside select mode "Este" is there, greyed; the update items are not.
    QStringList greyed;
    // Separators are left out, and the texts of the greyed entries are gathered, so that a failure
    // shows which ones they are.
    for (QAction *item : rooms->popup()->actions())
        if (!item->isSeparator() && !item->isEnabled())
            greyed << item->text();
    EXPECT_EQ(greyed, QStringList{u"F5 Este"_qs});
    QTest::keyClick(rooms->popup(), Qt::Key_Escape);
    auto *select = rooms->findChild<QPushButton *>(u"?Select"_qs);
    ASSERT_NE(select, nullptr);
    // The button on the browse agrees with the menu: it stays in its place but cannot be pressed.
    EXPECT_TRUE(select->isVisible());
    EXPECT_FALSE(select->isEnabled());
}

// The window that has the keyboard takes its own letters: Alt+A presses the browse's
// "&Ajuda", not "&A-Cadastros"; Alt alone and then A opens the frame's menu, and Alt+C,
// which the browse does not use, opens "&C-Relatórios/Listagens".
TEST_F(FrameWindowsTest, TheActiveWindowsLetterWinsAndAltAloneReachesTheFramesMenu)
{
    shell::MainFrame *frame = openFrameWithRooms();
    ASSERT_NE(frame, nullptr);
    win::BrowsePanel *rooms = openRooms(frame);
    ASSERT_NE(rooms, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return rooms->list()->hasFocus(); }));
    // Both menus are looked up beforehand, so that the pop-up that opens can be compared by
    // identity.
    auto *cadastros = frame->findChild<QMenu *>(u"?CONTROLEINTEGRADO"_qs);
    auto *reports = frame->findChild<QMenu *>(u"?REPORTMENU"_qs);
    // Offscreen no window is active after a pop-up or a tip: the clerk clicks the list again.
    // Twice, around the activations still on their way: one that arrived between Alt's press
    // and its release would take the menu bar's Alt away.
    const auto backToList = [&] {
        const auto focused = [&] {
            if (!rooms->list()->hasFocus()) {
                rooms->list()->activateWindow();
                rooms->list()->setFocus();
            }
            return rooms->list()->hasFocus();
        };
        // Focused, then the events on their way, then focused once more: the middle step lets a
        // late activation arrive before the next Alt.
        return h.waitFor(focused) && h.delivered() && h.waitFor(focused);
    };
    // Closes the menu and brings the keyboard back to the list; each step can fail, and the caller
    // stops on false.
    const auto closeMenu = [&] {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return false;
        QTest::keyClick(popup, Qt::Key_Escape);
        if (!h.waitFor([] { return !QApplication::activePopupWidget(); }))
            return false;
        // Escape closes the pop-up but can leave the menu bar with the focus, where the next
        // letter would be taken as a menu's.
        if (auto *bar = qobject_cast<QMenuBar *>(QApplication::focusWidget()))
            QTest::keyClick(bar, Qt::Key_Escape); // the bar gives the focus back
        return backToList();
    };
    // Every time: a letter two claim would otherwise go to each in turn.
    for (int time = 1; time <= 3; ++time) {
        // Alt and A go together here as one chord, which belongs to the window with the keyboard.
        QTest::keyClick(frame->windowHandle(), Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(h.waitFor([] { return tipShown(); })) << time; // the browse's Ajuda
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << time;
        ASSERT_TRUE(tipPutAway()) << time;
        ASSERT_TRUE(backToList()) << time;

        // Alt pressed and released by itself puts the keyboard into the menu bar, so the A that
        // follows picks a menu title and not the browse's button.
        QTest::keyClick(frame->windowHandle(), Qt::Key_Alt);
        QTest::keyClick(frame->windowHandle(), Qt::Key_A);
        EXPECT_TRUE(h.waitFor([&] { return QApplication::activePopupWidget() == cadastros; }))
            << time;
        ASSERT_TRUE(closeMenu()) << time;

        QTest::keyClick(frame->windowHandle(), Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(h.waitFor([&] { return QApplication::activePopupWidget() == reports; }))
            << time;
        // Leaves the list focused for the next round, which starts from the same state as the
        // first.
        ASSERT_TRUE(closeMenu()) << time;
    }
}

// Alt+C presses a form's "&Cancela" and Alt+A its "&Ajuda", whatever menu title shares
// the letter; over the empty frame Alt+C opens "&C-Relatórios/Listagens".
TEST_F(FrameWindowsTest, AFormsCancelaAndAjudaTakeTheirLettersFromTheFramesMenu)
{
    shell::MainFrame *frame = nullptr;
    QWidget *form = openRoomForm(frame);
    ASSERT_NE(form, nullptr);
    auto *code = h.findIn<QLineEdit>(form, u"?FIL:CODIGOFILIAL"_qs);
    ASSERT_TRUE(code);
    // The form is ready once its first entry has the focus; a letter typed before that might go to
    // the browse.
    ASSERT_TRUE(h.waitFor([&] { return QApplication::focusWidget() == code; }));
    QTest::keyClick(frame->windowHandle(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(h.waitFor([] { return tipShown(); })); // its Ajuda
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(tipPutAway());
    ASSERT_TRUE(h.waitFor([&] { // the clerk clicks the form again
        if (!code->hasFocus()) {
            code->activateWindow();
            code->setFocus();
        }
        return code->hasFocus();
    }));
    QTest::keyClick(frame->windowHandle(), Qt::Key_C, Qt::AltModifier);
    // The form is expected to be gone, not merely hidden, and it has to close without a question
    // because nothing was typed.
    EXPECT_TRUE(h.waitFor([&] { return WindowHarness::gone(u"CadastraTrevolandimes"_qs); }));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The browse closed too: Alt+C over the empty frame opens the reports' menu.
    QWidget *browse = h.find(u"PesquisaTrevolandimes"_qs);
    ASSERT_NE(browse, nullptr);
    browse->close();
    ASSERT_TRUE(h.waitFor([&] { return WindowHarness::gone(u"PesquisaTrevolandimes"_qs); }));
    QTest::keyClick(frame->windowHandle(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(h.waitFor([&] {
        // Compared with the reports' menu itself, since any other menu opening would also give an
        // active pop-up.
        return QApplication::activePopupWidget() == frame->findChild<QMenu *>(u"?REPORTMENU"_qs);
    }));
    // Closes the menu so that it is not left open when the frame is ended.
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

struct EditKeyCase
{
    Qt::Key letter;
    // Counted from 0: start 2 with length 4 marks "ruel" in "arruela", and cutting it leaves "ar"
    // and "a", so "ara".
    int start, length; // the selection in "arruela"
    const char *text;  // the entry after the item
    const char *clipboard;
};

// Alt+B and the item's letter, typed: the menu bar takes the focus from the entry,
// which clears its selection, and gives it back before the item acts.
TEST_F(FrameWindowsTest, CutAndCopyTypedFromTheKeyboardActOnTheEntrysSelection)
{
    shell::MainFrame *frame = nullptr;
    QLineEdit *entry = nullptr;
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(u"arruela"_qs, frame, entry));
    const EditKeyCase cases[] = {
        {Qt::Key_O, 2, 4, "ara", "ruel"},    // C&ortar
        {Qt::Key_C, 0, 3, "arruela", "arr"}, // &Copiar
        {Qt::Key_O, 0, 7, "", "arruela"},    // all of it
    };
    for (const EditKeyCase &c : cases) {
        entry->setText(u"arruela"_qs);
        entry->setSelection(c.start, c.length);
        // A known text on the clipboard shows that the item really replaced it, which matters most
        // for the copy, where the entry does not change.
        QApplication::clipboard()->setText(u"antes"_qs);
        // Alt+B opens the edit menu; it is a pop-up, so the letter that follows is sent to that
        // and not to the entry.
        QTest::keyClick(entry, Qt::Key_B, Qt::AltModifier);
        ASSERT_TRUE(h.waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), c.letter);
        ASSERT_TRUE(h.waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_TRUE(h.waitFor([&] { return entry->text() == QString::fromUtf8(c.text); }))
            << c.clipboard << ": " << qPrintable(entry->text());
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.clipboard));
        // The entry has the keyboard back after the item, so typing can go on.
        EXPECT_TRUE(entry->hasFocus());
    }
}

// In a form, on the text just typed: leaving the entry for the menu bar takes its value,
// which must not drop the selection the items act on.
TEST_F(FrameWindowsTest, CutTypedFromTheKeyboardTakesTheTextJustTypedInAForm)
{
    shell::MainFrame *frame = nullptr;
    QWidget *form = openRoomForm(frame);
    ASSERT_NE(form, nullptr);
    auto *code = h.findIn<QLineEdit>(form, u"?FIL:CODIGOFILIAL"_qs);
    auto *name = h.findIn<QLineEdit>(form, u"?FIL:NOMEFILIAL"_qs);
    ASSERT_TRUE(code && name);
    ASSERT_TRUE(h.waitFor([&] { return QApplication::focusWidget() == code; }));
    QApplication::clipboard()->setText(u"antes"_qs);
    // Waits for the menu to close and for the name entry to have the focus again; checks made
    // before that would look at a half-finished step.
    const auto editItem = [&](Qt::Key letter) {
        QTest::keyClick(frame->windowHandle(), Qt::Key_B, Qt::AltModifier);
        if (!h.waitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            return false;
        QTest::keyClick(QApplication::activePopupWidget(), letter);
        return h.waitFor([] { return QApplication::activePopupWidget() == nullptr; }) &&
               h.waitFor([&] { return QApplication::focusWidget() == name; });
    };
    // The tab ends the code 9 and moves on to the name, so the rest of the text lands there.
    typist::type(frame, u"9\tALMOXARIF"_qs, typist::normalPace);
    // Shift+Home selects from the caret at the end back to the start, which is the whole of the
    // typed text.
    QTest::keyClick(frame->windowHandle(), Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_TRUE(editItem(Qt::Key_O)); // C&ortar
    EXPECT_EQ(name->text(), u""_qs);
    EXPECT_EQ(QApplication::clipboard()->text(), u"ALMOXARIF"_qs);
    typist::type(frame, u"X"_qs, typist::normalPace);
    ASSERT_TRUE(editItem(Qt::Key_L)); // Co&lar
    // The X was typed into the emptied entry and the paste goes in behind it, which gives
    // "XALMOXARIF".
    EXPECT_EQ(name->text(), u"XALMOXARIF"_qs);
    ASSERT_TRUE(h.click(u"?OK"_qs));
    ASSERT_TRUE(h.waitFor([&] { return WindowHarness::gone(u"CadastraTrevolandimes"_qs); }));
    rt::Context reader;
    rt::ContextScope scope(reader);
    ASSERT_TRUE(data::FILIAIS.open());
    // The room is read back by its key, to show that the pasted text was saved and not just
    // displayed.
    data::FILIAIS.rec().CODIGOFILIAL = 9;
    ASSERT_TRUE(data::FILIAIS.get(data::FILIAIS.rec().CHAVE_01));
    EXPECT_EQ(data::FILIAIS.rec().NOMEFILIAL.clipped(), u"XALMOXARIF"_qs);
    data::FILIAIS.close();
}

// A procedure without a window of its own (the update check) asks over the frame; a
// box transient for nothing goes behind the frame at its first click.
TEST_F(FrameWindowsTest, ABoxOfAProcedureWithoutAWindowIsTransientForTheShownFrame)
{
    addAna(allFrameRights);
    // The procedure asks at once and opens nothing, so there is no window of its own that the box
    // could belong to.
    registerProcedure(u"VerificaAtualizacoes"_qs, []() -> QCoro::Task<> {
        co_await win::message(u"Existe uma nova versão"_qs, u"Atualização"_qs, win::Icon::Question);
    });
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    action(frame, u"?VERIFICAATUALIZACOES"_qs)->trigger();
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->windowHandle(), nullptr);
    // The window system keeps a transient window above its parent, so this link is what holds the
    // box in front of the frame.
    EXPECT_EQ(box->windowHandle()->transientParent(), frame->window()->windowHandle());
    // A click on the empty area raises the frame; the box has to stay visible and keep its link.
    clickThroughWindow(frame->mdiArea()->viewport(), Qt::LeftButton, QPoint(20, 20));
    ASSERT_TRUE(h.delivered());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowHandle()->transientParent(), frame->window()->windowHandle());
    h.press(box, win::Button::Ok);
}

// What a procedure asks over its window: a message box, a toolkit dialog held in a
// window of its own, or a dialog awaited without a parent.
enum class Asking
{
    Box,
    DialogInWindow,
    AwaitedDialog
};

QDialog *question()
{
    // Made without a parent, so whoever calls this has to see to its end. It holds an entry so
    // that it has something that takes the keyboard.
    auto *dialog = new QDialog;
    dialog->setObjectName(u"Pergunta"_qs);
    (new QVBoxLayout(dialog))->addWidget(new QLineEdit(dialog));
    return dialog;
}

QCoro::Task<> ask(Asking asking, QWidget *asker)
{
    // Each branch returns once its question has been answered, which is the moment at which the
    // focus has to go back to the asker.
    switch (asking) {
    case Asking::Box:
        co_await win::message(u"Grava o registro?"_qs, u"Confirmação"_qs, win::Icon::Question,
                              win::Button::Yes | win::Button::No);
        break;
    case Asking::DialogInWindow: {
        shell::DialogWindow window(question());
        window.open();
        co_await window.closed();
        break;
    }
    case Asking::AwaitedDialog: {
        // A QPointer turns null if the dialog is destroyed during the wait, and deleting null does
        // nothing.
        QPointer<QDialog> dialog = question();
        co_await win::awaitDialog(dialog, asker);
        delete dialog;
        break;
    }
    }
}

// The window it shows: the box, or the top-level window holding the dialog.
QWidget *askingWindow(WindowHarness &h, Asking asking, int wait = WindowHarness::timeout)
{
    // With a wait of 0 this tells whether the question is still there, which is how the test
    // notices that it has closed.
    if (asking == Asking::Box)
        return h.messageBox(wait);
    QWidget *dialog = h.find(u"Pergunta"_qs, wait);
    return dialog ? dialog->window() : nullptr;
}

// The active window, the frame's active child and the control with the focus.
QString whereTheKeysGo(shell::MainFrame *frame)
{
    // The text goes into failure messages, so that a failed focus check shows where the keyboard
    // really was.
    const auto name = [](QWidget *widget) {
        return widget ? widget->objectName() + u'/' + widget->metaObject()->className()
                      : u"none"_qs;
    };
    QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
    return u"active %1, child %2, focus %3"_qs.arg(name(QApplication::activeWindow()),
                                                   name(sub ? sub->widget() : nullptr),
                                                   name(QApplication::focusWidget()));
}

struct AskingCase
{
    const char *name;
    // Picks the branch of ask() and the way askingWindow() looks for what it shows.
    Asking asking;
};
// The same steps are run for each kind of question, since each one gives the focus back by a
// different path.
const AskingCase askings[] = {{"message box", Asking::Box},
                              {"dialog in a window", Asking::DialogInWindow},
                              {"awaited dialog", Asking::AwaitedDialog}};

// The status window beside a form whose F9 asks: when the question closes, the form is
// the active window again (not the status window) with the focus in the entry the clerk
// was typing in, its text selected, and the next keys land there, replacing it.
TEST_F(FrameWindowsTest, AfterAQuestionTheAskingFormIsActiveWithTheFocusWhereItWas)
{
    addAna(allFrameRights);
    registerProcedure(u"MostraRegistro"_qs, shell::runMostraRegistro);
    // Shared with the registered procedure, so that the loop can change the kind of question
    // without registering it again.
    auto asking = std::make_shared<Asking>(Asking::Box);
    registerProcedure(u"PesquisaGrupos"_qs, [asking]() -> QCoro::Task<> {
        win::Window window;
        window.setObjectName(u"FormaTeste"_qs);
        auto *layout = new QVBoxLayout(&window);
        for (const QString &name : {u"?Primeira"_qs, u"?Segunda"_qs}) {
            auto *line = new QLineEdit(&window);
            line->setObjectName(name);
            layout->addWidget(line);
        }
        auto *f9 = new QShortcut(QKeySequence(Qt::Key_F9), &window);
        // Limits F9 to the time the focus is within this window, so other windows in the frame do
        // not trigger it.
        f9->setContext(Qt::WidgetWithChildrenShortcut);
        // The lambda hands back the coroutine, so the window can see the question through to its
        // end.
        window.on(f9, &QShortcut::activated, [asking, &window]() { return ask(*asking, &window); });
        win::openAsChild(window);
        co_await window.closed();
    });
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    // The status window has to be there, as it is the one that might wrongly become active when
    // the question closes.
    ASSERT_NE(h.find(u"MostraRegistro"_qs), nullptr);
    for (const AskingCase &c : askings) {
        *asking = c.asking;
        action(frame, u"?GRUPOS"_qs)->trigger();
        QWidget *form = h.find(u"FormaTeste"_qs);
        ASSERT_NE(form, nullptr) << c.name;
        auto *second = h.findIn<QLineEdit>(form, u"?Segunda"_qs);
        // The second entry is clicked because the first is where a form would put the focus by
        // itself; a focus found on the second must have been restored.
        clickThroughWindow(second, Qt::LeftButton, QPoint(5, 5));
        ASSERT_TRUE(h.waitFor([&] { return QApplication::focusWidget() == second; })) << c.name;
        typist::type(frame, u"ab"_qs, typist::normalPace);
        QTest::keyClick(frame->windowHandle(), Qt::Key_F9);
        QWidget *question = askingWindow(h, c.asking);
        ASSERT_NE(question, nullptr) << c.name;
        ASSERT_TRUE(h.waitFor([&] { return QApplication::activeWindow() == question; }))
            << c.name << ": " << qPrintable(whereTheKeysGo(frame));
        // Return takes the default button of the box, while Escape rejects the dialogs.
        QTest::keyClick(question->windowHandle(),
                        c.asking == Asking::Box ? Qt::Key_Return : Qt::Key_Escape);
        ASSERT_TRUE(h.waitFor([&] { return !askingWindow(h, c.asking, 0); })) << c.name;
        EXPECT_TRUE(h.waitFor([&] {
            // Three things have to hold together: the frame is the active window, the form is the
            // active child in it, and the entry has the focus.
            return QApplication::activeWindow() == frame->window() &&
                   frame->mdiArea()->activeSubWindow() == form->parentWidget() &&
                   QApplication::focusWidget() == second;
        })) << c.name
            << ": " << qPrintable(whereTheKeysGo(frame));
        // The text typed before the question is selected, so "cd" takes its place; without the
        // selection the entry would hold "abcd".
        EXPECT_EQ(second->selectedText(), u"ab"_qs) << c.name;
        typist::type(frame, u"cd"_qs, typist::normalPace);
        // Keys typed as the question's action settles are held until it has.
        EXPECT_TRUE(h.waitFor([&] { return second->text() == u"cd"_qs; }))
            << c.name << ": " << qPrintable(second->text());
        // Closed and awaited, so the next kind of question starts with a form of its own.
        form->close();
        ASSERT_TRUE(h.waitFor([&] { return !h.find(u"FormaTeste"_qs, 0); })) << c.name;
    }
}

// "Lado a Lado" and "Cascata" from the keyboard with 8 and 70 windows in the maximised
// frame: the frame keeps its place, size and state, every child stays inside the area
// (with 8 side by side, with 70 overlapping at their minimum size), and the frame is
// still maximised at the next start.
TEST_F(FrameWindowsTest, TilingAndCascadingLeaveTheMaximisedFrameAsItIs)
{
    addAna(allFrameRights);
    // A fixed minimum size makes 70 windows too many to fit side by side, so they have to overlap.
    const QSize least(200, 120);
    registerProcedure(u"PesquisaGrupos"_qs, [least]() -> QCoro::Task<> {
        win::Window window;
        window.setObjectName(u"Janela"_qs);
        window.setMinimumSize(least);
        win::openAsChild(window);
        co_await window.closed();
    });
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isMaximized());
    QMdiArea *area = frame->mdiArea();
    // The geometry before any arranging; each arrangement is compared with it.
    const QRect placed = frame->geometry();
    // Counts on through both passes, so the second opens 62 more windows on top of the first 8.
    int opened = 0;
    for (const int count : {8, 70}) {
        for (; opened < count; ++opened)
            action(frame, u"?GRUPOS"_qs)->trigger();
        ASSERT_TRUE(h.waitFor([&] { return area->subWindowList().size() == count; })) << count;
        for (const Qt::Key item : {Qt::Key_L, Qt::Key_C}) { // &Lado a Lado, &Cascata
            // Alt+E opens the window menu, and the item's letter is then sent to the pop-up.
            QTest::keyClick(frame->windowHandle(), Qt::Key_E, Qt::AltModifier);
            ASSERT_TRUE(h.waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
            QTest::keyClick(QApplication::activePopupWidget(), item);
            ASSERT_TRUE(h.waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
            ASSERT_TRUE(h.delivered()); // the arrangement's layout
            const char *what = item == Qt::Key_L ? "tiled" : "cascaded";
            EXPECT_TRUE(frame->isMaximized()) << count << " " << what;
            EXPECT_EQ(frame->geometry(), placed) << count << " " << what;
            // The children are placed in the area's viewport, so its rectangle is the limit for
            // their geometry.
            const QRect inside = area->viewport()->rect();
            const QList<QMdiSubWindow *> children = area->subWindowList();
            for (QMdiSubWindow *sub : children)
                EXPECT_TRUE(inside.contains(sub->geometry()))
                    << count << " " << what << ": " << sub->geometry().x() << ","
                    << sub->geometry().y() << " " << sub->width() << "x" << sub->height();
            // Just the 8 tiled windows can be expected to lie apart: cascaded ones overlap by
            // design, and 70 do not fit.
            if (item == Qt::Key_L && count == 8) {
                // j starts after i, so each pair is looked at once, 28 pairs for 8 windows.
                for (int i = 0; i < children.size(); ++i)
                    for (int j = i + 1; j < children.size(); ++j)
                        EXPECT_FALSE(children[i]->geometry().intersects(children[j]->geometry()))
                            << i << " and " << j << " overlap";
            }
        }
    }
    frame->close();
    ASSERT_TRUE(h.click(u"?CANCELBUTTON"_qs)); // no backup
    ASSERT_TRUE(h.waitFor([&] { return mainEnded; }));
    // The closing frame stores its state, and the second start below is opened from it.
    EXPECT_EQ(ini(ui::galveroIni, u"Main"_qs, u"Maximize"_qs), u"Yes"_qs);
    mainEnded = false;
    frame = openFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
}

// Ctrl+F4 closes the active window inside the frame, whatever the desktop's key scheme,
// and the window below it (not the status window, opened first) takes the keyboard, so
// the next Ctrl+F4 closes that one.
TEST_F(FrameWindowsTest, CtrlF4ClosesTheActiveWindowsOneByOne)
{
    addRooms(3);
    registerProcedure(u"MostraRegistro"_qs, shell::runMostraRegistro);
    registerPlainWindow();
    shell::MainFrame *frame = openFrameWithRooms();
    ASSERT_NE(frame, nullptr);
    win::BrowsePanel *rooms = openRooms(frame);
    ASSERT_NE(rooms, nullptr);
    ASSERT_TRUE(h.waitFor([&] { return rooms->list()->hasFocus(); }));
    // After a form of the browse has come and gone.
    QTest::keyClick(frame->windowHandle(), Qt::Key_F2);
    // The form is opened and left again so that its window has been in the order of windows, where
    // it must not confuse which one comes next.
    ASSERT_NE(h.find(u"CadastraTrevolandimes"_qs), nullptr);
    ASSERT_TRUE(h.click(u"?Cancel"_qs));
    ASSERT_TRUE(h.waitFor([&] { return WindowHarness::gone(u"CadastraTrevolandimes"_qs); }));
    action(frame, u"?GRUPOS"_qs)->trigger();
    QWidget *other = h.find(u"Janela"_qs);
    ASSERT_NE(other, nullptr);
    // The plain window has to be the active child before Ctrl+F4, as the key closes whichever one
    // is active.
    ASSERT_TRUE(
        h.waitFor([&] { return frame->mdiArea()->activeSubWindow() == other->parentWidget(); }));
    // Under an X11 desktop the toolkit's close key is Ctrl+W alone: the children's own
    // close items answer no Ctrl+F4 there.
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList())
        for (QAction *item :
             sub->systemMenu() ? sub->systemMenu()->actions() : QList<QAction *>()) {
            // The other keys of each item are kept. With Ctrl+F4 taken from the system menus, the
            // key can be answered by the frame alone.
            QList<QKeySequence> keys = item->shortcuts();
            keys.removeAll(ctrlF4);
            item->setShortcuts(keys);
        }
    QTest::keyClick(frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(h.waitFor([&] { return !h.find(u"Janela"_qs, 0); }))
        << qPrintable(whereTheKeysGo(frame));
    // The browse opened before the plain window takes over, and the focus is back in its list,
    // ready for the next key.
    EXPECT_TRUE(h.waitFor([&] {
        return frame->mdiArea()->activeSubWindow() ==
                   win::Window::containing(rooms)->parentWidget() &&
               rooms->list()->hasFocus();
    })) << qPrintable(whereTheKeysGo(frame));
    QTest::keyClick(frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(h.waitFor([&] { return !h.find(u"PesquisaTrevolandimes"_qs, 0); }))
        << qPrintable(whereTheKeysGo(frame));
    // The status window was opened first and has to be the one left over after both closes.
    EXPECT_NE(h.find(u"MostraRegistro"_qs, 0), nullptr);
}

// The windows left only through their own buttons draw no close box inside the frame,
// and their system menu has no Close.
// Also with a window font chosen in "Fontes": the font's new sizes keep the flags.
class CloseBoxFontTest : public FrameWindowsTest, public testing::WithParamInterface<int>
{
protected:
    void TearDown() override
    {
        FrameWindowsTest::TearDown();
        // The chosen font is remembered for the whole program; it is dropped after the frame has
        // closed, so that the next test starts from its own settings.
        ui::WindowFontSettings::forgetProgramWide();
    }
};

TEST_P(CloseBoxFontTest, WindowsWithoutACloseCommandDrawNoCloseBox)
{
    // The parameter is a font size in points; 0 writes no setting, which leaves the windows with
    // the font they were designed in.
    if (const int size = GetParam(); size > 0) {
        ui::WindowFontSettings chosen;
        chosen.name = u"Sans Serif"_qs;
        chosen.size = size;
        chosen.writeFont(pathOf(u"GALVERO.INI"_qs));
    }
    // Drops a font remembered earlier, so that the start reads the file just written.
    ui::WindowFontSettings::forgetProgramWide();
    addAna(allFrameRights);
    registerProcedure(u"Troca_senha"_qs, shell::runTrocaSenha);
    // The groups' entry opens the reminder here, because that window has no menu entry that the
    // test could use. The plain window under the manufacturers' entry is the one that keeps its
    // close box.
    registerProcedure(u"PesquisaGrupos"_qs, shell::runLembrete);
    registerPlainWindowAs(u"PesquisaFabricantes"_qs);
    shell::MainFrame *frame = openFrame();
    ASSERT_NE(frame, nullptr);
    struct Case
    {
        const char *action, *window;
        bool closeBox;
    };
    for (const Case &c :
         {Case{"?SECURITYCHANGEPASSWORD", "P35$WINDOW", false}, Case{"?GRUPOS", "Lembrete", false},
          Case{"?FABRICANTES", "Janela", true}}) {
        SCOPED_TRACE(c.window);
        action(frame, QString::fromLatin1(c.action))->trigger();
        QWidget *window = h.find(QString::fromLatin1(c.window));
        ASSERT_NE(window, nullptr);
        // A window inside the frame is wrapped in a sub-window, which carries the frame, the flags
        // and the system menu.
        auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        ASSERT_NE(sub, nullptr);
        // Waits until the font has been applied: the new sizes come with it, and the close box has
        // to be looked at after them.
        if (GetParam() > 0 && c.closeBox == false)
            EXPECT_TRUE(h.waitFor([&] { return window->font().pointSize() == GetParam(); }));
        // The close box goes away after the window is shown, so its going is waited for; the check
        // below then makes sure that it has not come back.
        if (!c.closeBox)
            EXPECT_TRUE(h.waitFor([&] { return !drawsCloseBox(window); }));
        ASSERT_TRUE(h.delivered());
        EXPECT_EQ(drawsCloseBox(window), c.closeBox)
            << std::hex << int(sub->windowFlags()) << " state " << int(sub->windowState());
        EXPECT_TRUE(sub->isVisible());
        // The system menu has to agree with the box: no entry whose text holds "Close" where the
        // box is missing, and one where it is drawn.
        bool closeItem = false;
        for (QAction *item : sub->systemMenu()->actions())
            closeItem = closeItem || item->text().contains(u"Close"_qs);
        EXPECT_EQ(closeItem, c.closeBox);
        if (GetParam() > 0 && c.window == std::string_view("P35$WINDOW"))
            screenShot(frame, u"troca-senha-fonte"_qs);
    }
}

// The designed font, and Sans Serif 14 chosen.
INSTANTIATE_TEST_SUITE_P(Fonts, CloseBoxFontTest, testing::Values(0, 14));

// The frame's status bar while the keyboard walks the menus and the controls of a window
// inside the frame: the highlighted entry's or the focused control's status text, else
// the bar's own zones.
class FrameStatusTest : public FrameWindowsTest
{
protected:
    void SetUp() override
    {
        // The rooms are added after the base has placed the files, and room 1, made current below,
        // is one of them.
        FrameWindowsTest::SetUp();
        addRooms(3);
        ShellGlobals::filialAtual = 1;
        // The window behind the second entry of the &D menu; registered so that the entry is
        // enabled.
        registerProcedure(u"Filial_a_Trabalhar"_qs, shell::Filial_a_Trabalhar);
    }
    void TearDown() override
    {
        FrameWindowsTest::TearDown();
        // Belongs to the whole program, so it is put back to 0 for the tests that follow.
        ShellGlobals::filialAtual = 0;
    }
    shell::MainFrame *openFrameForRooms()
    {
        const int16_t ana = addAna(allFrameRights);
        const int32_t admin = loginFirstUser();
        // The window has a right of its own, apart from the frame's word, and 1 grants opening it.
        EXPECT_TRUE(security().setRights(admin, ana, u"Filial_a_Trabalhar"_qs, 1));
        security().logout(admin);
        return openFrame();
    }
    static QStatusBar *bar(shell::MainFrame *frame) { return frame->mainWindow()->statusBar(); }
    // What the bar shows: its message, or its own zones' texts when it has none.
    QString shown(shell::MainFrame *frame)
    {
        // A status bar hides its ordinary widgets while a message shows, so the message is looked
        // at first, and the zones count just when both are visible.
        QStatusBar *status = bar(frame);
        if (!status->currentMessage().isEmpty())
            return status->currentMessage();
        auto *zone1 = h.findIn<QLabel>(frame, u"?StatusZone1"_qs);
        auto *zone2 = h.findIn<QLabel>(frame, u"?StatusZone2"_qs);
        return zone1->isVisible() && zone2->isVisible() ? zone1->text() + u" | "_qs + zone2->text()
                                                        : u"(nothing)"_qs;
    }
    QString zones() const
    {
        // Built in the same form as shown() builds it, the two zones joined by a bar, so that the
        // two can be compared.
        return u"F1 = AJUDA | Usando base de dados em: "_qs + ShellGlobals::dataPathText;
    }
    bool shows(shell::MainFrame *frame, const QString &text)
    {
        // The bar changes some time after the key, so the text is waited for and not read once.
        return h.waitFor([&] { return shown(frame) == text; });
    }
    static QWidget *popup() { return QApplication::activePopupWidget(); }
    static QString highlighted()
    {
        // Empty when no menu is open or none of its entries is highlighted, so it can be polled at
        // any time.
        auto *menu = qobject_cast<QMenu *>(popup());
        return menu && menu->activeAction() ? menu->activeAction()->text() : QString();
    }
};

// The same words stand in frameMenuTexts for this entry, so a change of the text has to be made in
// both places.
const char *const changeRoomTip = "Permite que se troque a filial e/ou data para digitação";

// Alt+D highlights "2-Muda Trevolandime/Data de Trabalho": the bar shows its
// text; a sub-menu and a menu title reached by keys show theirs, an entry without one
// leaves the zones; Esc gives the zones back.
TEST_F(FrameStatusTest, AMenuEntryHighlightedByKeysShowsItsStatusText)
{
    shell::MainFrame *frame = openFrameForRooms();
    ASSERT_NE(frame, nullptr);
    // The bar has to show its zones before the first key, as the later checks look for a return to
    // them.
    ASSERT_TRUE(shows(frame, zones())) << qPrintable(shown(frame));

    // The entries of procedures not registered here are greyed: the keys pass them by.
    QTest::keyClick(frame->windowHandle(), Qt::Key_D, Qt::AltModifier);
    // The first entry of the menu is greyed, which is why Alt+D lands on the second.
    ASSERT_TRUE(h.waitFor([] { return highlighted() == u"&2-Muda Trevolandime/Data de Trabalho"; }))
        << qPrintable(highlighted());
    EXPECT_TRUE(shows(frame, QString::fromUtf8(changeRoomTip))) << qPrintable(shown(frame));
    // The next entry reached has no text of its own, so the zones come back, and the last entry's
    // text must not linger.
    QTest::keyClick(popup(), Qt::Key_Down);
    EXPECT_TRUE(shows(frame, zones())) << qPrintable(shown(frame));

    // The menu closed, its title still highlighted: Left reaches "C-Relatórios/Listagens".
    QTest::keyClick(popup(), Qt::Key_Escape);
    ASSERT_TRUE(h.waitFor([] { return popup() == nullptr; }));
    QMenuBar *menuBar = frame->mainWindow()->menuBar();
    // Escape closes the pop-up and leaves the keyboard in the menu bar, where the arrow keys walk
    // the titles.
    ASSERT_TRUE(h.waitFor([&] { return menuBar->hasFocus(); }));
    QTest::keyClick(menuBar, Qt::Key_Left);
    EXPECT_TRUE(shows(frame, u"Relatórios do Sistema"_qs)) << qPrintable(shown(frame));
    // Down opens it; Down again reaches the sub-menu "1-Listagens Gerais".
    QTest::keyClick(menuBar, Qt::Key_Down);
    ASSERT_TRUE(h.waitFor([] { return popup() != nullptr; }));
    // Stops at the entry or after six steps, so that a missing entry fails the check below instead
    // of looping on.
    for (int down = 0; down < 6 && highlighted() != u"&1-Listagens Gerais"; ++down)
        QTest::keyClick(popup(), Qt::Key_Down);
    EXPECT_TRUE(shows(frame, u"Fornecedores, Clientes etc"_qs)) << qPrintable(shown(frame));
    QTest::keyClick(popup(), Qt::Key_Escape);
    ASSERT_TRUE(h.waitFor([] { return popup() == nullptr; }));
    // The bar may still hold the keyboard after the menu has closed; a second Escape hands it
    // back, and the zones return.
    if (QApplication::focusWidget() == menuBar)
        QTest::keyClick(menuBar, Qt::Key_Escape);
    EXPECT_TRUE(shows(frame, zones())) << qPrintable(shown(frame));
}

// Every entry of the frame's menus, by its path of texts: the status bar's text while it
// is highlighted, as the Parts word it (tip, status text or message); "" where they give
// none. An entry of the menus missing here, or one here the menus lack, fails too.
struct MenuText
{
    const char *path; // the texts from the menu bar down, joined by "|"
    // Where the text comes from; it is used in the failure message alone and takes no part in the
    // comparison.
    const char *attribute;
    const char *text;
};

// The paths are compared letter for letter, with the ampersands that mark the shortcut letters. A
// menu text that changes therefore needs its row changed, and so do the rows of the entries below
// it.
const MenuText frameMenuTexts[] = {
    {"&A-Cadastros", "", ""},
    {"&A-Cadastros|&0-Usuário", "tip", "Cadastro do usário do sistema"},
    {"&A-Cadastros|&1-Cadastros Básicos", "", ""},
    {"&A-Cadastros|&1-Cadastros Básicos|&0-Trevolandimes", "", ""},
    {"&A-Cadastros|&1-Cadastros Básicos|&1-Departamentos", "", ""},
    {"&A-Cadastros|&1-Cadastros Básicos|&2-Consumidores", "", ""},
    {"&A-Cadastros|&1-Cadastros Básicos|&3-Fabricantes", "", ""},
    {"&A-Cadastros|&1-Cadastros Básicos|&4-Fornecedores", "", ""},
    {"&A-Cadastros|&1-Cadastros Básicos|&5-Representantes", "tip", "Cadastro de representantes"},
    {"&A-Cadastros|&2-Móduto de Estoque", "", ""},
    {"&A-Cadastros|&2-Móduto de Estoque|&0-Cadastro de Grupos", "", ""},
    {"&A-Cadastros|&2-Móduto de Estoque|&1-Produtos", "", ""},
    {"&A-Cadastros|&2-Móduto de Estoque|&2-Compras", "", ""},
    {"&A-Cadastros|&2-Móduto de Estoque|&2-Compras|&1-Lançamentos", "", ""},
    {"&A-Cadastros|&2-Móduto de Estoque|&2-Compras|&2-Importação XML individual", "", ""},
    {"&A-Cadastros|&2-Móduto de Estoque|&2-Compras|&3-Imporação XML em Lote", "", ""},
    {"&A-Cadastros|&2-Móduto de Estoque|&3-Saídas", "", ""},
    {"&A-Cadastros|&2-Móduto de Estoque|&4-Acerto de Balanço", "status text",
     "Acerta a posição do estoque"},
    {"&A-Cadastros|&3-EPI-Movimentação / Impressão", "message",
     "Inclusão, Alteração e Exclusão de EPIs."},
    {"&B-Editar", "", ""},
    {"&B-Editar|C&ortar", "", ""},
    {"&B-Editar|&Copiar", "", ""},
    {"&B-Editar|Co&lar", "", ""},
    {"&C-Relatórios/Listagens", "status text", "Relatórios do Sistema"},
    {"&C-Relatórios/Listagens|&0-Configuração da Impressora", "", ""},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais", "status text", "Fornecedores, Clientes etc"},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais|&1-Listagem de Departamentos", "status text",
     "Todas as informações do cadastro"},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais|&2-Listagem de Consumidores", "", ""},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais|&3-Listagem de Fornecedores-Resumida",
     "status text", "Código, nome e telefones"},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais|&4-Listagem de Fornecedores-Completa",
     "status text", "Todas as informações do cadastro"},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais|&5-Listagem de Representantes-Resumida",
     "status text", "Código, nome e telefones"},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais|&6-Listagem de Representantes-Completa",
     "status text", "Todas as informações do cadastro"},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais|&7-Listagem de Fabricantes-Resumida",
     "status text", "Código, nome e telefones"},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais|&8-Listagem de Fabricantes-Completa",
     "status text", "Todas as informações do cadastro"},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais|&9-Listagem de Produtos-Completa", "status text",
     "Todas as informações do cadastro"},
    {"&C-Relatórios/Listagens|&1-Listagens Gerais|&A-Listagem de Produtos-Resumida", "status text",
     "Informações básicos do produto"},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque", "status text", "Preços, balancete etc."},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&0-Saídas", "", ""},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&0-Saídas|&0-Por Data", "status text",
     "Vendas realizadas por período"},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&0-Saídas|&1-Por Departamento",
     "status text", "Vendas realizadas por cliente"},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&0-Saídas|&2-Por Consumidor", "", ""},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&1-Compras", "status text",
     "Compras realizadas por período"},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&2-Acerto de Balanço", "status text",
     "Ajusta estoque para mais ou menos"},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&3-Posição do Estoque", "status text",
     "Apresenta a posição atual do estoque"},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&4-Balanço dos Produtos", "", ""},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&5-Grades", "", ""},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&5-Grades|&0-Ranking de Saídas por "
     "Departamento",
     "", ""},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&5-Grades|&1-Ranking de Saídas por Produto",
     "", ""},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&5-Grades|&2-Ranking de Saídas por "
     "Consumidor",
     "", ""},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&5-Grades|&3-Ranking de Compras", "", ""},
    {"&C-Relatórios/Listagens|&2-Relatórios de Estoque|&6-Curva ABC", "", ""},
    {"&C-Relatórios/Listagens|&3-Etiquetas", "", ""},
    {"&C-Relatórios/Listagens|&3-Etiquetas|&0-Etiquetas de Fornecedores", "", ""},
    {"&C-Relatórios/Listagens|&3-Etiquetas|&1-Etiquetas de Fabricantes", "", ""},
    {"&C-Relatórios/Listagens|&3-Etiquetas|&2-Etiquetas de Representantes", "", ""},
    {"&C-Relatórios/Listagens|&3-Etiquetas|&3-Etiquetas dos Produtos", "", ""},
    {"&C-Relatórios/Listagens|&3-Etiquetas|&5-Etiquetas do Remetente", "", ""},
    {"&C-Relatórios/Listagens|&3-Etiquetas|&6-Etiquetas com Códigos de Barras", "", ""},
    {"&D-Outras Rotinas", "", ""},
    {"&D-Outras Rotinas|&1-Exclusão de Estoque", "", ""},
    {"&D-Outras Rotinas|&2-Muda Trevolandime/Data de Trabalho", "tip",
     "Permite que se troque a filial e/ou data para digitação"},
    {"&D-Outras Rotinas|&3-Reconstituição dos Saldos", "", ""},
    {"&D-Outras Rotinas|&4-Copia Cadastro de Produtos", "tip",
     "Permite a cópia dos produtos para outra filial"},
    {"&D-Outras Rotinas|&5-Meu Papel de Parede", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|WindowsClassic", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|WindowsClassicLight", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|WindowsClassicLightWhite", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|VistaBlack", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|VistaAero", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|VistaAeroWhite", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Window2K", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Luna Blue", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Luna Blue Light", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Luna Green", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Luna Green Light", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Luna Silver", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|XP Energy Blue", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Vista Energy Blue", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Energy Blue Light", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Baby Blue", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Baby Blue White", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Base on Windows Theme", "", ""},
    {"&D-Outras Rotinas|&X-Estilos de Menu|Base on Windows Theme No Bar", "", ""},
    {"&E-Window", "", ""},
    {"&E-Window|&Lado a Lado", "", ""},
    {"&E-Window|&Cascata", "", ""},
    {"&E-Window|&Reorganiza Ícones", "", ""},
    {"&F-Saída", "", ""},
    {"&F-Saída|&3-Existe uma nova versão ?", "", ""},
    {"&F-Saída|&4-Exporta Cadastros", "", ""},
    {"&F-Saída|&4-Exporta Cadastros|&0-Departamentos", "", ""},
    {"&F-Saída|&4-Exporta Cadastros|&1-Consumidores", "", ""},
    {"&F-Saída|&4-Exporta Cadastros|&2-Fornecedores", "", ""},
    {"&F-Saída|&4-Exporta Cadastros|&3-Fabricantes", "", ""},
    {"&F-Saída|&4-Exporta Cadastros|&4-Representantes", "", ""},
    {"&F-Saída|&4-Exporta Cadastros|&5-Grupos", "", ""},
    {"&F-Saída|&4-Exporta Cadastros|&6-Produtos", "", ""},
    {"&F-Saída|&9-Saída do Sistema", "", ""},
    {"&G-Ajuda", "", ""},
    {"&G-Ajuda|&Conteúdo", "", ""},
    {"&G-Ajuda|&Pesquisa Ajuda em...", "", ""},
    {"&G-Ajuda|C&omo Usar a Ajuda", "", ""},
    {"&G-Ajuda|&Sobre o Sistema", "", ""},
    {"&H-Segurança", "", ""},
    {"&H-Segurança|&0-Pesquisa Usuários", "", ""},
    {"&H-Segurança|&1-Altera Senha", "", ""},
    {"&H-Segurança|&2-Bloqueia Tela", "", ""},
    {"&H-Segurança|&3-Troca Login", "", ""},
    {"&H-Segurança|&4-Usuários Conectados", "", ""},
    {"&H-Segurança|&5-Auditoria", "status text",
     "Permite visualizar e recupera registros excluídos"},
    {"&H-Segurança|&6-Auditoria (Histórico)", "", ""},
    {"&H-Segurança|&7-Reindexa Chave de Exposição", "", ""},
    {"&H-Segurança|&8-Reindexa Chave de Exposição (Histórico)", "", ""},
    {"&H-Segurança|&9-Esvazia Arquivo de Auditoria", "status text",
     "Exclui todos os itens do arquivo de auditoria"},
};

// The status text of every entry of the frame's menus, by path.
void collectMenuTexts(const QList<QAction *> &actions, const QString &above,
                      std::map<QString, QString> &found)
{
    // Goes through the menus by themselves, without opening them, so greyed entries are covered as
    // well.
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        // The path grows by one text per level: the representatives' entry is
        // "&A-Cadastros|&1-Cadastros Básicos|&5-Representantes".
        const QString path = above.isEmpty() ? action->text() : above + u'|' + action->text();
        // Stored by path, so two entries with the same path would count as one.
        found[path] = action->statusTip();
        if (QMenu *sub = action->menu())
            collectMenuTexts(sub->actions(), path, found);
    }
}

TEST_F(FrameStatusTest, EveryMenuEntryCarriesTheTextOfItsTable)
{
    shell::MainFrame *frame = openFrameForRooms();
    ASSERT_NE(frame, nullptr);
    std::map<QString, QString> found;
    collectMenuTexts(frame->mainWindow()->menuBar()->actions(), QString(), found);
    for (const MenuText &row : frameMenuTexts) {
        const QString path = QString::fromUtf8(row.path);
        const auto entry = found.find(path);
        // A missing entry is noted and the loop goes on, so one run lists all the differences.
        if (entry == found.end()) {
            ADD_FAILURE() << "the menus lack " << row.path;
            continue;
        }
        EXPECT_EQ(entry->second, QString::fromUtf8(row.text))
            << row.path << " (" << row.attribute << ")";
        // Entries that have been matched are taken out, so what is left at the end are those the
        // table does not know.
        found.erase(entry);
    }
    for (const auto &[path, text] : found)
        ADD_FAILURE() << "no row for " << qPrintable(path);
}

// The catalogue copy's entry and the representatives' entry, reached by keys, name
// themselves in the bar.
TEST_F(FrameStatusTest, TheCopyAndRepresentativeEntriesShowTheirTextsByKeys)
{
    // Both entries would be greyed without a procedure, and the arrow keys pass greyed entries by.
    // The procedures do nothing, since the entries are highlighted but not started.
    registerProcedure(u"Copia_PRODUTOS"_qs, []() -> QCoro::Task<> { co_return; });
    registerProcedure(u"PesquisaRepresentantes"_qs, []() -> QCoro::Task<> { co_return; });
    shell::MainFrame *frame = openFrameForRooms();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(shows(frame, zones())) << qPrintable(shown(frame));

    QTest::keyClick(frame->windowHandle(), Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(h.waitFor([] { return popup() != nullptr; }));
    // Walks down to the entry, at most eight steps; the ASSERT that follows stops the test if it
    // was not reached.
    for (int down = 0; down < 8 && highlighted() != u"&4-Copia Cadastro de Produtos"; ++down)
        QTest::keyClick(popup(), Qt::Key_Down);
    ASSERT_EQ(highlighted(), u"&4-Copia Cadastro de Produtos"_qs);
    EXPECT_TRUE(shows(frame, u"Permite a cópia dos produtos para outra filial"_qs))
        << qPrintable(shown(frame));
    QTest::keyClick(popup(), Qt::Key_Escape);
    ASSERT_TRUE(h.waitFor([] { return popup() == nullptr; }));
    QMenuBar *menuBar = frame->mainWindow()->menuBar();
    // The second menu is opened from the frame, so the menu bar has to let go of the keyboard
    // first.
    if (QApplication::focusWidget() == menuBar)
        QTest::keyClick(menuBar, Qt::Key_Escape);

    QTest::keyClick(frame->windowHandle(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(h.waitFor([] { return popup() != nullptr; }));
    for (int down = 0; down < 6 && highlighted() != u"&1-Cadastros Básicos"; ++down)
        QTest::keyClick(popup(), Qt::Key_Down);
    ASSERT_EQ(highlighted(), u"&1-Cadastros Básicos"_qs);
    // Right opens the sub-menu and moves into it; the wait ends when the highlight has left the
    // parent entry.
    QTest::keyClick(popup(), Qt::Key_Right);
    ASSERT_TRUE(h.waitFor([] { return highlighted() != u"&1-Cadastros Básicos"; }))
        << qPrintable(highlighted());
    for (int down = 0; down < 8 && highlighted() != u"&5-Representantes"; ++down)
        QTest::keyClick(popup(), Qt::Key_Down);
    ASSERT_EQ(highlighted(), u"&5-Representantes"_qs);
    EXPECT_TRUE(shows(frame, u"Cadastro de representantes"_qs)) << qPrintable(shown(frame));
    // One Escape for the sub-menu and one for the menu it came from.
    QTest::keyClick(popup(), Qt::Key_Escape);
    QTest::keyClick(popup(), Qt::Key_Escape);
}

// The frame's toolbar, by each button's name, and its taskbar icon: the tip the Parts give
// ("tip or text" where they give a button only a text, which may be its tip or the text
// it shows).
struct ToolText
{
    const char *button;
    // "tip" asks for the tip alone; anything else also accepts the text as the label of the
    // button.
    const char *attribute;
    const char *text;
};

// These are the frame's own tips, as they stand with no browse open; an open browse replaces some
// of them. The comparison is exact, so the blanks at the end of the first text count.
const ToolText frameToolTexts[] = {
    {"?TBARBRWINSERT", "tip", "Inclua um Novo Registro    "},
    {"?TBARBRWCHANGE", "tip", "Recupere este Registro"},
    {"?TBARBRWDELETE", "tip", "Exclua este Registro"},
    {"?TBARBRWSELECT", "tip", "Selecione este Registro"},
    {"?TBARBRWBOTTOM", "tip", "Vá para a Última Página"},
    {"?TBARBRWTOP", "tip", "Vá para a Primeira Página"},
    {"?TBARBRWPAGEDOWN", "tip", "Vá para a Próxima Página"},
    {"?TBARBRWPAGEUP", "tip", "Vá para a Página Anterior"},
    {"?TBARBRWDOWN", "tip", "Vá para o Próximo Registro"},
    {"?TBARBRWUP", "tip", "Vá para o Registro Anterior"},
    {"?TBARBRWLOCATE", "tip", "Localize o Registro"},
    {"?TBARBRWHISTORY", "tip", "Valor Anterior"},
    {"?TBARBRWHELP", "tip", "Ajuda"},
    {"?CALCULADORA", "tip or text", "Calculadora"},
    {"?AJUDASISTEMA", "tip or text", "Ajuda do Sistema"},
    {"?TEMAS", "tip or text", "Temas"},
    {"?AGENDA", "tip or text", "Agenda"},
    {"?FONTES", "tip or text", "Seleciona Fonte das Telas do Sistema"},
    {"?ROTINAPRINCIPAL", "tip or text", "Acesso Rápido"},
    {"?BSETUP", "tip or text", "Parâmetros dos dados"},
};

TEST_F(FrameStatusTest, EveryToolbarButtonAndTheTaskbarIconCarryTheirTips)
{
    shell::MainFrame *frame = openFrameForRooms();
    ASSERT_NE(frame, nullptr);
    // A narrow screen puts the frame's own buttons on a second row.
    const QList<QToolBar *> toolbars = frame->mainWindow()->findChildren<QToolBar *>();
    ASSERT_FALSE(toolbars.isEmpty());
    for (const ToolText &row : frameToolTexts) {
        const QString name = QString::fromLatin1(row.button);
        QAction *button = nullptr;
        // All the toolbars are searched, since the action may sit on either row.
        for (QToolBar *toolbar : toolbars)
            for (QAction *action : toolbar->actions())
                if (action->objectName() == name)
                    button = action;
        // Noted without stopping, so that the remaining rows are still checked.
        if (!button) {
            ADD_FAILURE() << "the toolbar lacks " << row.button;
            continue;
        }
        const QString text = QString::fromUtf8(row.text);
        // A failure in the second form prints both the tip and the label, as either one could have
        // matched.
        if (std::string(row.attribute) == "tip")
            EXPECT_EQ(button->toolTip(), text) << row.button;
        else
            EXPECT_TRUE(button->toolTip() == text || button->text() == text)
                << row.button << ": tip \"" << qPrintable(button->toolTip()) << "\", text \""
                << qPrintable(button->text()) << "\"";
    }
    auto *icon = frame->findChild<QSystemTrayIcon *>();
    ASSERT_TRUE(icon) << "no taskbar icon";
    EXPECT_EQ(icon->toolTip(), u"Controle de trevolandime-VKT"_qs);
}

// The window the entry opens, inside the frame: the control with the keyboard names
// itself in the bar, Tab by Tab; a control without a text leaves the zones; the mouse
// resting on another control names that one only while it is there.
TEST_F(FrameStatusTest, TheControlWithTheKeyboardShowsItsStatusText)
{
    shell::MainFrame *frame = openFrameForRooms();
    ASSERT_NE(frame, nullptr);
    QTest::keyClick(frame->windowHandle(), Qt::Key_D, Qt::AltModifier);
    // The entry has to be highlighted before Return, which opens whatever is highlighted.
    ASSERT_TRUE(
        h.waitFor([] { return highlighted() == u"&2-Muda Trevolandime/Data de Trabalho"; }));
    QTest::keyClick(popup(), Qt::Key_Return);

    auto *room = h.find<QLineEdit>(u"?GLO:FilialAtual"_qs);
    auto *date = h.find<QLineEdit>(u"?GLO:DataLancamento"_qs);
    ASSERT_TRUE(room && date);
    // The window puts the focus on the room entry by itself, and its text is expected without any
    // key.
    ASSERT_TRUE(h.waitFor([&] { return room->hasFocus(); }));
    const QString roomText = u"Guarda a filial que o  operador irá utilizar"_qs;
    const QString dateText = u"Guarda a data do lançamento que o operador irá utilizar"_qs;
    EXPECT_TRUE(shows(frame, roomText)) << qPrintable(shown(frame));

    // Tab by Tab to the date: the "..." between them has no text of its own.
    QStringList walk;
    // Walks until the date has the focus, at most six steps. The names passed on the way are kept
    // for the failure message.
    for (int tab = 0; tab < 6 && !date->hasFocus(); ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The focus can be nowhere for a moment while it moves on, and its name is read right
        // after.
        h.waitFor([&] { return QApplication::focusWidget() != nullptr; });
        QWidget *now = QApplication::focusWidget();
        // Any control other than the date has no text in this walk, so the bar has to fall back to
        // its zones.
        const QString expected = now == date ? dateText : zones();
        EXPECT_TRUE(shows(frame, expected))
            << qPrintable(now->objectName()) << ": " << qPrintable(shown(frame));
        walk << now->objectName();
    }
    ASSERT_TRUE(date->hasFocus()) << qPrintable(walk.join(u','));
    EXPECT_TRUE(shows(frame, dateText)) << qPrintable(shown(frame));

    // A control that comes under a resting pointer (a window opening over it) names
    // itself to the frame as the mouse's; the bar stays with the control with the keyboard.
    QStatusTipEvent under(roomText);
    // Sent as Qt would send it for a control under the pointer, but without any movement of the
    // mouse.
    QApplication::sendEvent(frame->mainWindow(), &under);
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(shown(frame), dateText);

    // The mouse over the stock-room entry names it while it rests there; once it
    // leaves, the date entry, which kept the keyboard, is named again.
    QTest::mouseMove(room, room->rect().center());
    EXPECT_TRUE(shows(frame, roomText)) << qPrintable(shown(frame));
    // The pointer goes to a corner of the empty area, off both entries.
    QTest::mouseMove(frame->mdiArea()->viewport(), QPoint(2, 2));
    EXPECT_TRUE(shows(frame, dateText)) << qPrintable(shown(frame));

    // Back with Shift+Tab: the room entry must show its text again when it is reached from the
    // other side.
    for (int tab = 0; tab < 6 && !room->hasFocus() && QApplication::focusWidget(); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(shows(frame, roomText)) << qPrintable(shown(frame));
}

} // namespace
