#pragma once

#include "platform/win/Procedure.h"

#include <vector>

// What a control of a window says of itself, as its window's description gives it.
enum class Said
{
    Tip,    // the tool tip
    Status, // the status bar's text while the control has the keyboard
    Help,   // a help text: both
    Either, // a help text the description lets show as either
};

struct ControlText
{
    // "?BROWSE:1" by the control's name; otherwise the text the button or entry shows.
    const char *control;
    Said said;
    const char *text;
};

// A step of the user's way to a window the program opens only from inside another: the
// button, menu entry or key ("F12", "Return") pressed in the window of that name, or the
// text typed over an entry's.
struct Press
{
    const char *window;
    const char *control;
    bool closes = false;         // the press ends that window: the next step waits for it
    const char *typed = nullptr; // typed into the control in place of a press
};

struct WindowTexts
{
    const char *procedure; // the window's procedure, as the program starts it by name
    int request;           // the request it is opened with (0: from the menu)
    std::vector<ControlText> controls;
    // A window opened from another: that window's procedure and the button pressed there.
    const char *opener = nullptr;
    const char *openerButton = nullptr;
    const char *window = nullptr; // the window's own name where it is not the procedure's
    // Further steps after the opener's button, in order.
    std::vector<Press> path = {};
    // A window no name starts: the call the program makes for it (the frame's login and
    // backup reminder, a report's preview, a form's cancellation date on F12).
    win::Procedure call = {};
    const char *testName = nullptr; // where the procedure has two rows
};

// Every window whose description gives a control a tip, a status text or a help text.
const std::vector<WindowTexts> &describedWindows();
