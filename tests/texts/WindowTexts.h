#pragma once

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

struct WindowTexts
{
    const char *procedure; // the window's procedure, as the program starts it by name
    int request;           // the request it is opened with (0: from the menu)
    std::vector<ControlText> controls;
    // A window opened from another: that window's procedure and the button pressed there.
    const char *opener = nullptr;
    const char *openerButton = nullptr;
    const char *window = nullptr; // the window's own name where it is not the procedure's
};

// Every window whose description gives a control a tip, a status text or a help text.
const std::vector<WindowTexts> &describedWindows();
