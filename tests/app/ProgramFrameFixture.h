#pragma once

#include "ShellFixture.h"

#include <memory>

class QWidget;

namespace shell {
class MainFrame;
}

// The program as its start runs it: the main procedure on the fixture's data folder, the
// administrator logged in, the frame. At the end what a test left open is closed, step by
// step, until the main procedure has returned.
class ProgramFrameFixture : public ShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The procedures the program registers and the globals it binds before its frame, once.
    static void registerStartProcedures();
    // The main procedure started; ended() once it has returned.
    void startMain();
    bool ended() const { return *m_ended; }
    // The first password changed, the main procedure started, PHJ logged in and the
    // company profile's notice answered: the frame, or nullptr.
    shell::MainFrame *logIn();
    // Logged in as logIn() does, stock room 1 taken as the working room as the start-up
    // asks for it: the frame, active, or nullptr.
    shell::MainFrame *openFrame();
    // One step of closing what is open: a box answered, a Cancela pressed, else the frame
    // closed.
    virtual void closeOpenWindow();
    // The menu the frame pops up next, after `after` (the menus walked by their letters).
    QWidget *nextPopup(QWidget *after);

    int closingLimit = WindowHarness::timeout;

private:
    std::shared_ptr<bool> m_ended = std::make_shared<bool>(false);
    bool m_started = false;
};
