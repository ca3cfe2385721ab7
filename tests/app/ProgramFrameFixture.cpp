/*
 * Runs the program's main procedure inside a test and drives its windows through the harness.
 * openFrame() builds on logIn(), which builds on startMain(), and each later step relies on the
 * window the one before has brought up. startMain() sets m_started and hands m_ended to the
 * running coroutine; TearDown() reads both, closing one window at a time until the main procedure
 * returns or closingLimit runs out.
 */
#include "ProgramFrameFixture.h"

#include "app/procedures/ProgramProcedures.h"
#include "shell/AccountProcedures.h"
#include "shell/ProgramGlobals.h"
#include "shell/SettingsProcedures.h"
#include "shell/SingleInstance.h"
#include "shell/frame/Main.h"
#include "shell/frame/MainFrame.h"

#include "platform/win/Frame.h"
#include "platform/win/MessageBox.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// The flag comes in as a shared pointer by value, so the coroutine holds its own share and can
// still write it if the main procedure returns after the fixture is gone.
QCoro::Task<> runMain(std::shared_ptr<bool> ended)
{
    co_await shell::Main();
    *ended = true;
}

} // namespace

void ProgramFrameFixture::SetUp()
{
    ShellFixture::SetUp();
    shell::SingleInstance::setLockFile(pathOf(u"instancia.lock"_qs));
}

void ProgramFrameFixture::TearDown()
{
    // A test that skipped, or never started the program, has nothing to close.
    if (m_started)
        h.waitFor(
            [this] {
                // Checked before and after the step: the program may have ended by itself, and one
                // step may be the last one needed.
                if (ended())
                    return true;
                closeOpenWindow();
                return ended();
            },
            closingLimit);
    shell::SingleInstance::release();
    ShellFixture::TearDown();
}

void ProgramFrameFixture::registerStartProcedures()
{
    static const bool bound = [] {
        shell::bindProgramGlobals();
        return true;
    }();
    (void)bound;
    // Every test: the fixture takes back what a test registered when it ends.
    app::registerProgramProcedures();
    // What the start-up adds before the frame.
    shell::registerAccountProcedures();
    shell::registerSettingsProcedures();
}

void ProgramFrameFixture::startMain()
{
    m_started = true;
    runMain(m_ended);
}

shell::MainFrame *ProgramFrameFixture::logIn()
{
    loginFirstUser(); // the first password changed, as it must be before any use
    startMain();
    auto *login = h.find<QLineEdit>(u"?GLO:LOGIN"_qs);
    if (!login)
        return nullptr;
    login->setFocus();
    h.type(login, u"PHJ"_qs);
    h.type(u"?GLO:PASSWORD"_qs, firstPassword);
    h.click(u"?OKBUTTON"_qs);
    auto *frame = h.find<shell::MainFrame>(u"Frame"_qs);
    if (frame)
        h.answer(win::Button::Ok); // no company profile yet
    return frame;
}

shell::MainFrame *ProgramFrameFixture::openFrame()
{
    shell::MainFrame *frame = logIn();
    // The start-up asks for the working stock room and date.
    if (frame) {
        auto *room = h.find<QLineEdit>(u"?GLO:FilialAtual"_qs);
        room->setFocus();
        h.type(room, u"1"_qs);
        h.click(u"?OkButton"_qs);
        h.answer(win::Button::Yes);
        h.waitFor([] { return WindowHarness::gone(u"?GLO:FilialAtual"_qs); });
    }
    if (frame && !h.waitFor([&] {
            // Activation is asked for again at each poll, until the window reports itself active.
            if (!frame->isActiveWindow())
                frame->activateWindow();
            return frame->isActiveWindow();
        }))
        return nullptr;
    return frame;
}

void ProgramFrameFixture::closeOpenWindow()
{
    if (win::MessageBox *box = h.messageBox(0)) {
        // The answers are tried in turn and the first the box accepts ends the loop, since boxes
        // differ in the buttons they offer.
        for (int answer : {int(win::Button::Ok), int(win::Button::Yes), 1})
            if (h.press(box, answer))
                break;
    } else if (QWidget *cancel = h.find(u"?CANCELBUTTON"_qs, 0)) {
        h.click(cancel);
    } else if (win::Frame *frame = win::Frame::instance(); frame && frame->isOpen()) {
        frame->close();
    }
}

QWidget *ProgramFrameFixture::nextPopup(QWidget *after)
{
    QWidget *popup = nullptr;
    h.waitFor([&] {
        popup = QApplication::activePopupWidget();
        return popup && popup != after;
    });
    return popup;
}
